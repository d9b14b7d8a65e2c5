/*
 * Checks where a settings object finds its store, how a store moves between locations and what
 * deleting leaves behind. Stores must lie in the sandbox before a OneValueConfig is built, because
 * its constructor locates and loads at once. Its single value then travels through the location
 * manager, and the tests compare it with the files, the registry and the program file. Rewriting
 * the program file shows as an entry in restarts_.
 */
#include "core/platform/registry.h"
#include "core/settings/app_config_manager.h"
#include "core/settings/config_error_window.h"
#include "core/text/file_paths.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QDir>
#include <functional>

namespace {

// A settings object with one value, so that the tests see where it goes and where it comes from.
class OneValueConfig : public TAppConfigManager
{
public:
    // When this body runs, virtual calls reach the overrides below and value already holds its
    // initialiser. A store that is found can therefore replace "written"; without one, "written"
    // stays.
    OneValueConfig() { Locate(); }

    // The names form the path of the store: the folders QUELT and mKestra_V4, then the version,
    // which ends the file name or is a key of its own in the registry. store() and registryStore()
    // spell the same names out, so a change here must be made there too.
    TConfigNames GetConfigNames() const override
    {
        return {QStringLiteral("QUELT"), QStringLiteral("mKestra_V4"), QStringLiteral("4.0.34")};
    }

    QString value = QStringLiteral("written");
    // Counts the calls, so that a test can tell exactly one from none or several.
    int noSettingsFound = 0;

protected:
    // INI file and registry share save() and load(), because the access manager takes the same
    // section and value calls for both. A stream has no sections; its whole content is the UTF-8
    // text of value.
    void SaveToIni() override { save(); }
    QByteArray SaveToStream() override { return value.toUtf8(); }
    void SaveToRegistry() override { save(); }
    void LoadFromIni() override { load(); }
    void LoadFromStream(const QByteArray& AData) override { value = QString::fromUtf8(AData); }
    void LoadFromRegistry() override { load(); }
    void NoSettingsFound(bool) override { ++noSettingsFound; }
    // Differs from "written", so that a run without a store shows whether defaults were applied.
    // The table below expects "written" there: locating alone must not call this.
    void ApplyStandardSettings() override { value = QStringLiteral("standard"); }

private:
    void save()
    {
        // The section has to be chosen before the value is written. It becomes [Directories] in an
        // INI file and the subkey Directories in the registry.
        AccessManager().InitWriteLocation("Directories", "section %s");
        AccessManager().WriteString("Value", value);
    }
    void load()
    {
        AccessManager().InitReadLocation("Directories", "section %s");
        value = AccessManager().ReadString("Value", "value %s %s");
    }
};

class ConfigLocationTest : public SettingsSandbox
{
public:
    // For example, store("local", ".ini") is local/QUELT/mKestra_V4/ApplicationConfig4.0.34.ini in
    // the sandbox. Stores beside the program lie directly in its folder and are not covered here.
    QString store(const QString& folder, const char* extension) const
    {
        return path(folder + "/QUELT/mKestra_V4/ApplicationConfig4.0.34" + extension);
    }
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void registryStore(RegistryRoot root, const QString& version = "4.0.34")
    {
        Registry registry(root);
        ASSERT_TRUE(
            registry.OpenKey("\\Software\\QUELT\\mKestra_V4\\" + version + "\\Directories", true));
        registry.WriteString("Value", "from the registry");
    }
    // A stream opened by path is completed when it goes out of scope, so payload and trailer are
    // in the file on return. Unlike a stream on the running program, it asks for no restart.
    void payload(const QByteArray& bytes)
    {
        TZqExeDataStream stream(programPath(), kExeDataSignature);
        stream.Write(bytes);
    }
};

} // namespace

// The search order is program folder, program file, local, roaming and all users' folders, then
// the registry of the current user and of the local machine. File stores competing in one case
// hold different texts, so value tells which was read; the registry stores share one text, and
// there the location decides.
TEST_F(ConfigLocationTest, TheLowestLocationWithAStoreIsChosen)
{
    const QString iniAt = QStringLiteral("[Directories]\r\nValue=%1\r\n");
    struct Case
    {
        const char* name;
        std::function<void(ConfigLocationTest&)> place;
        TConfigLocation location;
        TInternalConfigLocationType kind;
        QString value;
    };
    const Case cases[] = {
        {"nothing", [](ConfigLocationTest&) {}, cloNone, icltNone, "written"},
        {"stream and INI beside the program",
         [&](ConfigLocationTest& t) {
             // Both kinds lie in the same folder, and the expected value shows that the stream
             // goes before the INI file.
             writeFile(t.appDirStore(), iniAt.arg("ini").toUtf8());
             writeFile(t.path("opt/bin/ApplicationConfig4.0.34.data"), "stream");
         },
         cloAppDir, icltFile, "stream"},
        {"program folder before the program file",
         [&](ConfigLocationTest& t) {
             writeFile(t.appDirStore(), iniAt.arg("dir").toUtf8());
             t.payload(iniAt.arg("exe").toUtf8());
         },
         cloAppDir, icltINI, "dir"},
        {"INI in the program file",
         [&](ConfigLocationTest& t) { t.payload(iniAt.arg("exe").toUtf8()); }, cloAppExe, icltINI,
         "exe"},
        {"stream in the program file", [](ConfigLocationTest& t) { t.payload("binary"); },
         cloAppExe, icltFile, "binary"},
        {"XML in the program file is no store", [](ConfigLocationTest& t) { t.payload("<x/>"); },
         cloNone, icltNone, "written"},
        {"local before roaming and all users",
         [&](ConfigLocationTest& t) {
             // Filled in the reverse of the search order, so that being written first cannot be
             // what makes a store win.
             for (const char* folder : {"all", "roaming", "local"})
                 writeFile(t.store(folder, ".ini"), iniAt.arg(folder).toUtf8());
         },
         cloLocalAppData, icltINI, "local"},
        {"roaming before the registry",
         [&](ConfigLocationTest& t) {
             writeFile(t.store("roaming", ".ini"), iniAt.arg("roaming").toUtf8());
             t.registryStore(RegistryRoot::CurrentUser);
         },
         cloRoamingAppData, icltINI, "roaming"},
        {"all users",
         [&](ConfigLocationTest& t) {
             writeFile(t.store("all", ".ini"), iniAt.arg("all").toUtf8());
         },
         cloAllUserAppData, icltINI, "all"},
        {"current user before local machine",
         [](ConfigLocationTest& t) {
             t.registryStore(RegistryRoot::LocalMachine);
             t.registryStore(RegistryRoot::CurrentUser);
         },
         cloRegistryCurUser, icltRegistry, "from the registry"},
        {"local machine",
         [](ConfigLocationTest& t) { t.registryStore(RegistryRoot::LocalMachine); },
         cloRegistryAllUsers, icltRegistry, "from the registry"},
        {"another version's key is no store",
         [](ConfigLocationTest& t) { t.registryStore(RegistryRoot::CurrentUser, "3.9.0"); },
         cloNone, icltNone, "written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one sandbox, so each has to start by removing what an earlier one left.
        // Rewriting the program file below also drops a payload appended to it.
        for (const char* folder : {"local", "roaming", "all", "registry"})
            QDir(path(folder)).removeRecursively();
        QFile::remove(appDirStore());
        QFile::remove(path("opt/bin/ApplicationConfig4.0.34.data"));
        writeFile(programPath(), programBytes());
        c.place(*this);
        OneValueConfig config;
        EXPECT_EQ(config.ConfigLocManager().Location(), c.location);
        EXPECT_EQ(config.ConfigLocManager().InternalLocationType(), c.kind);
        EXPECT_EQ(config.noSettingsFound, c.location == cloNone ? 1 : 0);
        EXPECT_EQ(config.value, c.value);
    }
}

TEST_F(ConfigLocationTest, MovingWritesTheNewStoreThenPrunesTheOld)
{
    writeFile(store("local", ".ini"), "[Directories]\r\nValue=moved\r\n");
    // Keeps QUELT in the roaming folder from becoming empty, so that pruning has to stop there.
    writeFile(path("roaming/QUELT/other-program/keep.ini"), "x");
    OneValueConfig config;
    TConfigLocationManager& locations = config.ConfigLocManager();

    // The same place and kind: written again and kept.
    ASSERT_TRUE(locations.SetConfigLocation(cloLocalAppData, cltIniFile));
    EXPECT_TRUE(FileExists(store("local", ".ini")));

    // cltDefault keeps the kind in use: the store was an INI file, so the roaming folder gets an
    // INI file with the same bytes.
    ASSERT_TRUE(locations.SetConfigLocation(cloRoamingAppData, cltDefault));
    EXPECT_EQ(readFile(store("roaming", ".ini")), "[Directories]\r\nValue=moved\r\n");
    EXPECT_TRUE(tree("local").isEmpty()); // the file, its product folder and QUELT
    // Moving on: the product folder goes, QUELT stays for the other program.
    ASSERT_TRUE(locations.SetConfigLocation(cloAllUserAppData, cltIniFile));
    EXPECT_EQ(tree("roaming"),
              QStringList({"QUELT", "QUELT/other-program", "QUELT/other-program/keep.ini"}));

    // The registry has one kind only.
    ASSERT_TRUE(locations.SetConfigLocation(cloRegistryCurUser, cltIniFile));
    // The requested INI kind is not kept, so a caller must not expect LocationType() to return
    // what was passed in.
    EXPECT_EQ(locations.InternalLocationType(), icltRegistry);
    EXPECT_EQ(locations.LocationType(), cltDefault);
    EXPECT_TRUE(tree("all").isEmpty());
    Registry registry(RegistryRoot::CurrentUser, true);
    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QUELT\\mKestra_V4\\4.0.34\\Directories"));
    EXPECT_EQ(registry.ReadString("Value"), "moved");
    // None of these moves touches the program file, so none may ask for a restart.
    EXPECT_TRUE(restarts_.isEmpty());
}

TEST_F(ConfigLocationTest, AFailedSaveKeepsTheOldStore)
{
    writeFile(store("local", ".ini"), "[Directories]\r\nValue=kept\r\n");
    // A file of this name keeps the folders from being made even for root, whom missing
    // permissions would not stop.
    writeFile(path("roaming/QUELT"), "a file where the company folder should be");
    OneValueConfig config;
    EXPECT_FALSE(config.ConfigLocManager().SetConfigLocation(cloRoamingAppData, cltIniFile));
    // Ends the test if no dialog came, since the next lines index the first message.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].caption, kConfigErrorCaption);
    EXPECT_TRUE(dialogs_.messages()[0].details.contains("QUELT/mKestra_V4"));
    EXPECT_EQ(readFile(store("local", ".ini")), "[Directories]\r\nValue=kept\r\n");

    // A special folder the system cannot name is no place for a store.
    env_.unsetVariable("XDG_CONFIG_HOME");
    // Both variables must go: without XDG_CONFIG_HOME the folder would be derived from HOME.
    env_.unsetVariable("HOME");
    EXPECT_FALSE(config.ConfigLocManager().SetConfigLocation(cloRoamingAppData, cltIniFile));
    EXPECT_EQ(config.ConfigLocManager().StorePath(), "");
    EXPECT_TRUE(FileExists(store("local", ".ini")));
}

// Nothing was found, so the kind is icltNone and a move to a folder changes only the location: the
// requested XML kind is not taken over and no file appears. The session has its memory kind
// although an INI file was asked for.
TEST_F(ConfigLocationTest, AFirstRunMoveOfNoKindWritesNothing)
{
    OneValueConfig config;
    EXPECT_TRUE(config.ConfigLocManager().SetConfigLocation(cloLocalAppData, cltXmlFile));
    EXPECT_EQ(config.ConfigLocManager().Location(), cloLocalAppData);
    EXPECT_EQ(config.ConfigLocManager().InternalLocationType(), icltNone);
    EXPECT_TRUE(tree("local").isEmpty());
    EXPECT_TRUE(config.ConfigLocManager().SetConfigLocation(cloSession, cltIniFile));
    EXPECT_EQ(config.ConfigLocManager().InternalLocationType(), icltMem);
}

// Moves the store into the program file and out again. Each way rewrites that file, hence one
// restart each.
TEST_F(ConfigLocationTest, TheProgramFileTakesTheStoreAndGivesItBack)
{
    writeFile(store("local", ".ini"), "[Directories]\r\nValue=travels\r\n");
    OneValueConfig config;
    ASSERT_TRUE(config.ConfigLocManager().SetConfigLocation(cloAppExe, cltIniFile));
    EXPECT_EQ(restarts_, QStringList({programPath()}));
    const QByteArray ini = "[Directories]\r\nValue=travels\r\n";
    // The payload starts where the bare program ends, and the trailer records that offset.
    EXPECT_EQ(readFile(programPath()),
              programBytes() + ini + ExeTrailer(programBytes().size(), kExeDataSignature));
    EXPECT_FALSE(FileExists(store("local", ".ini")));

    // Plays the restarted program: it can know the value only from the payload.
    OneValueConfig restarted;
    EXPECT_EQ(restarted.ConfigLocManager().Location(), cloAppExe);
    EXPECT_EQ(restarted.value, "travels");
    ASSERT_TRUE(restarted.ConfigLocManager().SetConfigLocation(cloAppDir, cltIniFile));
    EXPECT_EQ(readFile(programPath()), programBytes());
    EXPECT_EQ(restarts_.size(), 2);
}

// Deleting takes this version's key and any parent left empty. With 3.9.0 still present,
// mKestra_V4 and QUELT have to stay.
TEST_F(ConfigLocationTest, DeletingARegistryStoreKeepsOtherVersions)
{
    registryStore(RegistryRoot::CurrentUser, "3.9.0");
    registryStore(RegistryRoot::CurrentUser);
    Registry registry(RegistryRoot::CurrentUser, true);
    {
        OneValueConfig config;
        config.DeleteCurrentSettings();
        EXPECT_EQ(config.ConfigLocManager().Location(), cloNone);
    }
    EXPECT_FALSE(registry.KeyExists("\\Software\\QUELT\\mKestra_V4\\4.0.34"));
    EXPECT_TRUE(registry.KeyExists("\\Software\\QUELT\\mKestra_V4\\3.9.0\\Directories"));

    Registry writable(RegistryRoot::CurrentUser);
    // Now 4.0.34 becomes the only version, so mKestra_V4 and QUELT go with it, while Software
    // above them stays.
    writable.DeleteKey("\\Software\\QUELT\\mKestra_V4\\3.9.0");
    registryStore(RegistryRoot::CurrentUser);
    {
        OneValueConfig config;
        config.DeleteCurrentSettings();
    }
    EXPECT_FALSE(registry.KeyExists("\\Software\\QUELT"));
    EXPECT_TRUE(registry.KeyExists("\\Software"));
}

TEST_F(ConfigLocationTest, DeletingAllSettingsClearsEveryLocation)
{
    for (const char* folder : {"local", "roaming", "all"})
        writeFile(store(folder, ".ini"), "[Directories]\r\nValue=x\r\n");
    writeFile(path("opt/bin/ApplicationConfig4.0.34.data"), "stream");
    payload("[Directories]\r\nValue=x\r\n");
    registryStore(RegistryRoot::CurrentUser);
    registryStore(RegistryRoot::LocalMachine);
    OneValueConfig config;
    // This object loaded only the stream beside the program, the first in the search order. The
    // other stores must go although it never used them.
    config.DeleteAllSettings();
    // Taking the payload off replaces the program file, which leaves the backup and accounts for
    // the single restart.
    EXPECT_EQ(tree("opt/bin"), QStringList({"mKestra_V4", "mKestra_V4.bak"}));
    EXPECT_EQ(readFile(programPath()), programBytes());
    EXPECT_EQ(restarts_.size(), 1);
    for (const char* folder : {"local", "roaming", "all"})
        EXPECT_TRUE(tree(folder).isEmpty()) << folder;
    // The sandbox keeps the registry as folders, so the tree shows that both roots lose QUELT and
    // keep Software.
    EXPECT_EQ(tree("registry"), QStringList({"HKCU", "HKCU/Software", "HKLM", "HKLM/Software"}));
    EXPECT_EQ(config.ConfigLocManager().Location(), cloNone);
}

TEST_F(ConfigLocationTest, TheLocationTextEndsWithTheStorePath)
{
    registryStore(RegistryRoot::CurrentUser);
    OneValueConfig config;
    // With true a line break separates text and path; with false both stay on one line.
    EXPECT_EQ(config.ConfigLocManager().AsString(true),
              "Registry - aktueller Benutzer: \r\nSoftware\\QUELT\\mKestra_V4\\4.0.34");
    EXPECT_EQ(config.ConfigLocManager().AsString(false),
              "Registry - aktueller Benutzer: Software\\QUELT\\mKestra_V4\\4.0.34");
    config.ConfigLocManager().SetConfigLocation(cloAppDir, cltIniFile);
    EXPECT_EQ(config.ConfigLocManager().AsString(false), "Anwendungsverzeichnis: " + appDirStore());
    config.ConfigLocManager().SetConfigLocation(cloSession, cltDefault);
    // The session has no store path, so even true adds no line break.
    EXPECT_EQ(config.ConfigLocManager().AsString(true),
              QString::fromUtf8("Arbeitsspeicher - Einstellungen gelten nur für die Sitzung"));
    EXPECT_EQ(ConfigLocationText(cloNone), "Keine Einstellungen vorhanden");
    EXPECT_EQ(ConfigLocationText(cloAppExe), "Eigene Exe: ");
    EXPECT_EQ(ConfigLocationText(cloRegistryAllUsers), "Registry - alle Benutzer: ");
}
