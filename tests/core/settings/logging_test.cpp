/*
 * Checks where the log file goes, what it is called and which messages reach it. The folder comes
 * from APPDATA, else HOME, plus the month; TDMLogging makes it at once, but the file only with the
 * first entry. Without a usable folder, logging stays unconfigured and the names are empty.
 */
#include "core/settings/logging_init.h"
#include "core/text/datetime.h"
#include "core/text/file_paths.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

// The category starts at info, so debug messages are off by default.
Q_LOGGING_CATEGORY(lcLogTest, "mkestra.logtest", QtInfoMsg)

class LoggingTest : public SettingsSandbox
{
public:
    LoggingTest()
    {
        // Time and computer name are part of the file name, so both are fixed before a test builds
        // a TDMLogging.
        env_.setNow(EncodeDateTime({2025, 3, 9, 7, 5, 4, 0}));
        env_.setComputerName("messplatz-3");
    }
};

} // namespace

TEST_F(LoggingTest, TheFolderFollowsAppDataElseHomeAndTheMonth)
{
    // The day plays no part: March 31 gives the folder 2025-03.
    const TDateTime march = EncodeDate(2025, 3, 31);
    EXPECT_EQ(LogFolderFor(march), path("appdata/QUELT/log/2025-03"));
    EXPECT_EQ(LogFolderFor(EncodeDate(2026, 12, 1)), path("appdata/QUELT/log/2026-12"));
    env_.unsetVariable("APPDATA");
    EXPECT_EQ(LogFolderFor(march), path("home/QUELT/log/2025-03"));
    env_.unsetVariable("HOME");
    EXPECT_EQ(LogFolderFor(march), "");
    EXPECT_EQ(LogFileNameFor("mKestra_V4", "messplatz-3", EncodeDateTime({2025, 3, 9, 7, 5, 4, 0})),
              "mKestra_V4 (messplatz-3) 20250309_070504.log");
}

TEST_F(LoggingTest, TheFileComesWithTheFirstEntryAndHoldsInfoToError)
{
    TDMLogging logging;
    const QString folder = path("appdata/QUELT/log/2025-03");
    EXPECT_EQ(logging.LogFolder(), folder);
    EXPECT_EQ(logging.LogFile(), folder + "/mKestra_V4 (messplatz-3) 20250309_070504.log");
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_TRUE(tree("appdata/QUELT/log/2025-03").isEmpty());

    qCDebug(lcLogTest) << "a debug line";
    EXPECT_FALSE(FileExists(logging.LogFile()));
    qCInfo(lcLogTest) << "an info line";
    qCWarning(lcLogTest) << "a warning";
    qCCritical(lcLogTest) << "an error";
    // Read while logging is still alive, so entries must reach the file without waiting for its
    // destruction.
    const QString text = QString::fromUtf8(readFile(logging.LogFile()));
    EXPECT_TRUE(text.contains("[info] mkestra.logtest: an info line")) << text.toStdString();
    EXPECT_TRUE(text.contains("[warning] mkestra.logtest: a warning"));
    EXPECT_TRUE(text.contains("[error] mkestra.logtest: an error"));
    EXPECT_FALSE(text.contains("debug"));
}

TEST_F(LoggingTest, WithoutAFolderNothingIsConfigured)
{
    env_.unsetVariable("APPDATA");
    env_.unsetVariable("HOME");
    {
        TDMLogging logging;
        EXPECT_EQ(logging.LogFolder(), "");
        EXPECT_EQ(logging.Logger(), nullptr);
        qCCritical(lcLogTest) << "goes nowhere but the usual output";
    }
    // APPDATA is usable again here, but a file named QUELT keeps the log folder from being made.
    writeFile(path("appdata/QUELT"), "a file where the folder should be");
    env_.setVariable("APPDATA", path("appdata"));
    TDMLogging blocked;
    EXPECT_EQ(blocked.LogFolder(), "");
    EXPECT_EQ(blocked.LogFile(), "");
}
