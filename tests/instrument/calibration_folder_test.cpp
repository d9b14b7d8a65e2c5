// Where the efficiency calibrations are kept: QUELT/CAL in the roaming data folder, made when
// missing, and the folders of the installation while it holds nothing.

#include "instrument/calibration_folder.h"
#include "tests/support/fake_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A test gets a fresh temporary root, and the paths it passes on lie below it. The program path
// sits in opt/app/bin, so the folder beside the program is opt/app/Cal, one level above the
// binary.
class CalibrationFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        environment.setProgramPath(path("opt/app/bin/mKestra_V4"));
        ASSERT_TRUE(QDir().mkpath(path("opt/app/bin")));
    }

    QString path(const QString& relative) const { return root.filePath(relative); }
    // It returns void because ASSERT_TRUE needs that; a failure ends only touch, not the calling
    // test. The parent folder must exist already, as opening a file creates no folders.
    static void touch(const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
    FakeEnvironment environment;
};

TEST_F(CalibrationFolderTest, ChoosesAlongTheChain)
{
    struct Case
    {
        const char* name;
        const char* appData;   // nullptr: not set
        const char* xdgConfig; // nullptr: not set
        bool calHoldsAFile;
        bool besideProgram;
        bool installed;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"own calibrations", "roaming", nullptr, true, true, true, "roaming/QUELT/CAL"},
        {"empty: beside the program", "roaming", nullptr, false, true, true, "opt/app/Cal"},
        {"empty: the installation", "roaming", nullptr, false, false, true, "opt/install/Cal"},
        {"empty and nothing installed: still the installation's folder", "roaming", nullptr, false,
         false, false, "opt/install/Cal"},
        {"no APPDATA: the roaming folder", nullptr, "config", true, true, true, "config/QUELT/CAL"},
        {"an empty APPDATA counts as unset", "", "config", true, false, false, "config/QUELT/CAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end of a pass removes the whole opt tree, so the program's folder is made again
        // here.
        ASSERT_TRUE(QDir().mkpath(path("opt/app/bin")));
        // Three states are told apart: nullptr removes the variable, "" sets it to an empty
        // string, and other text becomes a path below the root.
        if (c.appData)
            environment.setVariable("APPDATA", *c.appData ? path(c.appData) : QString());
        else
            environment.unsetVariable("APPDATA");
        if (c.xdgConfig)
            environment.setVariable("XDG_CONFIG_HOME", path(c.xdgConfig));
        else
            environment.unsetVariable("XDG_CONFIG_HOME");
        // This mirrors the choice expected of the code: an unset or empty APPDATA gives way to
        // XDG_CONFIG_HOME. A row must therefore supply one of the two.
        const QString base = path(c.appData && *c.appData ? c.appData : c.xdgConfig);
        if (c.calHoldsAFile) {
            ASSERT_TRUE(QDir().mkpath(base + "/QUELT/CAL"));
            touch(base + "/QUELT/CAL/NaI 2x2.rcal");
        }
        if (c.besideProgram) {
            ASSERT_TRUE(QDir().mkpath(path("opt/app/Cal")));
        }
        if (c.installed) {
            ASSERT_TRUE(QDir().mkpath(path("opt/install/Cal")));
        }

        const TCalibrationFolder folder = SetupCalibrationFolder();
        EXPECT_EQ(folder.Path, QDir::cleanPath(path(c.expected)));
        EXPECT_TRUE(folder.Error.isEmpty());
        EXPECT_TRUE(QDir(base + "/QUELT/CAL").exists()) << "made when missing";
        // The rows share one root. Without this cleanup the file from the first row would still
        // lie in roaming/QUELT/CAL, and the rows for an empty folder would get that folder as
        // their result.
        QDir(path("opt")).removeRecursively();
        QDir(base).removeRecursively();
    }
}

TEST_F(CalibrationFolderTest, AFolderThatCannotBeMadeIsReportedAndTheChainGoesOn)
{
    // A plain file in the place of a parent folder makes mkpath fail whatever rights the user
    // running the test has.
    touch(path("blocked")); // a file where the folder should go
    environment.setVariable("APPDATA", path("blocked"));
    ASSERT_TRUE(QDir().mkpath(path("opt/app/Cal")));

    const TCalibrationFolder folder = SetupCalibrationFolder();
    EXPECT_FALSE(folder.Error.isEmpty());
    EXPECT_TRUE(folder.Error.contains(path("blocked/QUELT/CAL")));
    EXPECT_EQ(folder.Path, QDir::cleanPath(path("opt/app/Cal")));
}

TEST_F(CalibrationFolderTest, ListsTheGeometryFilesByName)
{
    // A folder with the right ending must not be listed, as only files count.
    ASSERT_TRUE(QDir().mkpath(path("cal/sub.rcal")));
    touch(path("cal/b.rcal"));
    touch(path("cal/A.RCAL"));
    touch(path("cal/notes.txt"));
    // The ending matches in either case, and the result is sorted: b.rcal was created first but
    // comes second.
    EXPECT_EQ(CalibrationFiles(path("cal")), QStringList({"A.RCAL", "b.rcal"}));
    EXPECT_TRUE(CalibrationFiles(path("missing")).isEmpty());
}

} // namespace
