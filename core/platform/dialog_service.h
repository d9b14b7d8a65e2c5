#pragma once
// One place through which every message, input and file box of the program goes. The program
// installs the Qt implementation (core/dialogs); tests install a scripted one and read what was
// shown.
// Lower layers never include widget headers for this: they call dialogService().

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPagedPaintDevice;

enum class MessageIcon { None, Information, Warning, Error, Question };

// Bit flags, so that a set of buttons is one unsigned value.
enum class MessageButton : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    Close = 1u << 7,
};

constexpr unsigned operator|(MessageButton a, MessageButton b)
{
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, MessageButton b)
{
    return a | static_cast<unsigned>(b);
}

struct MessageRequest
{
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    unsigned buttons = static_cast<unsigned>(MessageButton::Ok);
    MessageButton defaultButton = MessageButton::Ok;
    // Further text the user can unfold below the message (empty: none).
    QString details;
    // Captions in place of the standard ones of these buttons.
    std::vector<std::pair<MessageButton, QString>> buttonTexts;
};

struct InputRequest
{
    QString caption;
    QString prompt;
    QString initialText;
};

enum class FileDialogKind { Open, Save };

struct FileRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    // Pairs of description and mask, each part ended by '|': "Text files (*.txt)|*.txt".
    QString filter;
    int filterIndex = 1;   // 1-based
    QString defaultSuffix; // appended to a typed name without one; a leading '.' is ignored
    QString initialName;   // proposed file name, may be empty
};

struct FolderRequest
{
    QString caption;
    QString startFolder; // empty: the picker's own choice
};

struct PrintRequest
{
    QString caption;        // empty: the dialog's own
    QString documentName;   // the name the print queue shows
    bool landscape = false; // the document is laid out across the page, whatever the dialog chose
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    // Modal; returns the button the user chose (Cancel/Close when the box was closed otherwise).
    virtual MessageButton showMessage(const MessageRequest& request) = 0;
    // Modal input box; no value when the user cancelled.
    virtual std::optional<QString> askText(const InputRequest& request) = 0;
    // Modal open or save file box; the chosen path, or no value when the user cancelled.
    virtual std::optional<QString> askFileName(const FileRequest& request) = 0;
    // Modal picker of one existing folder; no value when the user cancelled. Services without a
    // picker cancel.
    virtual std::optional<QString> selectFolder(const FolderRequest& request);
    // Modal print dialog; the configured device to paint the document on (a painter on it begins
    // the document, ending the painter ends it), or null when the user cancelled. Services
    // without a printer cancel.
    virtual std::shared_ptr<QPagedPaintDevice> askPrinter(const PrintRequest& request);
};

// The installed service; before anything is installed, a quiet service that writes the text to
// the debug output and answers with the default button (so no hidden box can block a batch run).
DialogService& dialogService();
// Not owned. nullptr restores the quiet default. Returns what was installed before (nullptr for
// the quiet default), so that a temporary service can put it back.
DialogService* installDialogService(DialogService* service);

// Shorthand for the common OK box.
void showMessageText(const QString& text, MessageIcon icon = MessageIcon::Information,
                     const QString& caption = QString());
