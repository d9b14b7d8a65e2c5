/*
 * Checks the command line scan, the choice of the base folder and the usage line. The scan is
 * tested on word lists alone, while the folder test needs real directories, because the choice
 * depends on what exists on disk. Both walk a table of cases, so a new rule is usually one more
 * row.
 */
#include "app/logic/command_line.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Words(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* word : words)
        list << QString::fromUtf8(word);
    return list;
}

} // namespace

// Fixes that the scan moves on by one word, even after a word was taken as a value. In "--load
// --load a.mkb" the first switch takes the second as its file, then the second takes "a.mkb",
// which gives two files. Word 0 is scanned like the others, and a switch with nothing after it
// adds nothing.
TEST(CommandLine, ScansEverySwitchOverAllArguments)
{
    struct Case
    {
        const char* what;
        QStringList arguments;
        QStringList files;
        QStringList folders;
        bool recursive;
        // A count, not a flag: "-h /? --help -h" gives 4.
        int help;
    };
    const Case cases[] = {
        {"two files in their order",
         Words({"prog", "--load", "b.mkb", "--load", "a.mkb"}),
         Words({"b.mkb", "a.mkb"}),
         {},
         false,
         0},
        {"--load standing last has no value",
         Words({"prog", "--load", "a.mkb", "--load"}),
         Words({"a.mkb"}),
         {},
         false,
         0},
        {"a value is still scanned as a switch",
         Words({"prog", "--load", "--load", "a.mkb"}),
         Words({"--load", "a.mkb"}),
         {},
         false,
         0},
        {"folders and --recursive after them",
         Words({"prog", "--loadDir", "X", "--recursive"}),
         {},
         Words({"X"}),
         true,
         0},
        {"--recursive alone", Words({"prog", "--recursive"}), {}, {}, true, 0},
        {"help does not stop the scan",
         Words({"prog", "--help", "--load", "a.mkb"}),
         Words({"a.mkb"}),
         {},
         false,
         1},
        {"each help switch counts", Words({"prog", "-h", "/?", "--help", "-h"}), {}, {}, false, 4},
        {"switches are compared case-sensitively",
         Words({"prog", "-H", "--HELP", "--Load", "a.mkb", "--loaddir", "X", "--Recursive"}),
         {},
         {},
         false,
         0},
        {"switches are compared whole",
         Words({"prog", "--load=a.mkb", "--help=1", "-hh", "--loadDirs", "X"}),
         {},
         {},
         false,
         0},
        {"the program path takes part", Words({"--load", "a.mkb"}), Words({"a.mkb"}), {}, false, 0},
        {"nothing given", Words({"prog"}), {}, {}, false, 0},
        {"no arguments at all", {}, {}, {}, false, 0},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all rows share the same four checks.
        SCOPED_TRACE(c.what);
        const TCommandLine line = ScanCommandLine(c.arguments);
        EXPECT_EQ(line.LoadFiles, c.files);
        EXPECT_EQ(line.LoadFolders, c.folders);
        EXPECT_EQ(line.Recursive, c.recursive);
        EXPECT_EQ(line.HelpRequests, c.help);
    }
}

TEST(CommandLine, KeepsTheLastBaseFolderThatExists)
{
    QTemporaryDir dir;
    // Stops the test at once: without the folders, the expectations below would fail for a reason
    // unrelated to the choice.
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    // Only a name, never created, so it stands for a folder that does not exist.
    const QString missing = dir.filePath("missing");

    struct Case
    {
        QStringList arguments;
        QString chosen;
    };
    // In the second row the missing folder comes last, yet the first one is kept: a bad value does
    // not erase an earlier good one. When no value names an existing folder the result is empty;
    // the comparison does not tell a null QString from an empty one.
    const Case cases[] = {
        {{"prog", "--base", first, "--base", second}, second},
        {{"prog", "--base", first, "--base", missing}, first},
        {{"prog", "--base", missing}, QString()},
        {{"prog", "--base"}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(ChooseBaseFolder(ScanCommandLine(c.arguments)), c.chosen);
    }
}

// The program text must come through whole, with its folders, and not be cut down to the file
// name.
TEST(CommandLine, UsageLineNamesTheProgramAsItStands)
{
    EXPECT_EQ(UsageLine("/opt/mkestra/bin/mKestra_V4"),
              "/opt/mkestra/bin/mKestra_V4 [--load <file.mbd>] [--base <base path>] [--help]");
    // A path holding a percent sign is an argument, not a pattern.
    EXPECT_EQ(UsageLine("/tmp/100%s/p"),
              "/tmp/100%s/p [--load <file.mbd>] [--base <base path>] [--help]");
}
