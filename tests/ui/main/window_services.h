#pragma once
// The main window's services as the window tests give them: scripted data-file dialogs, a
// settings cache that is off until a test sets it up, diagram settings that keep nothing, a
// settings window that counts its openings, and instrument services without a client session
// (the instrument list stays empty unless a test brings its own).

#include "tests/ui/main/scripted_file_dialogs.h"
#include "ui/instrument_services.h"
#include "ui/main_window_context.h"
#include "ui/settings_cache_stores.h"

class WindowServices : public TApplicationSettings
{
public:
    void editConfiguration() override { ++configurations; }
    QString manualPath() override { return manual; }

    TMainWindowContext context() { return context(instruments); }
    TMainWindowContext context(TInstrumentServices& own)
    {
        return {files, cache, views, *this, own};
    }

    ScriptedFileDialogs files;
    TSettingsCache cache;
    TUnkeptDiagramSettings views;
    TInstrumentServices instruments{nullptr};
    int configurations = 0;
    QString manual;
};
