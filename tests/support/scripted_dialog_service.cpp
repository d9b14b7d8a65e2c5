/*
 * Stands in for the user's side of dialogs. Every request is first recorded and then answered from
 * the front of the queue for its kind, so answers must be queued before the code under test asks,
 * in the order it will ask. The queues are independent of each other: a file name is not used up
 * by a message box.
 */
#include "tests/support/scripted_dialog_service.h"

#include <QPdfWriter>

namespace {

constexpr int kPdfResolution = 300; // dpi: fine enough to rasterise the page for a look

} // namespace

// Objects of this class must end in the reverse order of their creation, since each puts back the
// service it found.
ScriptedDialogService::ScriptedDialogService() : previous_(installDialogService(this)) {}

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
    // A queued nullopt is a cancel that uses up one entry: with "a", nullopt, "b" queued, the
    // second call is cancelled and the third returns "b". The swap takes the string out without
    // copying it.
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

std::optional<QString> ScriptedDialogService::selectFolder(const FolderRequest& request)
{
    folderRequests_.push_back(request);
    if (folders_.empty())
        return std::nullopt;
    std::optional<QString> folder;
    folder.swap(folders_.front());
    folders_.pop_front();
    return folder;
}

std::shared_ptr<QPagedPaintDevice> ScriptedDialogService::askPrinter(const PrintRequest& request)
{
    printRequests_.push_back(request);
    if (printFiles_.empty())
        return nullptr;
    const std::optional<QString> path = printFiles_.front();
    // The entry is removed before it is looked at, so a cancelled print uses up its turn as well.
    printFiles_.pop_front();
    if (!path)
        return nullptr;
    auto writer = std::make_shared<QPdfWriter>(*path);
    writer->setResolution(kPdfResolution);
    writer->setTitle(request.documentName);
    // Set before the caller starts painting, so that it holds from the first page on.
    writer->setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return writer;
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
    // Drops both the unused answers and the records; the service itself stays installed.
    answers_.clear();
    texts_.clear();
    messages_.clear();
    inputs_.clear();
    fileNames_.clear();
    fileRequests_.clear();
    folders_.clear();
    folderRequests_.clear();
    printFiles_.clear();
    printRequests_.clear();
}
