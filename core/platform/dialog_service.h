#pragma once
// One place through which every message box and input box of the program goes. The program
// installs the Qt implementation; tests install ScriptedDialogService and read what was shown.
// Lower layers never include widget headers for this: they call dialogService().

#include <QString>
#include <deque>
#include <optional>
#include <vector>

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
};

// The installed service; before anything is installed, a quiet service that writes the text to
// the debug output and answers with the default button (so no hidden box can block a batch run).
DialogService& dialogService();
// Not owned. nullptr restores the quiet default.
void installDialogService(DialogService* service);

// Shorthand for the common OK box.
void showMessageText(const QString& text, MessageIcon icon = MessageIcon::Information,
                     const QString& caption = QString());

// Answers from a script, records every request. For tests.
class ScriptedDialogService : public DialogService
{
public:
    ScriptedDialogService();           // installs itself
    ~ScriptedDialogService() override; // restores the previous service

    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    void queueAnswer(MessageButton answer) { answers_.push_back(answer); }
    void queueText(std::optional<QString> text) { texts_.push_back(std::move(text)); }
    void queueFileName(std::optional<QString> path) { fileNames_.push_back(std::move(path)); }

    // With an empty script a message box gets its default button; input and file boxes are
    // cancelled.
    MessageButton showMessage(const MessageRequest& request) override;
    std::optional<QString> askText(const InputRequest& request) override;
    std::optional<QString> askFileName(const FileRequest& request) override;

    const std::vector<MessageRequest>& messages() const { return messages_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    QStringList messageTexts() const;
    void clear();

private:
    DialogService* previous_ = nullptr;
    std::deque<MessageButton> answers_;
    std::deque<std::optional<QString>> texts_;
    std::vector<MessageRequest> messages_;
    std::vector<InputRequest> inputs_;
    std::deque<std::optional<QString>> fileNames_;
    std::vector<FileRequest> fileRequests_;
};
