#pragma once
// A dialog service that answers from a script and records every request, so that a test can
// drive code that asks the user and check what was shown.

#include "core/platform/dialog_service.h"

#include <QStringList>
#include <deque>
#include <vector>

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
    void queueFolder(std::optional<QString> folder) { folders_.push_back(std::move(folder)); }
    // A print dialog answered with a PDF file (written when the document ends) or cancelled.
    void queuePrintFile(std::optional<QString> pdfPath)
    {
        printFiles_.push_back(std::move(pdfPath));
    }

    // With an empty script a message box gets its default button; input and file boxes are
    // cancelled.
    MessageButton showMessage(const MessageRequest& request) override;
    std::optional<QString> askText(const InputRequest& request) override;
    std::optional<QString> askFileName(const FileRequest& request) override;
    // With an empty script the folder picker is cancelled.
    std::optional<QString> selectFolder(const FolderRequest& request) override;
    // With an empty script the print dialog is cancelled.
    std::shared_ptr<QPagedPaintDevice> askPrinter(const PrintRequest& request) override;

    const std::vector<MessageRequest>& messages() const { return messages_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<FolderRequest>& folderRequests() const { return folderRequests_; }
    const std::vector<PrintRequest>& printRequests() const { return printRequests_; }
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
    std::deque<std::optional<QString>> folders_;
    std::vector<FolderRequest> folderRequests_;
    std::deque<std::optional<QString>> printFiles_;
    std::vector<PrintRequest> printRequests_;
};
