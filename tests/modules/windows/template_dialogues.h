#pragma once
// The central file dialogs over a user INI whose template folder lies in a temporary folder,
// installed for the editors' template buttons while they live.

#include "core/dialogs/quelt_dialogues.h"
#include "core/settings/user_ini.h"
#include "modules/windows/template_buttons.h"
#include "tests/core/settings/fake_config_folders.h"
#include "tests/support/file_dialog_driver.h"

#include <QDir>
#include <QTemporaryDir>

class InstalledTemplateDialogues
{
public:
    InstalledTemplateDialogues() { InstallTemplateDialogues(&dialogues_); }
    ~InstalledTemplateDialogues() { InstallTemplateDialogues(nullptr); }

    // The template folder of the user settings.
    const QString& folder() const { return folders_.templates; }

private:
    static FakeConfigFolders made(const QTemporaryDir& dir)
    {
        FakeConfigFolders folders;
        folders.config = dir.path() + "/conf";
        folders.data = dir.path() + "/data";
        folders.templates = dir.path() + "/data/template";
        for (const QString& f : {folders.config, folders.templates})
            QDir().mkpath(f);
        return folders;
    }

    QTemporaryDir dir_;
    FakeConfigFolders folders_ = made(dir_);
    TConfigManager ini_{QString(), folders_};
    TfrmQueltDialgues dialogues_{ini_};
};
