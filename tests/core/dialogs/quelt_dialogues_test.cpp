// The file dialogs are driven offscreen: each test acts on the modal dialog once it shows.
#include "core/dialogs/file_proposals.h"
#include "core/dialogs/quelt_dialogues.h"
#include "core/settings/user_ini.h"
#include "core/text/datetime.h"
#include "tests/core/settings/fake_config_folders.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/fake_environment.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/temporary_trash.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

TTOVR_Configuration logger(const QString& componentName)
{
    TTOVR_Configuration config;
    config.TOVR_ModuleInfo.ModuleName = "Logger 7";
    config.TOVR_ModuleID.DeviceType = 1;
    config.TOVR_ModuleID.DeviceNumber = 0xFFFF9C40; // 40000 widened with its sign
    // Component 3 is the one the tests ask for by index.
    config.TOVR_Components[3].ComponentName = componentName;
    return config;
}

// 09:30:05 on 15 January 2024. The unit is days, so the 34205 seconds since midnight are divided
// by the 86400 of a day.
const TDateTime kNow = EncodeDate(2024, 1, 15) + (9 * 3600 + 30 * 60 + 5) / 86400.0;

class QueltDialoguesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_.config = dir_.path() + "/conf";
        folders_.data = dir_.path() + "/data";
        folders_.templates = dir_.path() + "/data/template";
        for (const QString& f : {folders_.config, folders_.templates, dir_.path() + "/work",
                                 dir_.path() + "/data/2024"})
            ASSERT_TRUE(QDir().mkpath(f));
        // Fixes the clock, since the proposed file names contain the date and are compared
        // literally.
        env_.setNow(kNow);
    }

    QString path(const QString& relative) const { return dir_.path() + "/" + relative; }

    // Declared first and so destroyed last: the folder outlives the members whose paths lie in it.
    QTemporaryDir dir_;
    FakeEnvironment env_;
    ScriptedDialogService messages_;
    FakeConfigFolders folders_;
};

} // namespace

TEST(FileProposals, NamesFromTheInstrumentAndTheData)
{
    const TTOVR_Configuration din = logger("DIN 1");
    // The extension carries the letters of the component name, so templates of one kind of input
    // can be filtered. "DIN" without a number does not split, and the part before the dot stays
    // empty.
    EXPECT_EQ(ComponentTemplateExtension(din, 3), "DIN.tovrcc");
    EXPECT_EQ(ComponentTemplateProposal(din, 3, "Input"),
              "Logger_7-DIN_1-Input-" + SanitizeProposal(DeviceGenerationName(1)));
    EXPECT_EQ(ComponentTemplateExtension(logger("DIN"), 3), ".tovrcc");
    // Only the low 16 bits of the device number are printed: 0xFFFF9C40 becomes 0x9C40, which is
    // 40000. The time of day is dropped from kNow, leaving T000000.
    EXPECT_EQ(ConfigurationProposal(din, kNow), "Logger_7-40000-conf-20240115T000000");
    EXPECT_EQ(CsvProposal("Probe: 12/3", kNow), "Probe__12_3-values-20240115T000000");

    TTOVR_FileContent data;
    data.ModuleConfiguration = std::make_shared<TTOVR_Configuration>(din);
    // An error number takes the place of the first time stamp, even though there are no tracks.
    data.Error = 17;
    EXPECT_EQ(DataFileProposal(data, kNow), "Logger_7-40000--error-17--20240115T000000");
    data.Error = 0;
    // With neither error nor tracks, both ends of the range fall back to the current date.
    EXPECT_EQ(DataFileProposal(data, kNow), "Logger_7-40000--20240115T000000--20240115T000000");
    data.Tracks = std::make_shared<TTrackList>();
    data.Tracks->push_back(std::make_unique<TTrack>());
    data.Tracks->front()->FirstTimeStamp = kNow;
    // One and a half days after 15 January 09:30:05 is 16 January 21:30:05. Stamps taken from
    // tracks keep their time of day.
    data.Tracks->front()->LastTimeStamp = kNow + 1.5;
    EXPECT_EQ(DataFileProposal(data, kNow), "Logger_7-40000--20240115T093005--20240116T213005");
}

TEST(FileProposals, SplitSanitiseAndComplete)
{
    const struct
    {
        const char* name;
        const char* letters;
        // Outer blanks and a blank before the number are accepted. A name that is not letters
        // followed by digits gives empty letters and -1, never a partial split.
        int numbers;
    } splits[] = {{"DIN 1", "DIN", 1}, {"  AIN12 ", "AIN", 12}, {"DIN", "", -1},
                  {"12", "", -1},      {"D-IN 1", "", -1},      {"", "", -1}};
    for (const auto& s : splits) {
        const TSplitComponentName split = SplitComponentName(s.name);
        EXPECT_EQ(split.Letters, s.letters) << s.name;
        EXPECT_EQ(split.Numbers, s.numbers) << s.name;
    }
    // Blanks and the listed punctuation each become one underscore; hyphen and underscore stay as
    // they are.
    EXPECT_EQ(SanitizeProposal("a b\"c*d,e.f/g:h<i>j?k\\l|m-n_o"), "a_b_c_d_e_f_g_h_i_j_k_l_m-n_o");
    EXPECT_EQ(EnsureExtension("/d/name", "mkb"), "/d/name.mkb");
    EXPECT_EQ(EnsureExtension("/d/name.mkb", "mkb"), "/d/name.mkb");
    // The comparison is case-sensitive, so .MKB does not count as .mkb. The dot is added by the
    // function itself, which is why an extension passed with its own dot ends up with two.
    EXPECT_EQ(EnsureExtension("/d/name.MKB", "mkb"), "/d/name.MKB.mkb");
    EXPECT_EQ(EnsureExtension("/d/name", ".tovrcc"), "/d/name..tovrcc");
}

TEST_F(QueltDialoguesTest, FolderChosenWithRecursiveTickedIsRemembered)
{
    TConfigManager ini("", folders_);
    TfrmQueltDialgues dialogues(ini);
    // Set up before the call below, which does not return until the dialog is closed.
    whenDialogShown([this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), folders_.data);
        auto* recursive = dialog->findChild<QCheckBox*>("Recursive");
        ASSERT_NE(recursive, nullptr);
        EXPECT_TRUE(recursive->isVisible());
        recursive->click();
        dialog->selectFile(folders_.data + "/2024");
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class and still reaches the override.
        static_cast<QDialog*>(dialog)->accept();
    });
    const TDialogueMultiResult result = dialogues.executeDataMKestraLoad(true);
    EXPECT_TRUE(result.Result);
    EXPECT_EQ(result.Files, QStringList{folders_.data + "/2024"});
    EXPECT_TRUE(result.Recursive);
    // What is remembered is the folder that contains the chosen one, so the next dialog shows the
    // chosen folder among its neighbours.
    EXPECT_EQ(ini.LastDirectory(), folders_.data + "/");

    // Opening files: no Recursive box, and the result says not recursive.
    whenDialogShown([this](QFileDialog* dialog) {
        EXPECT_FALSE(dialog->findChild<QCheckBox*>("Recursive")->isVisible());
        dialog->reject();
    });
    // Cancelling leaves the remembered folder as the first dialog set it.
    const TDialogueMultiResult cancelled = dialogues.executeDataMKestraLoad(false);
    EXPECT_FALSE(cancelled.Result);
    EXPECT_FALSE(cancelled.Recursive);
    EXPECT_EQ(ini.LastDirectory(), folders_.data + "/");
}

TEST_F(QueltDialoguesTest, SaveProposesANameAndCompletesTheExtension)
{
    TConfigManager ini("", folders_);
    // Decides where the save dialog opens, as the full path of the proposed name shows.
    ini.setLastDirectory(path("work"));
    TfrmQueltDialgues dialogues(ini);
    TTOVR_FileContent data;
    data.ModuleConfiguration = std::make_shared<TTOVR_Configuration>(logger("DIN 1"));
    data.Error = 17;
    whenDialogShown([this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(),
                  "Save: mkb - TOVR data files, mKestra_V4 Version: " + ProgramVersionText());
        EXPECT_EQ(dialog->selectedFiles(),
                  QStringList{path("work/Logger_7-40000--error-17--20240115T000000")});
        // A name without extension in another folder: the result must gain .mkb, and that folder
        // becomes the remembered one.
        dialog->selectFile(path("data/2024/readout"));
        static_cast<QDialog*>(dialog)->accept();
    });
    const TDialogueResult saved = dialogues.executeDataMKestraSave(data);
    EXPECT_TRUE(saved.Result);
    EXPECT_EQ(saved.FileName, path("data/2024/readout.mkb"));
    EXPECT_EQ(ini.LastDirectory(), path("data/2024"));

    // The next dialog starts in the folder just remembered.
    whenDialogShown([this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), path("data/2024"));
        EXPECT_EQ(dialog->selectedFiles(),
                  QStringList{path("data/2024/Probe_1-values-20240115T000000")});
        dialog->reject();
    });
    const TDialogueResult cancelled = dialogues.executeCsvSave("Probe 1");
    EXPECT_FALSE(cancelled.Result);
    EXPECT_EQ(ini.LastDirectory(), path("data/2024"));
}

TEST_F(QueltDialoguesTest, WorkspaceSettingOpensTheWorkspace)
{
    TConfigManager ini("", folders_);
    ini.setWorkDirectory(path("work"));
    // Stored before the dialogues object is created; the dialog then opens in the work directory
    // with the workspace entry selected.
    ini.WriteSelectedDirectory(20);
    TfrmQueltDialgues dialogues(ini);
    whenDialogShown([this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), path("work"));
        auto* saved = dialog->findChild<QComboBox*>("SavedDirectories");
        EXPECT_EQ(saved->currentData().toInt(), TDialogCheck::kItemWorkspace);
        EXPECT_FALSE(dialog->findChild<QPushButton*>("SetWorkspace")->isVisible());
        // The user picks "Last Used": the dialog moves there.
        Q_EMIT saved->activated(saved->findData(TDialogCheck::kItemLastUsed));
        EXPECT_EQ(dialog->directory().absolutePath(), folders_.data);
        dialog->reject();
    });
    dialogues.executeDataMKestraLoad(false);
    // The choice in the box is kept although the dialog was rejected.
    EXPECT_EQ(dialogues.DataLoadDialog().LastSelected(), TDialogCheck::kItemLastUsed);
}

TEST_F(QueltDialoguesTest, SetWorkspaceTakesTheShownFolder)
{
    TDialogCheck dialog(false, "TOVR data files", "mkb");
    dialog.setDirectory(path("work"));
    whenDialogShown([](QFileDialog* shown) {
        auto* button = shown->findChild<QPushButton*>("SetWorkspace");
        ASSERT_TRUE(button->isVisible());
        // Takes effect at once: the workspace stays set even though the dialog is rejected next
        // and Execute() returns false.
        button->click();
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Workspace(), path("work"));
    EXPECT_EQ(dialog.findChild<QLabel*>("TextLine")->text(),
              "Set workpspace to \"" + path("work") + "\"");
}

TEST_F(QueltDialoguesTest, ComponentTemplatesLiveInTheTemplateFolder)
{
    TConfigManager ini("", folders_);
    TfrmQueltDialgues dialogues(ini);
    const TTOVR_Configuration din = logger("DIN 1");
    // Created out of order and with one file of another kind, so that both the sorting and the
    // filtering of GetTemplateFiles show in the result.
    for (const char* name : {"b.DIN.tovrcc", "a.DIN.tovrcc", "c.AIN.tovrcc"}) {
        QFile file(folders_.templates + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder whose name fits the pattern, which must not be listed as a template.
    ASSERT_TRUE(QDir().mkpath(folders_.templates + "/d.DIN.tovrcc"));
    EXPECT_EQ(dialogues.GetTemplateFiles(3, din), QStringList({"a.DIN.tovrcc", "b.DIN.tovrcc"}));
    EXPECT_EQ(dialogues.getExtension(3, din), "DIN.tovrcc");

    whenDialogShown([this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), folders_.templates);
        EXPECT_EQ(dialog->selectedNameFilter(), "Componenten Configuration [DIN] (*.DIN.tovrcc)");
        // value(0) yields an empty string for an empty list, so a missing proposal fails the
        // comparison and does not crash the test.
        EXPECT_EQ(dialog->selectedFiles().value(0), folders_.templates + "/Logger_7-DIN_1-Input-" +
                                                        SanitizeProposal(DeviceGenerationName(1)));
        dialog->selectFile(folders_.templates + "/mine");
        static_cast<QDialog*>(dialog)->accept();
    });
    // The typed "mine" is completed with the component's own extension, DIN.tovrcc.
    const TDialogueResult saved = dialogues.executeComponentSave(3, din, "Input");
    EXPECT_EQ(saved.FileName, folders_.templates + "/mine.DIN.tovrcc");
    EXPECT_EQ(ini.LastDirectory(), folders_.data) << "the template folder is not remembered";

    // A file chosen to open is the file as named, whichever file type the user chose.
    whenDialogShown([this](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters().first());
        dialog->selectFile(folders_.templates + "/c.AIN.tovrcc");
        static_cast<QDialog*>(dialog)->accept();
    });
    // No extension is added on loading: c.AIN.tovrcc does not end in DIN.tovrcc and still comes
    // back unchanged.
    const TDialogueResult loaded = dialogues.executeComponentLoad(3, din, "Input");
    EXPECT_TRUE(loaded.Result);
    EXPECT_EQ(loaded.FileName, folders_.templates + "/c.AIN.tovrcc");
}

TEST_F(QueltDialoguesTest, MovesFilesToTheTrash)
{
    // Has to stay alive across the move and the check, as the trashed files are listed through it.
    const TemporaryTrash trash(path("trash"));
    TConfigManager ini("", folders_);
    const TfrmQueltDialgues dialogues(ini);
    const QString file = path("data/old.mkb");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Closed first, because some platforms refuse to move a file that is still open.
    f.close();
    EXPECT_TRUE(dialogues.MoveFileToRecycleBin(file));
    EXPECT_FALSE(QFile::exists(file));
    // In the trash, not in a folder of the working folder.
    EXPECT_EQ(trash.trashed(), QStringList({"old.mkb"}));
    // The file is gone by now, so a second move must report failure.
    EXPECT_FALSE(dialogues.MoveFileToRecycleBin(file));
}
