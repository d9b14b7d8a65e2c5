/*
 * Runs rows of command-line arguments through ScanCommandLine and RunStartupCommands, with hooks
 * that append to one list of strings, so the order of the effects is compared along with their
 * content. The returned flag is checked as well, since files and folders are still opened where
 * the program is to end afterwards.
 */
#include "app/logic/startup_commands.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>

TEST(StartupCommands, HelpStillOpensFilesThenFoldersBeforeTheProgramEnds)
{
    struct Case
    {
        const char* what;
        QStringList arguments;
        QStringList steps;
        bool ends; // the program ends after the start-up
    };
    const QString usage = "/p [--load <file.mbd>] [--base <base path>] [--help]";
    const Case cases[] = {
        {"files in order, folders after them",
         {"/p", "--loadDir", "X", "--load", "a.mkb", "--load", "b.mkb", "--recursive"},
         {"load a.mkb b.mkb", "folder X recursive"},
         false},
        {"help, then the file is still opened",
         {"/p", "--help", "--load", "a.mkb"},
         {"write " + usage, "load a.mkb"},
         true},
        {"each help switch writes the line once more",
         {"/p", "-h", "/?"},
         {"write " + usage, "write " + usage},
         true},
        {"a folder without --recursive", {"/p", "--loadDir", "X"}, {"folder X"}, false},
        {"nothing to do", {"/p", "-H"}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row; the hooks hold it by reference, so it has to outlive the
        // RunStartupCommands call.
        QStringList steps;
        TStartupCommandHooks hooks;
        hooks.writeLine = [&](const QString& line) { steps << "write " + line; };
        // Joins the files of one call: two files handed over separately would give two steps and
        // fail the first row.
        hooks.loadFiles = [&](const QStringList& files) { steps << "load " + files.join(' '); };
        hooks.startDirectory = [&](const QString& folder, bool recursive) {
            steps << "folder " + folder + (recursive ? " recursive" : "");
        };
        EXPECT_EQ(RunStartupCommands(ScanCommandLine(c.arguments), "/p", hooks), c.ends);
        EXPECT_EQ(steps, c.steps);
    }
}
