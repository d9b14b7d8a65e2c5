#pragma once
// What the command line asks for once the main window is shown: the usage line for each help
// switch (the program then ends, after the rest of the start-up), the "--load" files in order as
// one opening (failures listed together), then the "--loadDir" folders (failures not reported).

#include "app/logic/command_line.h"

#include <functional>

struct TStartupCommandHooks
{
    std::function<void(const QString& line)> writeLine; // the usage line, to standard output
    std::function<void(const QStringList& files)> loadFiles;
    std::function<void(const QString& folder, bool recursive)> startDirectory;
};

// True when a help switch asks for the program to end after the start-up.
bool RunStartupCommands(const TCommandLine& commandLine, const QString& programPath,
                        const TStartupCommandHooks& hooks);
