/*
 * Checks how the user's INI file is located, read and written, with the folders supplied by a fake
 * and messages collected instead of shown. Each read goes back to the file and falls back to a
 * default when a value is missing, so a change made by another instance is visible at once. The
 * start folder depends on a stored number that selects either the last or the work directory.
 * Writes that fail produce a warning and leave the reads on their defaults.
 */
#include "core/settings/user_ini.h"
#include "tests/core/settings/fake_config_folders.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/fake_environment.h"
#include "tests/support/scripted_dialog_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UserIniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_.config = dir_.path() + "/QUELT/conf";
        folders_.data = dir_.path() + "/QUELT/data";
        folders_.templates = dir_.path() + "/QUELT/data/template";
        // Only the configuration folder is created. The data and template folders are just names
        // here, which is enough because they are returned without being opened.
        ASSERT_TRUE(QDir().mkpath(folders_.config));
        // The INI takes its name from the program file, which gives mKestra_V4.ini.
        fake_.setProgramPath("/opt/mkestra/bin/mKestra_V4");
    }

    void writeIni(const QByteArray& text)
    {
        QFile file(folders_.config + "/mKestra_V4.ini");
        // Opening for writing truncates the file, so each call replaces the whole INI. The file is
        // closed when the function returns, before a test reads it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
    FakeEnvironment fake_;
    ScriptedDialogService dialogs_;
    FakeConfigFolders folders_;
};

} // namespace

TEST_F(UserIniTest, FirstRunGivesTheDefaultsWithoutWritingThem)
{
    // An empty file name makes the manager work out the path from the configuration folder.
    const TConfigManager ini("", folders_);
    EXPECT_EQ(ini.FileName(), folders_.config + "/mKestra_V4.ini");
    EXPECT_EQ(ini.Culture(), "en-US");
    EXPECT_EQ(ini.WorkDirectory(), folders_.data);
    EXPECT_EQ(ini.LastDirectory(), folders_.data);
    EXPECT_EQ(ini.TemplateDirectory(), folders_.templates);
    EXPECT_EQ(ini.ChosenDirectory(), folders_.data);
    EXPECT_EQ(ini.ReadSelectedDirectory(), 10);
    EXPECT_FALSE(QFile::exists(ini.FileName()));

    // The manager already exists at this point, so the empty result shows that it asks for the
    // data folder at each read and keeps no copy.
    folders_.data.clear(); // no data folder: no default folder either
    EXPECT_EQ(ini.WorkDirectory(), "");
}

TEST_F(UserIniTest, SelectedDirectoryChoosesTheStartFolder)
{
    // The value 20 selects the work directory and 10 the last one. An unknown number, a text or a
    // missing entry counts as 10.
    const struct
    {
        QByteArray stored;
        int selected;
        const char* chosen;
    } cases[] = {
        {"SelectedDirectory=20\r\n", 20, "/work"},
        {"SelectedDirectory=10\r\n", 10, "/last"},
        {"SelectedDirectory=7\r\n", 10, "/last"},
        {"SelectedDirectory=twenty\r\n", 10, "/last"},
        {"", 10, "/last"},
    };
    for (const auto& c : cases) {
        writeIni("[Main]\r\nWorkDirectory=/work\r\nLastDirectory=/last\r\n" + c.stored);
        const TConfigManager ini("", folders_);
        EXPECT_EQ(ini.ReadSelectedDirectory(), c.selected) << c.stored.constData();
        EXPECT_EQ(ini.ChosenDirectory(), c.chosen) << c.stored.constData();
    }
}

TEST_F(UserIniTest, EveryAccessGoesToTheFile)
{
    TConfigManager ini("", folders_);
    ini.setLastDirectory("/data/2024");
    // No selection is stored yet, so 10 applies and the last directory is chosen. Once 20 is
    // written, the same call returns the work directory.
    EXPECT_EQ(ini.ChosenDirectory(), "/data/2024");
    ini.setCulture("de-DE");
    ini.setWorkDirectory("/work space");
    ini.setTemplateDirectory("/templates");
    ini.WriteSelectedDirectory(20);
    EXPECT_EQ(ini.ChosenDirectory(), "/work space");

    QFile file(ini.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The keys stand in the order in which they were first written, each line ending in CR LF.
    EXPECT_EQ(file.readAll(), "[Main]\r\nLastDirectory=/data/2024\r\nCulture=de-DE\r\n"
                              "WorkDirectory=/work space\r\nTemplateDirectory=/templates\r\n"
                              "SelectedDirectory=20\r\n");
    file.close();

    // Another instance (or program) changes the file: the next read sees it.
    const TConfigManager other("", folders_);
    writeIni("[Main]\r\nCulture=fr-FR\r\n");
    EXPECT_EQ(ini.Culture(), "fr-FR");
    // This instance was created before the file was replaced. The new content has no directories,
    // so it returns the data folder and not the earlier work directory.
    EXPECT_EQ(other.ChosenDirectory(), folders_.data);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(UserIniTest, WithoutAConfigurationFolderTheFileLivesInTheUsersConfiguration)
{
    folders_.config.clear();
    fake_.setVariable("XDG_CONFIG_HOME", dir_.path() + "/xdg");
    TConfigManager ini("", folders_);
    EXPECT_EQ(ini.FileName(), dir_.path() + "/xdg/QUELT/mKestra_V4.ini");
    ini.setCulture("de-DE");
    EXPECT_EQ(ini.Culture(), "de-DE");
    EXPECT_TRUE(QFile::exists(ini.FileName()));
    // Guards against a bare file name, which would put the INI into the working directory.
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/mKestra_V4.ini"));
}

TEST_F(UserIniTest, FailedWritesAreReported)
{
    // A file where the folder of the INI should be.
    QFile blocker(dir_.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // An explicit file name takes precedence over the configuration folder. Its parent is a plain
    // file, so the INI can never be created.
    TConfigManager ini(dir_.path() + "/blocked/user.ini", folders_);
    ini.setLastDirectory("/data/lost");
    ini.WriteSelectedDirectory(20);
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[0].icon, MessageIcon::Warning);
    // Only the beginning is compared, because the reason that follows comes from the failed write.
    // The second message shows that a number is reported like a text.
    EXPECT_TRUE(dialogs_.messages()[0].text.startsWith(
        "Failed Saving Value Main->LastDirectory with value /data/lost due to: "));
    EXPECT_TRUE(dialogs_.messages()[1].text.startsWith(
        "Failed Saving Value Main->SelectedDirectory with value 20 due to: "));
    EXPECT_EQ(ini.LastDirectory(), folders_.data) << "reads keep giving the default";

    // No configuration folder and no home: nothing can be written, and that is said too.
    folders_.config.clear();
    dialogs_.clear();
    TConfigManager nowhere("", folders_);
    EXPECT_EQ(nowhere.FileName(), "");
    EXPECT_EQ(nowhere.Culture(), "en-US");
    nowhere.setCulture("de-DE");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.messages()[0].text.contains("The user INI has no folder"));
}
