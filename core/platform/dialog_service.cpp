/*
 * Keeps the pointer to the dialog service in use and supplies a quiet one while none is installed.
 * Callers go through dialogService(), which makes that choice on each call, so a newly installed
 * service takes effect at once. The quiet service logs a request and answers without waiting.
 */
#include "core/platform/dialog_service.h"

#include "core/platform/debug_output.h"

#include <utility>

namespace {

// Before the program installs its windows (and in batch runs) no box may wait for a user.
class QuietDialogService : public DialogService
{
public:
    MessageButton showMessage(const MessageRequest& request) override
    {
        // Passing both texts to one arg call keeps a "%2" inside the caption from being replaced
        // by the message text.
        DebugOutput(DebugArea::Ui,
                    QStringLiteral("Message \"%1\": %2").arg(request.caption, request.text));
        return request.defaultButton;
    }

    std::optional<QString> askText(const InputRequest& request) override
    {
        DebugOutput(
            DebugArea::Ui,
            QStringLiteral("Input \"%1\": %2 (cancelled)").arg(request.caption, request.prompt));
        return std::nullopt;
    }

    std::optional<QString> askFileName(const FileRequest& request) override
    {
        DebugOutput(
            DebugArea::Ui,
            QStringLiteral("File \"%1\": %2 (cancelled)").arg(request.caption, request.filter));
        return std::nullopt;
    }
};

QuietDialogService& quietService()
{
    // Created on first use, so it is available even to code that runs during static
    // initialisation.
    static QuietDialogService service;
    return service;
}

// Returns a reference to the pointer so that installDialogService can exchange it in place.
DialogService*& installedService()
{
    static DialogService* service = nullptr;
    return service;
}

} // namespace

std::optional<QString> DialogService::selectFolder(const FolderRequest& request)
{
    DebugOutput(DebugArea::Ui, QStringLiteral("Folder \"%1\" (cancelled)").arg(request.caption));
    return std::nullopt;
}

std::shared_ptr<QPagedPaintDevice> DialogService::askPrinter(const PrintRequest& request)
{
    DebugOutput(DebugArea::Ui,
                QStringLiteral("Print \"%1\" (cancelled)").arg(request.documentName));
    // Null stands for a cancelled dialog, so callers have to test the device before painting.
    return nullptr;
}

DialogService& dialogService()
{
    DialogService* service = installedService();
    return service ? *service : quietService();
}

DialogService* installDialogService(DialogService* service)
{
    return std::exchange(installedService(), service);
}

void showMessageText(const QString& text, MessageIcon icon, const QString& caption)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    dialogService().showMessage(request);
}
