#include "app/logic/startup_commands.h"

bool RunStartupCommands(const TCommandLine& commandLine, const QString& programPath,
                        const TStartupCommandHooks& hooks)
{
    for (int i = 0; i < commandLine.HelpRequests; ++i)
        hooks.writeLine(UsageLine(programPath));
    for (const QString& file : commandLine.LoadFiles)
        hooks.loadFile(file);
    for (const QString& folder : commandLine.LoadFolders)
        hooks.startDirectory(folder, commandLine.Recursive);
    return commandLine.HelpRequests > 0;
}
