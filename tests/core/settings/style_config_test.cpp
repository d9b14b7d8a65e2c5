/*
 * Builds the style configuration in a sandbox and checks what its construction finds and starts:
 * program folders, language catalogue, manual, settings cache and the embedded Python interpreter.
 * Each test first arranges files and environment variables, then constructs the object, because
 * most of the work happens in the constructor. Requests to end the program go to a hook that
 * records the exit code, and messages are collected, so failures can be examined afterwards. The
 * tests that start Python skip themselves when an interpreter is already loaded in the process.
 * The last two tests call free functions that read the service's clock flag and its address, the
 * first without building a configuration.
 */
#include "core/i18n/catalogue.h"
#include "core/i18n/dm_localizer.h"
#include "core/i18n/translate.h"
#include "core/platform/registry.h"
#include "core/python/python_runtime.h"
#include "core/settings/config_wizard.h"
#include "core/settings/service_config.h"
#include "core/settings/style_config.h"
#include "tests/core/python/python_folder.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class StyleConfigTest : public SettingsSandbox
{
protected:
    StyleConfigTest()
    {
        // Set before a test builds its configuration, so that the temporary folder lands in the
        // sandbox.
        env_.setVariable("XDG_STATE_HOME", path("state"));
        // The hook captures this fixture, so the destructor puts the previous one back before
        // exitCodes_ is destroyed. Because the hook returns, code after an exit request keeps
        // running in these tests.
        previousExit_ = installExitHook([this](int code) { exitCodes_.push_back(code); });
    }
    ~StyleConfigTest() override { installExitHook(previousExit_); }

    void writeCatalogue()
    {
        TCatalogue catalogue;
        // A culture needs an entry in both the list and the translation table. The entries
        // inserted here are the ones that receive texts below.
        for (const char* name : {"en-US", "de-DE"}) {
            TCultureInfo culture;
            culture.Name = name;
            catalogue.Cultures << culture;
            catalogue.Translations.insert(name, Localizer());
        }
        catalogue.Translations["de-DE"].add("*", "Open", "Öffnen");
        // The wizard's source texts are German, so it is the English culture that needs a
        // translation for them.
        catalogue.Translations["en-US"].add(kConfigWizardContext, "Willkommen", "Welcome");
        writeFile(path("opt/doc/languages_kWmRxT.i18n"), WriteCatalogue(catalogue));
    }

    QString conf() const { return path("appdata/QUELT/conf"); }

    // Each case that starts Python needs a process of its own.
    static bool pythonLoaded() { return PythonRuntime::instance().IsLoaded(); }

    // The configurations hold on to this object during a test. As a fixture member it outlives the
    // ones created inside the test body.
    TDMLocalizer localizer_;
    std::vector<int> exitCodes_;
    TExitHook previousExit_;
};

// The bytes of a text in UTF-16, little-endian, behind its byte-order mark.
QByteArray utf16le(const char16_t* text)
{
    const QString string = QString::fromUtf16(text);
    // The size counts 16-bit units, so twice as many bytes are copied. The closing zero is not
    // included.
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
}

} // namespace

TEST_F(StyleConfigTest, FindsTheFoldersOfTheInstalledLayout)
{
    // The catalogue and both manuals must exist before the construction, which loads the one and
    // looks up the other.
    writeCatalogue();
    writeFile(path("opt/doc/man-mkestra4-en.pdf"), "%PDF");
    writeFile(path("opt/doc/man-mkestra4-de.pdf"), "%PDF");
    TDMStyleConfig config(localizer_);

    ASSERT_NE(config.AppConfig(), nullptr);
    EXPECT_EQ(config.ExePath(), path("opt/bin"));
    EXPECT_EQ(config.LibPath(), path("opt/lib"));
    EXPECT_EQ(config.DocPath(), path("opt/doc"));
    EXPECT_EQ(config.TmpPath(), path("state/QUELT/mKestra_V4"));
    EXPECT_TRUE(QDir(config.TmpPath()).exists());
    EXPECT_EQ(config.PythonHome(), "") << "no lib/python: no runtime, no error";
    EXPECT_TRUE(exitCodes_.empty());
    EXPECT_EQ(config.CatalogueFile(), path("opt/doc/languages_kWmRxT.i18n"));
    EXPECT_EQ(localizer_.Cultures().size(), 2);
    // The manual is chosen by the language part of the current culture: en-US leads to
    // man-mkestra4-en.pdf and de-DE to man-mkestra4-de.pdf.
    EXPECT_EQ(config.PdfPath(), path("opt/doc/man-mkestra4-en.pdf"));
    ASSERT_TRUE(localizer_.SetCurrentCulture("de-DE"));
    config.updatePdfPath();
    EXPECT_EQ(config.PdfPath(), path("opt/doc/man-mkestra4-de.pdf"));
    // With the German manual gone the path becomes empty, although the English one is still there.
    // There is no fallback to another language.
    QFile::remove(path("opt/doc/man-mkestra4-de.pdf"));
    config.updatePdfPath();
    EXPECT_EQ(config.PdfPath(), "");

    EXPECT_EQ(config.GetConfigPath(), conf());
    EXPECT_EQ(config.GetDataPath(), path("appdata/QUELT/data"));
    EXPECT_EQ(config.GetTemplatePath(), path("appdata/QUELT/data/template"));
    EXPECT_EQ(config.SettingsCache().FileName(), conf() + "/settingscache");
    EXPECT_EQ(config.TomlPath(), path("all/QUELT/Zemforder-Service/config.toml"));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(StyleConfigTest, FirstRunWizardFindsTheCatalogueLoaded)
{
    writeCatalogue();
    QString caption;
    // The hook runs while the configuration is being constructed. It can translate the caption to
    // Welcome only if the catalogue has been loaded by then, which fixes the order of the two
    // steps.
    const TConfigWizardHook previous = installConfigWizard([&caption](TAppConfig&) {
        caption = translate(kConfigWizardContext, QStringLiteral("Willkommen"));
    });
    const TDMStyleConfig config(localizer_);
    // The hook holds a reference to the local caption, so it must be removed before the test
    // returns.
    installConfigWizard(previous);
    EXPECT_EQ(caption, "Welcome");
}

TEST_F(StyleConfigTest, WithoutADocFolderTheCatalogueIsLookedForTwoLevelsUp)
{
    // No catalogue is written here. The path is reported even though there is no file at that
    // place.
    const TDMStyleConfig config(localizer_);
    EXPECT_EQ(config.CatalogueFile(), path("Sprachfiles/languages_kWmRxT.i18n"));
}

TEST_F(StyleConfigTest, TemporaryFolderFallsBackToTheDataFolder)
{
    // Without the variable the folder is expected under .local/state in the home folder, the usual
    // default for state files.
    env_.unsetVariable("XDG_STATE_HOME");
    {
        const TDMStyleConfig config(localizer_);
        EXPECT_EQ(config.TmpPath(), path("home/.local/state/QUELT/mKestra_V4"));
    }
    // A plain file with the name of the state folder makes it impossible to create the subfolders,
    // which forces the fallback.
    writeFile(path("state"), "a file where the folder should be");
    env_.setVariable("XDG_STATE_HOME", path("state"));
    const TDMStyleConfig config(localizer_);
    EXPECT_EQ(config.TmpPath(), path("appdata/QUELT/data"));
}

TEST_F(StyleConfigTest, AnEmptyOrUncreatableConfigurationPathSwitchesTheCacheOff)
{
    TDMStyleConfig config(localizer_);
    ASSERT_EQ(config.GetConfigPath(), conf());
    // An empty folder joined with the file name could end up as a file in the working directory.
    // The check below makes sure that none appears there.
    const QString working = QDir::currentPath();
    config.SetConfigPath("");
    EXPECT_EQ(config.GetConfigPath(), "");
    EXPECT_FALSE(config.SettingsCache().IsOn());
    EXPECT_FALSE(QFile::exists(working + "/settingscache"));

    // No folder can be created below a plain file, so the path is rejected and reads as empty.
    writeFile(path("blocked"), "");
    config.SetConfigPath(path("blocked/conf"));
    EXPECT_EQ(config.GetConfigPath(), "");

    // A usable path after two rejected ones must switch the cache on again and create its file.
    config.SetConfigPath(path("elsewhere/conf"));
    EXPECT_EQ(config.GetConfigPath(), path("elsewhere/conf"));
    EXPECT_TRUE(QFile::exists(path("elsewhere/conf/settingscache")));
    EXPECT_EQ(config.GetDataPath(), "") << "no data folder beside it";
}

TEST_F(StyleConfigTest, StartsPythonFromTheRuntimeFolder)
{
    if (pythonLoaded())
        GTEST_SKIP() << "one interpreter per process: run this case alone (as CTest does)";
    const QString home = path("opt/lib/python");
    ASSERT_TRUE(MakePythonRuntimeFolder(home));
    ASSERT_TRUE(QDir().mkpath(home + "/site-packages"));
    // The module lies beside the runtime folder, not in it, so importing it succeeds only if the
    // app-adapter folder is on the search path.
    writeFile(path("opt/lib/app-adapter/app_adapter.py"),
              "def address():\n    return '[::1]:8008'\n");
    const TDMStyleConfig config(localizer_);
    EXPECT_EQ(config.PythonHome(), home);
    PythonRuntime& python = PythonRuntime::instance();
    ASSERT_TRUE(python.IsInitialized());
    const QStringList sysPath = python.SysPath();
    // Guards the comparison of the last three entries. Entries ahead of them are left open.
    ASSERT_GE(sysPath.size(), 3);
    EXPECT_EQ(sysPath.mid(sysPath.size() - 3),
              QStringList({home, home + "/site-packages", home + "/../app-adapter"}));
    EXPECT_EQ(python.ToString(python.CallMethod(python.Import("app_adapter"), "address")),
              "[::1]:8008");
    EXPECT_EQ(config.GetConfigPath(), conf());
    EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(StyleConfigTest, SearchPathWithoutSitePackagesIsTheRuntimeFolderAlone)
{
    EXPECT_EQ(PythonSearchPath(path("lib/python")), QStringList({path("lib/python")}));
}

TEST_F(StyleConfigTest, RuntimeThatCannotLoadEndsTheProgram)
{
    if (pythonLoaded())
        GTEST_SKIP() << "one interpreter per process: run this case alone (as CTest does)";
    // A text file under the library's name is found but cannot be loaded. This leads to the quit
    // path, unlike a missing runtime folder, which is no error.
    writeFile(path("opt/lib/python/libpython3.so"), "not a library");
    const TDMStyleConfig config(localizer_);
    EXPECT_EQ(exitCodes_, std::vector<int>{1});
    const QString library = path("opt/lib/python/libpython3.so");
    // The size is asserted fatally because the following lines index into the list.
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[0].caption, "Error");
    EXPECT_EQ(dialogs_.messages()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs_.messages()[0].text.startsWith("Error "));
    EXPECT_TRUE(dialogs_.messages()[0].text.endsWith(": Could not open Dll \"" + library + "\""));
    EXPECT_EQ(dialogs_.messages()[1].text,
              "Dll " + library + " could not be loaded. We must quit.");
    EXPECT_EQ(config.GetConfigPath(), "") << "creation ends there";
}

TEST_F(StyleConfigTest, InterpreterThatCannotStartEndsTheProgram)
{
    if (pythonLoaded())
        GTEST_SKIP() << "one interpreter per process: run this case alone (as CTest does)";
    const QString home = path("opt/lib/python");
    ASSERT_TRUE(MakePythonRuntimeFolder(home));
    // The library can still be loaded, but the interpreter has no standard library to start with.
    // This failure is reported with its own first message and ends with the same exit code 1.
    QDir(home + "/lib").removeRecursively();
    const TDMStyleConfig config(localizer_);
    EXPECT_EQ(exitCodes_, std::vector<int>{1});
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_TRUE(dialogs_.messages()[0].text.startsWith("The Python standard library is missing"));
    EXPECT_TRUE(dialogs_.messages()[1].text.endsWith("could not be loaded. We must quit."));
}

TEST_F(StyleConfigTest, ClockFlagFromTheServiceConfiguration)
{
    const QString toml = path("all/QUELT/Zemforder-Service/config.toml");
    EXPECT_EQ(ServiceConfigPath(), toml);
    // Without ProgramData the path falls back to /etc.
    env_.unsetVariable("ProgramData");
    EXPECT_EQ(ServiceConfigPath(), "/etc/QUELT/Zemforder-Service/config.toml");

    // The cases fix the reading rules: the key is case-sensitive, the value true is not, and
    // blanks and section headers do not matter. A trailing comment counts as part of the value. A
    // line with a second equals sign is passed over, and otherwise the first line with the key
    // decides, so false followed by true gives false.
    const struct
    {
        QByteArray content;
        bool expected;
    } cases[] = {
        {"set_realtime_clock = true\n", true},
        {"[service]\r\n  set_realtime_clock=TRUE  \r\n", true},
        {"Set_Realtime_Clock = true\n", false},
        {"set_realtime_clock = true # automatic\n", false},
        {"set_realtime_clock = true = yes\nset_realtime_clock = true\n", true},
        {"# set_realtime_clock = true\n", false},
        {"set_realtime_clock = false\nset_realtime_clock = true\n", false},
        {"\xEF\xBB\xBFset_realtime_clock = true\n", true},
        {utf16le(u"set_realtime_clock = true\r\n"), true},
        {"", false},
    };
    for (const auto& c : cases) {
        writeFile(toml, c.content);
        // On failure the content is printed in hex, which keeps byte-order marks, line ends and
        // zero bytes visible.
        EXPECT_EQ(IsSetRealtimeClockAutomatic(toml), c.expected) << c.content.toHex().constData();
    }
    EXPECT_FALSE(IsSetRealtimeClockAutomatic(path("missing.toml")));
    EXPECT_FALSE(IsSetRealtimeClockAutomatic(""));
}

TEST_F(StyleConfigTest, ServiceAddressFromTheRegistryWithDefaults)
{
    // The start values show that both variables are overwritten even when the function finds
    // nothing and returns false.
    QString host = "x";
    QString port = "y";
    EXPECT_FALSE(GetZfdValues(host, port, "mKestra_V4"));
    EXPECT_EQ(host, "[::1]");
    EXPECT_EQ(port, "8008");

    Registry registry(RegistryRoot::CurrentUser);
    ASSERT_TRUE(registry.OpenKey("Software\\QUELT\\Quorbalitan\\8\\Connectivity", true));
    registry.WriteString("ZfdIp", "192.0.2.1");
    // An empty program name still reaches the Quorbalitan key. The key counts as found although it
    // holds just the host.
    EXPECT_TRUE(GetZfdValues(host, port, ""));
    EXPECT_EQ(host, "192.0.2.1");
    EXPECT_EQ(port, "") << "a missing value reads as empty";

    // A key whose port has another type is skipped; its host stays unless a later key has one.
    ASSERT_TRUE(registry.OpenKey("\\Software\\QUELT\\mKestra_V4\\8\\Connectivity", true));
    registry.WriteString("ZfdIp", "::1");
    registry.WriteInteger("ZfdPort", 8008);
    ASSERT_TRUE(registry.OpenKey("\\Software\\QUELT\\mKestra\\8\\Connectivity", true));
    registry.WriteString("ZfdPort", "9000");
    // The integer port makes the search pass over the mKestra_V4 key. The mKestra key comes next,
    // ahead of Quorbalitan, and holds only a port, so the result is an empty host and 9000.
    EXPECT_TRUE(GetZfdValues(host, port, "mKestra_V4"));
    EXPECT_EQ(host, "");
    EXPECT_EQ(port, "9000");
    registry.WriteString("ZfdIp", "127.0.0.1");
    EXPECT_TRUE(GetZfdValues(host, port, "mKestra_V4"));
    EXPECT_EQ(host, "127.0.0.1");
}
