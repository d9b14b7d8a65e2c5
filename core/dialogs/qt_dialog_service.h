#pragma once
// The program's dialog service: modal Qt message, input, file and print boxes over the active
// window.

#include "core/platform/dialog_service.h"

class QtDialogService : public DialogService
{
public:
    MessageButton showMessage(const MessageRequest& request) override;
    std::optional<QString> askText(const InputRequest& request) override;
    std::optional<QString> askFileName(const FileRequest& request) override;
    std::optional<QString> selectFolder(const FolderRequest& request) override;
    std::shared_ptr<QPagedPaintDevice> askPrinter(const PrintRequest& request) override;
};
