/*
 * Drives TAppConfig through whole program starts inside a sandbox. Constructing the object does
 * the work: it looks for a store, reports a failed load in a dialog and calls the installed wizard
 * hook, whose answer decides between a new store and settings for the session only. Tests
 * therefore prepare files, variables, dialog answers and a WizardAnswer first, construct the
 * config, then look at files, messages and folder getters. A second config in the same sandbox
 * plays the next start.
 */
#include "core/platform/registry.h"
#include "core/settings/app_config.h"
#include "core/settings/config_error_window.h"
#include "core/settings/config_wizard.h"
#include "core/text/file_paths.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QDir>
#include <QProcess>
#include <algorithm>
#include <functional>

namespace {

// The exact bytes of a freshly written store, with order and CR LF included. Other tests derive
// their variants from it by replacing text, so a changed line here can turn such a replacement
// into one that finds nothing.
const QByteArray kNormalStore = "[Directories]\r\n"
                                "BaseDirectorySource=APPDATA\r\n"
                                "BaseDirectory=QUELT\r\n"
                                "ConfigDirectory=conf\r\n"
                                "DataDirectory=data\r\n"
                                "TemplateDirectory=data/template\r\n"
                                "DefaultsDirectory=conf/defaults\r\n"
                                "ExportDirectory=data/export\r\n"
                                "DirectoryAutoUpdate=1\r\n"
                                "DirectoryHistory=10\r\n";

// In the order in which the sandbox's tree() lists the folders, parents before their children.
const QStringList kStandardTree = {"QUELT",      "QUELT/conf",        "QUELT/conf/defaults",
                                   "QUELT/data", "QUELT/data/export", "QUELT/data/template"};

// Answers the first-run wizard for the tests and counts how often it was asked.
class WizardAnswer
{
public:
    // Installing the hook returns the one before it, which is kept for the destructor. The hook
    // holds `this`, so the object has to stay where it is and must outlive each TAppConfig
    // construction meant to use it.
    explicit WizardAnswer(std::function<void(TAppConfig&)> answer)
        : previous_(installConfigWizard([this, answer](TAppConfig& config) {
              ++shown;
              answer(config);
          }))
    {
    }
    ~WizardAnswer() { installConfigWizard(previous_); }
    // A copy would put the previous hook back a second time, and the installed hook would still
    // count in the first object.
    WizardAnswer(const WizardAnswer&) = delete;
    WizardAnswer& operator=(const WizardAnswer&) = delete;

    // Declared before `previous_`, so it is already 0 when the hook that increments it is
    // installed.
    int shown = 0;

private:
    TConfigWizardHook previous_;
};

void normalSetUp(TAppConfig& config)
{
    FinishConfigWizard(config, cftAuto);
}

class AppConfigTest : public SettingsSandbox
{
protected:
    // Joins the six folders, relative to the sandbox, into one string, so that a failure shows
    // them all. The getters do more than read: one can throw when its folder cannot be created.
    QString folderNames(const TAppConfig& config) const
    {
        const QDir base(dir_.path());
        return QStringList({base.relativeFilePath(config.BaseDirectory()),
                            base.relativeFilePath(config.ConfigDirectory()),
                            base.relativeFilePath(config.DataDirectory()),
                            base.relativeFilePath(config.TemplateDirectory()),
                            base.relativeFilePath(config.DefaultsDirectory()),
                            base.relativeFilePath(config.ExportDirectory())})
            .join(' ');
    }
};

} // namespace

TEST_F(AppConfigTest, NormalSetUpWritesTheStoreAndCreatesTheFolders)
{
    // There is no store yet, so the constructor below goes straight to the wizard, without an
    // error dialog.
    WizardAnswer wizard(normalSetUp);
    TAppConfig config;
    EXPECT_EQ(wizard.shown, 1);
    EXPECT_EQ(config.ConfigLocManager().Location(), cloLocalAppData);
    EXPECT_EQ(config.ConfigLocManager().LocationType(), cltIniFile);
    EXPECT_EQ(readFile(localStore()), kNormalStore);
    EXPECT_EQ(tree("appdata"), kStandardTree);
    EXPECT_EQ(folderNames(config), "appdata/QUELT appdata/QUELT/conf appdata/QUELT/data "
                                   "appdata/QUELT/data/template appdata/QUELT/conf/defaults "
                                   "appdata/QUELT/data/export");
    EXPECT_EQ(config.DirectoryAutoUpdate(), 1);
    EXPECT_EQ(config.DirectoryHistory(), 10);
    EXPECT_TRUE(restarts_.isEmpty());
    EXPECT_TRUE(dialogs_.messages().empty());

    // The next start loads the store without the wizard.
    TAppConfig again;
    // The count is still 1: the second config found the store that the first one wrote.
    EXPECT_EQ(wizard.shown, 1);
    EXPECT_EQ(folderNames(again), folderNames(config));
    EXPECT_EQ(again.ConfigLocManager().Location(), cloLocalAppData);
}

TEST_F(AppConfigTest, PortableSetUpKeepsEverythingBesideTheProgram)
{
    WizardAnswer wizard([](TAppConfig& config) { FinishConfigWizard(config, cftPortable); });
    TAppConfig config;
    EXPECT_EQ(config.ConfigLocManager().Location(), cloAppDir);
    // A source of "-" means the program's own folder instead of a variable. The "=" in the pattern
    // ties the replacement to the value.
    QByteArray expected = kNormalStore;
    expected.replace("=APPDATA", "=-");
    EXPECT_EQ(readFile(appDirStore()), expected);
    // The filter leaves whatever else lies in the program's folder out of the comparison.
    EXPECT_EQ(tree("opt").filter("QUELT"), kStandardTree);
    EXPECT_EQ(config.BaseDirectorySource(), path("opt"));
    EXPECT_TRUE(tree("local").isEmpty());
}

TEST_F(AppConfigTest, AStoreWithoutAValueShowsTheErrorThenTheWizardRepairsIt)
{
    QByteArray broken = kNormalStore;
    // With just this line gone the section still opens, so the error has to name the value and not
    // the section.
    broken.replace("DataDirectory=data\r\n", "");
    writeFile(localStore(), broken);
    WizardAnswer wizard(normalSetUp);
    TAppConfig config;

    // The assertion also guards the index below: without a message, the test ends here.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const MessageRequest& error = dialogs_.messages()[0];
    EXPECT_EQ(error.caption, kConfigErrorCaption);
    EXPECT_EQ(error.text, kConfigErrorText);
    EXPECT_EQ(error.details,
              QString::fromUtf8("Es ist ein Fehler beim Laden der Einstellungen aufgetreten!\r\n"
                                "\r\nIn der Konfigurationsdatei konnte in der Sektion\r\n\r\n"
                                "Directories\r\n\r\nder Wert\r\n\r\nDataDirectory\r\n\r\n"
                                "nicht gefunden werden!"));
    EXPECT_EQ(wizard.shown, 1);
    // The store at the same place is complete again (the repaired value comes last).
    QList<QByteArray> lines = readFile(localStore()).split('\n');
    QList<QByteArray> expected = kNormalStore.split('\n');
    // Sorting takes the order out of the comparison, but a lost, doubled or changed line still
    // shows.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST_F(AppConfigTest, AMissingSectionNamesTheSection)
{
    writeFile(localStore(), "[Other]\r\nx=1\r\n");
    // The dialog alone is of interest here, so the wizard is cancelled at once. The wizard's own
    // functions have the signature of an answer and can be passed directly.
    WizardAnswer wizard(CancelConfigWizard);
    TAppConfig config;
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].details,
              QString::fromUtf8("Es ist ein Fehler beim Laden der Einstellungen aufgetreten!\r\n"
                                "\r\nIn der Konfigurationsdatei konnte die Sektion\r\n\r\n"
                                "Directories\r\n\r\nnicht geöffnet werden!"));
}

TEST_F(AppConfigTest, CancellingOnAFirstRunWritesNothingAndFindsABaseFolder)
{
    struct Case
    {
        QStringList unset; // base variables taken away
        bool withMkestraBase;
        QString base; // relative to the sandbox
    };
    // The rows walk down the order of fallbacks: MKESTRABASE wins while it is set, then APPDATA,
    // then HOME, and with none of them the program's folder. The third row, for example, lacks
    // MKESTRABASE and APPDATA and so ends in home/QUELT.
    const Case cases[] = {
        {{}, true, "base/QUELT"},
        {{}, false, "appdata/QUELT"},
        {{"APPDATA"}, false, "home/QUELT"},
        {{"APPDATA", "HOME"}, false, "opt/QUELT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        for (const QString& name : c.unset)
            env_.unsetVariable(name);
        if (c.withMkestraBase) {
            QDir().mkpath(path("base"));
            env_.setVariable("MKESTRABASE", path("base"));
        } else {
            env_.unsetVariable("MKESTRABASE");
        }
        TAppConfig config; // no wizard installed: standard settings for the session
        EXPECT_EQ(config.ConfigLocManager().Location(), cloSession);
        EXPECT_EQ(config.BaseDirectory(), path(c.base));
        // A session without a store still gets its folders; the two checks after this one show
        // that no store was written.
        EXPECT_TRUE(DirectoryExists(path(c.base + "/data/template")));
        EXPECT_TRUE(tree("local").isEmpty());
        EXPECT_FALSE(FileExists(appDirStore()));
        // The rows share one environment and each unsets only its own names, so both variables are
        // put back for the next row.
        env_.setVariable("APPDATA", path("appdata"));
        env_.setVariable("HOME", path("home"));
    }
}

TEST_F(AppConfigTest, ABaseVariableThatIsNotSetNeverMeansTheWorkingFolder)
{
    QByteArray store = kNormalStore;
    // The store stays complete and readable; only the variable it names does not exist. That is no
    // load error, so no dialog may appear.
    store.replace("=APPDATA", "=NO_SUCH_VARIABLE");
    writeFile(localStore(), store);
    TAppConfig config;
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(config.BaseDirectorySource(), path("appdata"));
    EXPECT_EQ(config.DataDirectory(), path("appdata/QUELT/data"));
    // A variable holding a relative folder does not count either.
    env_.setVariable("NO_SUCH_VARIABLE", "relative");
    env_.setVariable("MKESTRABASE", "also-relative");
    EXPECT_EQ(config.BaseDirectorySource(), path("appdata"));
    // The same object is asked again after each change, so the source is worked out from the
    // environment at the call and not kept from construction. With APPDATA and HOME gone and
    // MKESTRABASE relative, the program's folder is left.
    env_.unsetVariable("APPDATA");
    env_.unsetVariable("HOME");
    EXPECT_EQ(config.BaseDirectorySource(), path("opt"));
    EXPECT_FALSE(QDir(QDir::currentPath()).exists("QUELT"));
}

TEST_F(AppConfigTest, FolderNamesJoinTheBaseFolderAndAbsoluteNamesWin)
{
    WizardAnswer wizard(normalSetUp);
    TAppConfig config;
    // An absolute folder name replaces the base folder instead of being joined to it.
    config.SetTemplateDirectory(path("elsewhere/templates"));
    EXPECT_EQ(config.TemplateDirectory(), path("elsewhere/templates"));
    EXPECT_TRUE(DirectoryExists(path("elsewhere/templates")));
    // An empty name joins to nothing, so the result is the base folder itself.
    config.SetExportDirectory("");
    EXPECT_EQ(config.ExportDirectory(), path("appdata/QUELT"));
    config.SetBaseDirectory(path("absolute-base"));
    EXPECT_EQ(config.ConfigDirectory(), path("absolute-base/conf"));
    // Traced through: "-" gives the program's folder opt, the base adds Q, and the stored name
    // data makes opt/Q/data.
    config.SetBaseDirectorySource("-");
    config.SetBaseDirectory("Q");
    EXPECT_EQ(config.DataDirectory(), path("opt/Q/data"));
}

TEST_F(AppConfigTest, AFolderThatCannotBeCreatedIsReported)
{
    WizardAnswer wizard(normalSetUp);
    TAppConfig config;
    // A plain file under this name stops a folder from being made both at the name and below it.
    writeFile(path("appdata/QUELT/blocked"), "a file where a folder should be");
    // The setter only takes the name. The folder is created, and the error raised, when the getter
    // is called.
    config.SetDataDirectory("blocked");
    EXPECT_THROW(config.DataDirectory(), EDirectoryError);
    config.SetConfigDirectory("blocked/conf");
    EXPECT_THROW(config.ConfigDirectory(), EDirectoryError);
    // One blocked folder does not affect the others.
    EXPECT_EQ(config.DefaultsDirectory(), path("appdata/QUELT/conf/defaults"));
}

TEST_F(AppConfigTest, AStandardFolderThatCannotBeCreatedKeepsTheWizardOpen)
{
    // This blocks the base folder itself, so every standard folder below it fails, whichever way
    // the wizard is left.
    writeFile(path("appdata/QUELT"), "a file where the base folder should be");
    bool threw = false;
    WizardAnswer wizard([&threw](TAppConfig& config) {
        try {
            FinishConfigWizard(config, cftAuto);
        } catch (const EDirectoryError&) {
            // Set before the cancel, because CancelConfigWizard throws here as well; that second
            // exception leaves the hook and then the constructor.
            threw = true;
            CancelConfigWizard(config);
        }
    });
    EXPECT_THROW(TAppConfig(), EDirectoryError); // the cancel's standard folders fail too
    EXPECT_TRUE(threw);
    EXPECT_FALSE(FileExists(localStore()));
}

TEST_F(AppConfigTest, CombinePathFollowsThePlatformJoin)
{
    struct Case
    {
        QString first, second, joined;
    };
    // An absolute second part wins over the first, an empty part adds no slash, and a slash at the
    // end of the first part is not doubled.
    const Case cases[] = {
        {"", "b", "b"},     {"a", "", "a"},       {"a", "b", "a/b"},
        {"a/", "b", "a/b"}, {"/x/a", "/y", "/y"}, {"/x", "b/c", "/x/b/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinePath(c.first, c.second), c.joined) << c.first.toStdString();
    // A zero character cannot be part of a path, so it is refused instead of cutting the name
    // short.
    EXPECT_THROW(CombinePath("a", QString("b") + QChar(0)), std::invalid_argument);
}

TEST_F(AppConfigTest, TheNamesMakeUpTheStorePaths)
{
    TAppConfig config;
    const TConfigNames names = config.GetConfigNames();
    EXPECT_EQ(names.Company, "QUELT");
    EXPECT_EQ(names.Product, "mKestra_V4");
    EXPECT_EQ(names.ConfigName, "4.0.34");
    EXPECT_EQ(config.GetConfigFileBaseName(), "ApplicationConfig");
    // The product name comes from the program's file name without its extension, so the added .bin
    // must not change it.
    env_.setProgramPath(path("opt/bin/mKestra_V4.bin"));
    EXPECT_EQ(config.GetConfigNames().Product, "mKestra_V4");
}

TEST_F(AppConfigTest, ARegistryStoreLoadsWithTypedValues)
{
    WizardAnswer wizard(normalSetUp);
    {
        TAppConfig config;
        // Moves the store. The registry location decides the real kind whatever type is passed:
        // cltIniFile goes in, yet the internal type is icltRegistry, and the INI file is gone
        // afterwards.
        ASSERT_TRUE(config.ConfigLocManager().SetConfigLocation(cloRegistryCurUser, cltIniFile));
        EXPECT_EQ(config.ConfigLocManager().InternalLocationType(), icltRegistry);
        EXPECT_FALSE(FileExists(localStore()));
    }
    Registry registry(RegistryRoot::CurrentUser, true);
    // The key is made up of company, product, configuration name and then the section.
    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QUELT\\mKestra_V4\\4.0.34\\Directories"));
    // The number is stored as a registry integer, not as text, or this read would fail.
    EXPECT_EQ(registry.ReadInteger("DirectoryHistory"), 10);
    EXPECT_EQ(registry.ReadString("TemplateDirectory"), "data/template");

    // The first config has been destroyed by now, so this start depends on the registry alone and
    // finds its store there without the wizard.
    TAppConfig again;
    EXPECT_EQ(wizard.shown, 1);
    EXPECT_EQ(again.ConfigLocManager().Location(), cloRegistryCurUser);
    EXPECT_EQ(again.DataDirectory(), path("appdata/QUELT/data"));
}

TEST_F(AppConfigTest, CancellingAfterAFailedLoadKeepsTheUsersFileInTheTrash)
{
    // The section is there but most values are missing, so the load fails although the file
    // belongs to the user and has content.
    writeFile(localStore(), "[Directories]\r\nBaseDirectory=mine\r\n");
    // Answers are used in the order in which the dialogs appear, so the error window's has to be
    // queued first.
    dialogs_.queueAnswer(MessageButton::Cancel); // the error window
    dialogs_.queueAnswer(MessageButton::Yes);    // the wizard's close question
    WizardAnswer wizard([](TAppConfig& config) { ConfirmCancelConfigWizard(config); });
    TAppConfig config;
    EXPECT_EQ(wizard.shown, 1);
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[1].caption, kConfigWizardCancelCaption);
    EXPECT_EQ(dialogs_.messages()[1].text, kConfigWizardCancelText);
    EXPECT_EQ(config.ConfigLocManager().Location(), cloSession);
    EXPECT_FALSE(FileExists(localStore()));
    // The user's file is moved, not deleted: it keeps its name, and the next check finds its bytes
    // unchanged.
    EXPECT_EQ(tree("trash/Trash/files"), QStringList({"ApplicationConfig4.0.34.ini"}));
    EXPECT_EQ(readFile(path("trash/Trash/files/ApplicationConfig4.0.34.ini")),
              "[Directories]\r\nBaseDirectory=mine\r\n");
    // The standard settings hold for this session.
    EXPECT_EQ(config.DataDirectory(), path("appdata/QUELT/data"));
    EXPECT_TRUE(restarts_.isEmpty());
}

TEST_F(AppConfigTest, AFailedStoreInTheProgramFileStaysWhenTheSetUpIsCancelled)
{
    {
        // Puts an incomplete store into the program file itself; the scope ends the stream before
        // the file is read back.
        TZqExeDataStream payload(programPath(), kExeDataSignature);
        payload.Write(QByteArray("[Directories]\r\nBaseDirectory=x\r\n"));
    }
    // Taken after the payload was added, so the comparison below covers program and payload
    // together. Unlike a separate store file, this one cannot go to the trash when the set-up is
    // cancelled.
    const QByteArray program = readFile(programPath());
    WizardAnswer wizard(CancelConfigWizard);
    TAppConfig config;
    EXPECT_EQ(wizard.shown, 1);
    EXPECT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(readFile(programPath()), program);
    EXPECT_TRUE(restarts_.isEmpty());
    EXPECT_EQ(config.ConfigLocManager().Location(), cloSession);
}

TEST_F(AppConfigTest, AStrayStreamStoreCountsAsAFailedLoad)
{
    // The path has the normal store's parts, company, product, base name and configuration name,
    // but ends in .data.
    const QString stray = path("local/QUELT/mKestra_V4/ApplicationConfig4.0.34.data");
    writeFile(stray, "binary settings");
    WizardAnswer wizard(normalSetUp);
    TAppConfig config;
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    // The details are checked for one word only, enough to tell this failure from a missing
    // section or value.
    EXPECT_TRUE(dialogs_.messages()[0].details.contains("Format"));
    EXPECT_EQ(wizard.shown, 1);
    EXPECT_EQ(readFile(localStore()), kNormalStore);
    // The wizard's new INI store takes over and the stray file goes to the trash; left in place,
    // it could be found again at the next start.
    EXPECT_FALSE(FileExists(stray));
    EXPECT_EQ(tree("trash/Trash/files"), QStringList({"ApplicationConfig4.0.34.data"}));
}

TEST_F(AppConfigTest, AnOutsideReaderReadsTheStoreAsAnINIFile)
{
    WizardAnswer wizard(normalSetUp);
    TAppConfig config;
    // The settings keep the parser from changing what it reads: optionxform = str preserves the
    // case of the keys, which would otherwise become lower case, and interpolation=None leaves
    // percent signs alone. The script prints one key|value line per entry, in file order.
    const QString script = QStringLiteral(R"(
import configparser, sys
ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
with open(sys.argv[1], encoding='cp1252', newline='') as f:
    ini.read_file(f)
for key, value in ini['Directories'].items():
    print(key + '|' + value)
)");
    QProcess python;
    // With -c, the argument after the script arrives as sys.argv[1], here the path of the store.
    python.start("python3", {"-c", script, localStore()});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              "BaseDirectorySource|APPDATA\nBaseDirectory|QUELT\nConfigDirectory|conf\n"
              "DataDirectory|data\nTemplateDirectory|data/template\n"
              "DefaultsDirectory|conf/defaults\nExportDirectory|data/export\n"
              "DirectoryAutoUpdate|1\nDirectoryHistory|10\n");
}
