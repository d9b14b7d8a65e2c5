#pragma once
// Folders of the start-up data module as a test sets them.

#include "core/settings/user_ini.h"

struct FakeConfigFolders : ConfigFolders
{
    QString config, data, templates;
    QString GetConfigPath() const override { return config; }
    QString GetDataPath() const override { return data; }
    QString GetTemplatePath() const override { return templates; }
};
