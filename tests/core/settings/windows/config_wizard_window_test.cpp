/*
 * Drives the set-up wizard through real clicks and key presses and checks which storage location
 * the settings object ends up with. The wizard is opened by a hook that runs inside the
 * construction of TAppConfig, so a test installs its actions first and then creates the object to
 * trigger them. In most tests the window is shown without a modal loop and handled directly in the
 * hook. The last test uses the installed modal window and reaches it through a timer.
 */
#include "core/i18n/dm_localizer.h"
#include "core/settings/app_config.h"
#include "core/settings/windows/config_wizard_window.h"
#include "core/text/file_paths.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

class ConfigWizardWindowTest : public SettingsSandbox
{
public:
    // Installing an empty hook returns the previous one, so a configuration built without
    // withWizard opens no window. The destructor restores what was there before.
    ConfigWizardWindowTest() : previous_(installConfigWizard({})) {}
    ~ConfigWizardWindowTest() override { installConfigWizard(previous_); }

    // Runs `act` on the wizard, shown without a modal loop, while the settings object is built.
    void withWizard(std::function<void(TfrmConfigWizard&)> act)
    {
        // The actions are captured by value because the hook runs later, after withWizard has
        // returned. The wizard lives only for the duration of the hook.
        installConfigWizard([act](TAppConfig& config) {
            TfrmConfigWizard wizard(config);
            wizard.show();
            act(wizard);
        });
    }

    static void pressEscape(QWidget& widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The event is delivered directly and not queued, so its effect can be checked on the next
        // line.
        QApplication::sendEvent(&widget, &press);
    }

private:
    TConfigWizardHook previous_;
};

} // namespace

TEST_F(ConfigWizardWindowTest, NormalSetUpFinishesAtOnce)
{
    // Nothing in this block runs until the TAppConfig below is constructed.
    withWizard([](TfrmConfigWizard& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Einrichtungsassistent");
        EXPECT_EQ(wizard.CurrentPage(), wizard.tsStartup);
        EXPECT_EQ(wizard.txtCaption->text(), "Willkommen");
        EXPECT_TRUE(wizard.btnInstallNormal->isVisible());
        EXPECT_TRUE(wizard.btnInstallPortable->isVisible());
        EXPECT_FALSE(wizard.btnExtendedOptions->isVisible());
        // A click runs its handlers before it returns, so page, type, visibility and result can be
        // checked immediately.
        wizard.btnInstallNormal->click();
        EXPECT_EQ(wizard.CurrentPage(), wizard.tsAutoSetup);
        EXPECT_EQ(wizard.ConfigType(), cftFinished);
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    });
    TAppConfig config;
    EXPECT_EQ(config.ConfigLocManager().Location(), cloLocalAppData);
    EXPECT_TRUE(FileExists(localStore()));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(ConfigWizardWindowTest, ShowsTheTextsOfTheCurrentCulture)
{
    TDMLocalizer localizer;
    ASSERT_EQ(localizer.SetCatalogueFile(QStringLiteral(MKESTRA_CATALOGUE)), QString());
    struct Case
    {
        const char* culture;
        const char* title;
        const char* caption;
        const char* install;
        const char* finish;
    };
    const Case cases[] = {
        {"en-US", "Setup Wizard", "Welcome",
         "Install the software normally and set it up for the current user. (recommended)",
         "Finish"},
        {"de-DE", "Einrichtungsassistent", "Willkommen",
         "Die Software normal installieren und für den aktuellen Benutzer einrichten. (empfohlen)",
         "Fertigstellen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        ASSERT_TRUE(localizer.SetCurrentCulture(QString::fromUtf8(c.culture)));
        // No hook is installed here, so the settings object opens no wizard of its own. The window
        // is built by hand after the culture change and takes its texts from the current culture.
        TAppConfig config;
        TfrmConfigWizard wizard(config);
        EXPECT_EQ(wizard.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(wizard.txtCaption->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(wizard.btnInstallNormal->accessibleName(), QString::fromUtf8(c.install));
        EXPECT_EQ(wizard.btnFinish->text(), QString::fromUtf8(c.finish));
        // A look at the window: the grab lies beside the test in the build tree.
        wizard.show();
        wizard.grab().save(QStringLiteral("config_wizard_%1.png").arg(c.culture));
    }
}

TEST_F(ConfigWizardWindowTest, PortableSetUpStoresBesideTheProgram)
{
    withWizard([](TfrmConfigWizard& wizard) { wizard.btnInstallPortable->click(); });
    TAppConfig config;
    EXPECT_EQ(config.ConfigLocManager().Location(), cloAppDir);
    EXPECT_TRUE(FileExists(appDirStore()));
    // The portable choice moves the data folder beside the program too, not just the settings
    // file.
    EXPECT_EQ(config.DataDirectory(), path("opt/QUELT/data"));
}

TEST_F(ConfigWizardWindowTest, EveryWayOfClosingAsksFirst)
{
    // The answers are used up in this order, one for each question: Escape gets No, close gets
    // Cancel, and the second Escape gets Yes.
    dialogs_.queueAnswer(MessageButton::No);
    dialogs_.queueAnswer(MessageButton::Cancel);
    dialogs_.queueAnswer(MessageButton::Yes);
    withWizard([this](TfrmConfigWizard& wizard) {
        pressEscape(wizard);
        EXPECT_TRUE(wizard.isVisible());
        wizard.close();
        EXPECT_TRUE(wizard.isVisible());
        // After two refused attempts the wizard is still open and no type has been chosen.
        EXPECT_EQ(wizard.ConfigType(), cftAuto);
        pressEscape(wizard);
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        // Closed for good: no further question.
        wizard.show();
        wizard.close();
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(dialogs_.messages().size(), 3u);
    });
    TAppConfig config;
    for (const MessageRequest& question : dialogs_.messages()) {
        EXPECT_EQ(question.caption, kConfigWizardCancelCaption);
        EXPECT_EQ(question.icon, MessageIcon::Warning);
        EXPECT_EQ(question.buttons, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    }
    // After cancelling, the settings last for the session only and nothing is written to the local
    // folder. The data folders are created nevertheless, so the program can work.
    EXPECT_EQ(config.ConfigLocManager().Location(), cloSession);
    EXPECT_TRUE(tree("local").isEmpty());
    EXPECT_TRUE(DirectoryExists(path("appdata/QUELT/data/template")));
}

TEST_F(ConfigWizardWindowTest, AFolderThatCannotBeCreatedLeavesTheChoiceOpen)
{
    // The plain file takes the place of the folder that the normal set-up must create, which makes
    // that choice fail.
    writeFile(path("appdata/QUELT"), "a file where the base folder should be");
    withWizard([this](TfrmConfigWizard& wizard) {
        wizard.btnInstallNormal->click();
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(wizard.CurrentPage(), wizard.tsStartup);
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_TRUE(dialogs_.messages()[0].text.contains("appdata/QUELT"));
        EXPECT_EQ(dialogs_.messages()[0].icon, MessageIcon::Error);
        // The failed attempt must leave the wizard usable. The same window accepts the portable
        // choice, which does not need the blocked folder.
        wizard.btnInstallPortable->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    TAppConfig config;
    EXPECT_EQ(config.ConfigLocManager().Location(), cloAppDir);
    EXPECT_FALSE(FileExists(localStore()));
}

TEST_F(ConfigWizardWindowTest, TheInstalledWindowRunsModallyInsideTheConstruction)
{
    InstallConfigWizardWindow();
    bool clicked = false;
    // The constructor does not return while the modal window is open, so the click has to come
    // from inside its event loop. The timer is started before the construction for that reason.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &clicked] {
        // Until the wizard is the active modal window the cast gives null, and the timer simply
        // tries again 10 ms later.
        auto* wizard = qobject_cast<TfrmConfigWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        // Stopped before the click, so that a further tick cannot click a second time. Deletion is
        // deferred because the timer is still delivering its signal.
        timer->stop();
        timer->deleteLater();
        clicked = true;
        wizard->btnInstallNormal->click();
    });
    timer->start(10);
    TAppConfig config;
    // Shows that the modal window really appeared. Without it the location alone would not prove
    // that the click took place.
    EXPECT_TRUE(clicked);
    EXPECT_EQ(config.ConfigLocManager().Location(), cloLocalAppData);
}
