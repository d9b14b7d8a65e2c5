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
