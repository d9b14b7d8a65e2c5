/*
 * Turns the scanned command line into hook calls in a fixed order: usage lines, then files, then
 * folders.
 */
#include "app/logic/startup_commands.h"

bool RunStartupCommands(const TCommandLine& commandLine, const QString& programPath,
                        const TStartupCommandHooks& hooks)
{
    for (int i = 0; i < commandLine.HelpRequests; ++i)
        hooks.writeLine(UsageLine(programPath));
    // Without files the hook is not called at all.
    if (!commandLine.LoadFiles.isEmpty())
        hooks.loadFiles(commandLine.LoadFiles);
    for (const QString& folder : commandLine.LoadFolders)
        hooks.startDirectory(folder, commandLine.Recursive);
    return commandLine.HelpRequests > 0;
}
