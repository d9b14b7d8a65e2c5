/*
 * Turns each request into a Qt dialog, runs it until the user answers and translates the answer
 * back, keeping nothing between calls. The active window is the parent of the dialogs. A cancelled
 * input, file, folder or print dialog comes back as an empty optional or a null pointer, while
 * showMessage returns a button in every case. Message buttons are translated in both directions
 * through one table.
 */
#include "core/dialogs/qt_dialog_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <array>
#include <utility>

namespace {

// Read from left to right to build the box and from right to left to report the click. A button
// missing here would be neither shown nor reported. The MessageButton values serve as bits of
// request.buttons.
constexpr std::array<std::pair<MessageButton, QMessageBox::StandardButton>, 8> kButtons = {{
    {MessageButton::Ok, QMessageBox::Ok},
    {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Yes, QMessageBox::Yes},
    {MessageButton::No, QMessageBox::No},
    {MessageButton::Abort, QMessageBox::Abort},
    {MessageButton::Retry, QMessageBox::Retry},
    {MessageButton::Ignore, QMessageBox::Ignore},
    {MessageButton::Close, QMessageBox::Close},
}};

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Catches a value that none of the cases lists.
    return QMessageBox::NoIcon;
}

QString captionOrProgramName(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

} // namespace

MessageButton QtDialogService::showMessage(const MessageRequest& request)
{
    // Centred over the active window, or over the screen when there is none.
    QMessageBox box(boxIcon(request.icon), captionOrProgramName(request.caption), request.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Collects the Qt flags for the bits set in the request; bits without a table entry are
    // dropped.
    QMessageBox::StandardButtons buttons;
    for (const auto& [ours, qt] : kButtons) {
        if (request.buttons & static_cast<unsigned>(ours))
            buttons |= qt;
    }
    // A request without known buttons still gets OK. The variable itself stays empty, so the next
    // loop sets no default button in that case.
    box.setStandardButtons(buttons ? buttons : QMessageBox::StandardButtons(QMessageBox::Ok));
    // A default button that is not among the requested ones is ignored.
    for (const auto& [ours, qt] : kButtons) {
        if (ours == request.defaultButton && (buttons & qt))
            box.setDefaultButton(qt);
    }
    // The button objects exist only after setStandardButtons, so the texts must be set after it.
    // button() returns null for a button that is not shown, and its text is skipped.
    for (const auto& [ours, text] : request.buttonTexts) {
        for (const auto& [button, qt] : kButtons) {
            if (button == ours && box.button(qt))
                box.button(qt)->setText(text);
        }
    }
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    box.exec();
    // Null when the box was closed without a button. NoButton is not in the table, so the search
    // below then finds nothing and the fallback decides.
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton chosen =
        clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (const auto& [ours, qt] : kButtons) {
        if (qt == chosen)
            return ours;
    }
    // The answer for a box closed without a choice: Cancel if it was requested, otherwise Close,
    // even if Close was not offered. A Yes/No question can therefore return Close, and callers
    // must expect it.
    return (request.buttons & static_cast<unsigned>(MessageButton::Cancel)) ? MessageButton::Cancel
                                                                            : MessageButton::Close;
}

std::optional<QString> QtDialogService::askText(const InputRequest& request)
{
    // Tells a confirmed empty text from a cancelled dialog; the text alone cannot.
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), captionOrProgramName(request.caption),
                              request.prompt, QLineEdit::Normal, request.initialText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

namespace {

// "Text files (*.txt)|*.txt|..." as Qt's list of "description (masks)" entries.
QStringList qtFilters(const QString& filter)
{
    // Parts come in pairs of description and masks. "A (*.a)|*.a|B|*.b;*.c" gives "A (*.a)"
    // unchanged, as it already contains its mask, and "B (*.b *.c)". A last description without
    // masks is dropped, and an empty filter gives an empty list.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (description.contains(masks)
                        ? description
                        : description + QStringLiteral(" (") + masks + QLatin1Char(')'));
    }
    return filters;
}

} // namespace

std::optional<QString> QtDialogService::askFileName(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), captionOrProgramName(request.caption));
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers ask their own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt appends this suffix to a typed name that has none. The request may give it with or
    // without the dot.
    QString suffix = request.defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1: 2 selects filters[1]. Zero or an index past the end leaves Qt's
    // own preselection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    // The check for an empty selection also protects constFirst() below, which needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogService::selectFolder(const FolderRequest& request)
{
    // Cancelling gives an empty string, which becomes nullopt below. The caption is passed on as
    // it is, without the program name as a substitute.
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.caption,
                                          request.startFolder, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::shared_ptr<QPagedPaintDevice> QtDialogService::askPrinter(const PrintRequest& request)
{
    // Shared with the caller, who paints on it after this method returns. The dialog holds only a
    // raw pointer and, being declared later, is destroyed first.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.documentName);
    const QPageLayout::Orientation orientation =
        request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    printer->setPageOrientation(orientation);
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    if (!request.caption.isEmpty())
        dialog.setWindowTitle(request.caption);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Set again because the user can change the orientation in the dialog; the requested one wins,
    // as the caller lays out its pages for it.
    printer->setPageOrientation(orientation);
    return printer;
}
