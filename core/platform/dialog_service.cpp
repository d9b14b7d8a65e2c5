#include "core/platform/dialog_service.h"

#include "core/platform/debug_output.h"

#include <QStringList>

namespace {

// Before the program installs its windows (and in batch runs) no box may wait for a user.
class QuietDialogService : public DialogService
{
public:
    MessageButton showMessage(const MessageRequest& request) override
    {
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
    static QuietDialogService service;
    return service;
}

DialogService*& installedService()
{
    static DialogService* service = nullptr;
    return service;
}

} // namespace

DialogService& dialogService()
{
    DialogService* service = installedService();
    return service ? *service : quietService();
}

void installDialogService(DialogService* service)
{
    installedService() = service;
}

void showMessageText(const QString& text, MessageIcon icon, const QString& caption)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    dialogService().showMessage(request);
}

ScriptedDialogService::ScriptedDialogService() : previous_(installedService())
{
    installDialogService(this);
}

ScriptedDialogService::~ScriptedDialogService()
{
    installDialogService(previous_);
}

MessageButton ScriptedDialogService::showMessage(const MessageRequest& request)
{
    messages_.push_back(request);
    if (answers_.empty())
        return request.defaultButton;
    const MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogService::askText(const InputRequest& request)
{
    inputs_.push_back(request);
    if (texts_.empty())
        return std::nullopt;
    std::optional<QString> text;
    text.swap(texts_.front());
    texts_.pop_front();
    return text;
}

std::optional<QString> ScriptedDialogService::askFileName(const FileRequest& request)
{
    fileRequests_.push_back(request);
    if (fileNames_.empty())
        return std::nullopt;
    std::optional<QString> path;
    path.swap(fileNames_.front());
    fileNames_.pop_front();
    return path;
}

QStringList ScriptedDialogService::messageTexts() const
{
    QStringList texts;
    for (const MessageRequest& request : messages_)
        texts << request.text;
    return texts;
}

void ScriptedDialogService::clear()
{
    answers_.clear();
    texts_.clear();
    messages_.clear();
    inputs_.clear();
    fileNames_.clear();
    fileRequests_.clear();
}
