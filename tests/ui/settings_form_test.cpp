/*
 * Drives the settings window as a user would and checks what it shows, when OK is enabled and what
 * reaches the INI file. The fixture gives each test its own folders, a catalogue with two cultures
 * and a hook that records paths instead of opening them. A typical test fills the INI with
 * writeIni(), builds the form, calls prepare() and then works on the controls. prepare() loads the
 * controls from the INI, so it is called again for every further opening of the same form.
 */
#include "core/i18n/dm_localizer.h"
#include "core/platform/shell_open.h"
#include "core/settings/user_ini.h"
#include "core/text/float_text.h"
#include "core/text/ini_file.h"
#include "evaluation/vreg08_configuration.h"
#include "tests/support/scripted_dialog_service.h"
#include "ui/logic/locale_list.h"
#include "ui/regional_format_combo_box.h"
#include "ui/settings_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The paths are set in SetUp(), after ini_ has been constructed with this object; until then the
// getters give empty strings.
struct TempFolders : ConfigFolders
{
    QString config, data;
    QString GetConfigPath() const override { return config; }
    QString GetDataPath() const override { return data; }
    QString GetTemplatePath() const override { return QString(); }
};

class SettingsFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Pins the locale so that the expected texts and separators, such as "German (Germany)"
        // and the decimal comma, do not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(dir_.isValid());
        folders_.config = dir_.filePath(QStringLiteral("conf"));
        folders_.data = dir_.filePath(QStringLiteral("data"));
        workspace_ = dir_.filePath(QStringLiteral("work"));
        other_ = dir_.filePath(QStringLiteral("other"));
        for (const QString& path : {folders_.config, folders_.data, workspace_, other_})
            ASSERT_TRUE(QDir().mkpath(path));
        // The catalogue seed of the fuzz target: cultures en-US and de-DE.
        const QString catalogue =
            QStringLiteral(MKESTRA_BUILD_SOURCE_DIR "/fuzz/seeds/catalogue/two_cultures.i18n");
        ASSERT_EQ(localizer_.SetCatalogueFile(catalogue), QString());
        // Replaces the process-wide hook and keeps the former one for TearDown(). Returning true
        // reports the path as opened, though it is only noted in opened_.
        previousOpen_ = installShellOpen([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    void TearDown() override
    {
        // The installed hook captures this fixture and the number formats are global, so both must
        // be put back before the fixture goes away and the next test begins.
        installShellOpen(previousOpen_);
        InstallRegulatorNumberFormat(nullptr);
        SetRegionalFormatSettings(DefaultFormatSettings());
    }

    // `selected` is the number stored in the INI, not the index in the combo box: 20 shows as
    // index 1, 30 as index 0, and picking index 0 stores 10.
    void writeIni(const QString& work, int selected, const QString& culture)
    {
        ini_.setWorkDirectory(work);
        ini_.WriteSelectedDirectory(selected);
        ini_.setCulture(culture);
    }

    QTemporaryDir dir_;
    TempFolders folders_;
    QString workspace_, other_;
    // Members are initialised in the order of their declaration, so dir_ and folders_, which this
    // initialiser uses, must stay above it.
    TConfigManager ini_{dir_.filePath(QStringLiteral("conf/mKestra_V4.ini")), folders_};
    TDMLocalizer localizer_;
    // Not handed to the form, yet it receives the folder question that the form asks.
    ScriptedDialogService dialogs_;
    ShellOpenHook previousOpen_;
    QStringList opened_;
};

} // namespace

TEST_F(SettingsFormTest, CreationListsTheLocalesAndLeavesTheRegionalFormatToTheStartUp)
{
    TmKestraSettingsForm form(ini_, localizer_);
    EXPECT_TRUE(form.cbbRegSelected->isHidden());
    EXPECT_EQ(form.cbbRegSelected->itemText(0), QStringLiteral("System Default: German (Germany)"));
    // The first entry is German, but the format in force still has a point. Had the constructor
    // applied the entry, 1.5 would come out with a comma.
    EXPECT_EQ(RegionalFormatSettings().DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(FloatToStrF(1.5, ffGeneral, 3, 0, RegulatorNumberFormat()), QStringLiteral("1.5"));
    // What the start-up installs: the format of that first entry.
    EXPECT_EQ(UserRegionalFormat().DecimalSeparator, QLatin1Char(','));
}

TEST_F(SettingsFormTest, OpeningShowsTheIniAndNothingChanged)
{
    writeIni(workspace_, 20, QStringLiteral("de-DE"));
    TmKestraSettingsForm form(ini_, localizer_);
    form.prepare();
    EXPECT_EQ(form.edtWorkDirectory->text(), workspace_);
    EXPECT_EQ(form.cbbDefaultDirectory->currentIndex(), 1);
    ASSERT_EQ(form.cbbLanguages->count(), 2);
    EXPECT_EQ(form.cbbLanguages->itemText(0), QStringLiteral("[de-DE] German (Germany)"));
    EXPECT_EQ(form.cbbLanguages->currentData().toString(), QStringLiteral("de-DE"));
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.btnOK->toolTip(), QStringLiteral("Nothing has changed"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(", Version: 4.0.34")));
}

TEST_F(SettingsFormTest, StoredThirtyShowsLastUsedAndPickingItStoresTen)
{
    writeIni(workspace_, 30, QStringLiteral("en-US"));
    TmKestraSettingsForm form(ini_, localizer_);
    form.prepare();
    EXPECT_EQ(form.cbbDefaultDirectory->currentIndex(), 0);
    EXPECT_FALSE(form.btnOK->isEnabled());
    // Qt emits activated() only for a user's choice, so the test sends it. The index is 0 already,
    // and setCurrentIndex(0) would signal nothing. Picking the entry that is shown still counts as
    // a change, because the stored 30 becomes 10.
    form.cbbDefaultDirectory->activated(0);
    ASSERT_TRUE(form.btnOK->isEnabled());
    form.btnOK->click();
    // Read through a separate IniFile, so the check sees what is in the file and not a value held
    // by ini_.
    EXPECT_EQ(IniFile(ini_.FileName())
                  .ReadInteger(QStringLiteral("Main"), QStringLiteral("SelectedDirectory"), 0),
              10);
}

TEST_F(SettingsFormTest, MissingFolderBlocksOk)
{
    writeIni(workspace_, 20, QStringLiteral("en-US"));
    TmKestraSettingsForm form(ini_, localizer_);
    form.prepare();
    form.cbbDefaultDirectory->setCurrentIndex(0);
    form.cbbDefaultDirectory->activated(0);
    // Going from the stored 20 to index 0 is a valid change, so OK is enabled here. The missing
    // folder then disables it again: an error outweighs a change.
    EXPECT_TRUE(form.btnOK->isEnabled());
    form.edtWorkDirectory->setText(dir_.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.btnOK->toolTip(), QStringLiteral("There are errors."));
    EXPECT_EQ(form.imgWorkDirectoryError->toolTip(), QStringLiteral("Folder does not exists."));

    // A workspace in the INI that is gone is an error from the start of the next opening.
    QDir(workspace_).removeRecursively();
    form.prepare();
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.imgWorkDirectoryError->toolTip(), QStringLiteral("Folder does not exists."));
}

TEST_F(SettingsFormTest, LanguageAloneIsAChangeAndCancelDropsIt)
{
    writeIni(workspace_, 10, QStringLiteral("en-US"));
    TmKestraSettingsForm form(ini_, localizer_);
    form.prepare();
    // Looked up by its data, so the test does not depend on the order of the languages.
    const int german = form.cbbLanguages->findData(QStringLiteral("de-DE"));
    form.cbbLanguages->setCurrentIndex(german);
    form.cbbLanguages->activated(german);
    EXPECT_TRUE(form.btnOK->isEnabled());
    form.btnCancelClick();
    EXPECT_EQ(ini_.Culture(), QStringLiteral("en-US"));

    // The next opening shows the INI's language again, and OK stores nothing else.
    form.prepare();
    EXPECT_EQ(form.cbbLanguages->currentData().toString(), QStringLiteral("en-US"));
    form.edtWorkDirectory->setText(other_);
    // Only the folder was changed since prepare(), so a culture of de-DE after this click would
    // mean that the cancelled choice had survived in the form.
    form.btnOK->click();
    EXPECT_EQ(ini_.Culture(), QStringLiteral("en-US"));
    EXPECT_EQ(ini_.WorkDirectory(), other_);

    form.prepare();
    form.cbbLanguages->setCurrentIndex(german);
    form.cbbLanguages->activated(german);
    // OK does two things with the language: it writes it to the INI and switches the running
    // localizer.
    form.btnOK->click();
    EXPECT_EQ(ini_.Culture(), QStringLiteral("de-DE"));
    EXPECT_EQ(localizer_.CurrentCulture(), QStringLiteral("de-DE"));
}

TEST_F(SettingsFormTest, UnknownCultureLeavesTheLanguageUnselectedAndUnchanged)
{
    writeIni(workspace_, 10, QStringLiteral("xx-XX"));
    TmKestraSettingsForm form(ini_, localizer_);
    form.prepare();
    // The catalogue knows only en-US and de-DE, so no entry matches. The OK below, enabled by the
    // folder change, must not replace the stored "xx-XX" with an empty culture.
    EXPECT_EQ(form.cbbLanguages->currentIndex(), -1);
    form.edtWorkDirectory->setText(other_);
    form.btnOK->click();
    EXPECT_EQ(ini_.Culture(), QStringLiteral("xx-XX"));
}

TEST_F(SettingsFormTest, FolderPickerAndOpenGoThroughThePlatform)
{
    writeIni(workspace_, 10, QStringLiteral("en-US"));
    TmKestraSettingsForm form(ini_, localizer_);
    form.prepare();
    // Queued before the click, because the picker is answered while the click is being handled.
    dialogs_.queueFolder(other_);
    form.btnSelectWorkDirectory->click();
    ASSERT_EQ(dialogs_.folderRequests().size(), 1u);
    EXPECT_EQ(dialogs_.folderRequests()[0].startFolder, workspace_);
    EXPECT_EQ(form.edtWorkDirectory->text(), other_);
    EXPECT_TRUE(form.btnOK->isEnabled());

    form.btnGotoWorkDirectory->click();
    EXPECT_EQ(opened_, QStringList{other_});

    // Cancelled picker: nothing changes; a missing folder is neither a start nor opened.
    form.edtWorkDirectory->setText(dir_.filePath(QStringLiteral("missing")));
    // The one queued folder is used up, so this request counts as cancelled.
    form.btnSelectWorkDirectory->click();
    EXPECT_EQ(dialogs_.folderRequests().back().startFolder, QString());
    EXPECT_EQ(form.edtWorkDirectory->text(), dir_.filePath(QStringLiteral("missing")));
    form.btnGotoWorkDirectory->click();
    EXPECT_EQ(opened_.size(), 1);
}
