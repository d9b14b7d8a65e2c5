// The module settings dialog on screen: controls filled from the settings, typing into the
// second counts, the clock-switch modes, the source pickers and what OK does.

#include "modules/windows/module_settings_dialog.h"
#include "modules/windows/result_selection_form.h"
#include "source_configuration.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Drives the module settings dialog through its child widgets, found by object name, with
// keystrokes and clicks, and reads the outcome back from the widgets and from the dialog's own
// settings. gtest builds a new fixture for each test, so a test starts from a display off time of
// 120, clock-switch mode 2 and bus address 17. Where a click or a call opens a modal window, the
// steps to take inside it are queued on a zero timer first. Messages the dialog raises are read
// from the scripted dialog service.
TModuleSettings StoredSettings()
{
    TModuleSettings settings;
    settings.DisplayOffTime = 120;
    settings.ClockSwitchMode = 2;
    settings.ClockSwitchDelay = 15;
    settings.ModuleBusAddress = 17;
    settings.CurrentLoop1 = {1, 0, 0, 1, 4, 20};
    settings.CurrentLoop2 = {0, -1, 0, 0, 0, 100};
    return settings;
}

const TWiFiAccess kWiFi{QStringLiteral("lab"), QStringLiteral("secret"), QStringLiteral("host"),
                        8080};

class ModuleSettingsDialog : public ::testing::Test
{
protected:
    // The body runs after the members below are built, so the configuration exists when the dialog
    // is filled from it. The dialog is declared last and therefore destroyed first, before the
    // configuration.
    ModuleSettingsDialog() { dialog_.Load(*configuration_, StoredSettings(), kWiFi); }

    template <typename Widget = QLineEdit> Widget* control(const char* name)
    {
        auto* widget = dialog_.findChild<Widget*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT: an ASSERT returns without a value, which a function with a
        // result cannot do. A wrong name is reported here with its text, before the caller uses
        // the pointer.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = control(name);
        // With the old text selected, the first key replaces it instead of adding to it. Real key
        // events are sent because setText would bypass the handling of single keystrokes that
        // these tests check.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void selectMode(int mode)
    {
        auto* box = control<QComboBox>("ClockSwitchModeComboBox");
        box->setCurrentIndex(mode);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so it is emitted by hand for whatever listens to it.
        Q_EMIT box->activated(mode);
    }
    // isVisibleTo asks whether the widget would be visible if the dialog were, so it works
    // although most tests never show the dialog. isVisible would be false for everything there.
    bool shown(const char* name) { return control<QWidget>(name)->isVisibleTo(&dialog_); }

    ScriptedDialogService dialogs_;
    std::unique_ptr<TTOVR_Configuration> configuration_ = MakeSourceConfiguration();
    TModuleSettingsDialog dialog_;
};

TEST_F(ModuleSettingsDialog, ShowsTheStoredSettings)
{
    EXPECT_EQ(control("DisplayOffEdit")->text(), QStringLiteral("120"));
    EXPECT_EQ(control("BusAddressEdit")->text(), QStringLiteral("17"));
    EXPECT_EQ(control("WiFiPasswordEdit")->text(), QStringLiteral("secret"));
    EXPECT_EQ(control("WiFiPasswordEdit")->echoMode(), QLineEdit::Password);
    // The WiFi fields start locked; EditCopiesBackOnOkOnly has to click the change check box
    // before it types into this one.
    EXPECT_FALSE(control("WiFiSSIDEdit")->isEnabled());
    EXPECT_EQ(control("Loop1SourceEdit")->text(), QStringLiteral("T1: Temp [°C] > Average"));
    // Loop 2 is stored with component -1, which yields this text instead of a source path. Loop 1
    // has component 0, and its item 1 reads as Average.
    EXPECT_EQ(control("Loop2SourceEdit")->text(), QStringLiteral("Invalid component index"));
    EXPECT_EQ(control<QComboBox>("Loop1RangeComboBox")->currentText(), QStringLiteral("4...20mA"));
    // Stored mode 2 works with periods in seconds, so the delay field is there and the time
    // pickers are not.
    EXPECT_TRUE(shown("ClockSwitchDelayEdit"));
    EXPECT_FALSE(shown("ClockSwitchOnTimePicker"));
    EXPECT_EQ(control<QLabel>("ClockSwitchLabel3")->text(), QStringLiteral("OFF period (sec.)"));

    // The window has to be on screen for the wait to succeed; the picture goes to the working
    // directory, and its saving is not checked.
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    dialog_.grab().save(QDir::current().filePath(QStringLiteral("module_settings_dialog.png")));
}

TEST_F(ModuleSettingsDialog, SecondCountsHoldNoNegativeNumbers)
{
    type("DisplayOffEdit", QStringLiteral("-12"));
    EXPECT_EQ(control("DisplayOffEdit")->text(), QStringLiteral("12"));
    // A lone minus stays in this field, whereas in the field above the minus was gone once digits
    // had followed it.
    type("ClockSwitchOffTimeEdit", QStringLiteral("-"));
    EXPECT_EQ(control("ClockSwitchOffTimeEdit")->text(), QStringLiteral("-"));
    // The first keystroke into a field is checked against the text it was opened with.
    QLineEdit* delay = control("ClockSwitchDelayEdit");
    // Position 2 is behind both digits of "15", so an accepted key would give "15x".
    delay->setCursorPosition(2);
    QTest::keyClicks(delay, QStringLiteral("x"));
    EXPECT_EQ(delay->text(), QStringLiteral("15"));
}

TEST_F(ModuleSettingsDialog, ClockSwitchModeShowsItsControls)
{
    selectMode(1);
    EXPECT_TRUE(shown("ClockSwitchOnTimePicker"));
    EXPECT_TRUE(shown("ClockSwitchOffTimePicker"));
    EXPECT_FALSE(shown("ClockSwitchDelayEdit"));
    EXPECT_EQ(control<QLabel>("ClockSwitchLabel1")->text(), QStringLiteral("Clock switch ON"));

    // Mode 0 takes away the inputs of both other modes. The labels are checked for empty text, not
    // for being hidden.
    selectMode(0);
    for (const char* name :
         {"ClockSwitchOnTimePicker", "ClockSwitchOffTimePicker", "ClockSwitchDelayEdit",
          "ClockSwitchOnTimeEdit", "ClockSwitchOffTimeEdit"})
        EXPECT_FALSE(shown(name)) << name;
    for (const char* name : {"ClockSwitchLabel1", "ClockSwitchLabel2", "ClockSwitchLabel3"})
        EXPECT_TRUE(control<QLabel>(name)->text().isEmpty()) << name;
}

TEST_F(ModuleSettingsDialog, APickedSourceIsShownAndACancelledOneKept)
{
    // Captured by reference, so the same replacement picker can answer twice: empty at first,
    // which stands for a cancelled pick, and later with a source.
    std::optional<TResultSource> answer;
    std::uint8_t askedMask = 0;
    // Replacing this callable keeps the real modal picker from opening, and so from blocking the
    // click, and records the mask the dialog passes.
    dialog_.SelectResultSource = [&](const TTOVR_Configuration&, std::uint8_t mask) {
        askedMask = mask;
        return answer;
    };
    control<QPushButton>("Loop1SourceSelectButton")->click();
    EXPECT_EQ(askedMask, kCurrentLoopSourceMask);
    EXPECT_EQ(control("Loop1SourceEdit")->text(), QStringLiteral("T1: Temp [°C] > Average"));

    // Component 1, result 0, item 2: the dialog shows them as DI, Door-open [s] and Minimum.
    answer = TResultSource{1, 0, 2, QString()};
    control<QPushButton>("Loop2SourceSelectButton")->click();
    EXPECT_EQ(control("Loop2SourceEdit")->text(), QStringLiteral("DI: Door-open [s] > Minimum"));
    control<QPushButton>("OkButton")->click();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    // Loop 1 still has the component it was loaded with, as its pick was cancelled; loop 2 went
    // from -1 to the picked 1.
    EXPECT_EQ(dialog_.Settings().CurrentLoop1.SourceComponent, 0);
    EXPECT_EQ(dialog_.Settings().CurrentLoop2.SourceComponent, 1);
    EXPECT_EQ(dialog_.Settings().CurrentLoop2.ResultItem, 2);
}

TEST_F(ModuleSettingsDialog, ThePickerOfAnEmptyConfigurationOffersNothing)
{
    const auto empty = std::make_unique<TTOVR_Configuration>();
    dialog_.Load(*empty, StoredSettings(), kWiFi);
    // Starts as true, so the test also fails if the queued steps do not run or stop at the ASSERT,
    // which leaves just the lambda.
    bool offered = true;
    // Has to be queued before the click below: that click does not return until the picker is
    // closed, and the timer fires in the picker's own event loop.
    QTimer::singleShot(0, &dialog_, [&] {
        auto* picker = dialog_.findChild<TResultSelectionForm*>();
        ASSERT_NE(picker, nullptr);
        offered = picker->findChild<QTreeWidget*>()->topLevelItemCount() > 0 ||
                  picker->findChild<QPushButton*>(QStringLiteral("OkButton"))->isEnabled();
        picker->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    control<QPushButton>("Loop1SourceSelectButton")->click();
    EXPECT_FALSE(offered);
    // Component 0 and result 0 have nothing to name in an empty configuration, while item 1 is
    // still named.
    EXPECT_EQ(control("Loop1SourceEdit")->text(), QStringLiteral(": ? > Average"));
}

TEST_F(ModuleSettingsDialog, OkRefusesANumberThatDoesNotFitAndKeepsTheDialogOpen)
{
    type("BusAddressEdit", QStringLiteral("300"));
    control<QPushButton>("OkButton")->click();
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.messages()[0].text.contains(QStringLiteral("Bus address")));
    EXPECT_NE(dialog_.result(), QDialog::Accepted);
    // The refused 300 did not reach the settings, which still hold the loaded 17. Typing 30
    // afterwards shows that the same dialog can still be corrected and accepted.
    EXPECT_EQ(dialog_.Settings().ModuleBusAddress, 17);

    type("BusAddressEdit", QStringLiteral("30"));
    control<QPushButton>("OkButton")->click();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.Settings().ModuleBusAddress, 30);
}

TEST_F(ModuleSettingsDialog, EditCopiesBackOnOkOnly)
{
    TModuleSettings settings = StoredSettings();
    TWiFiAccess wifi = kWiFi;
    // Queued before Edit, which runs the dialog modally and returns after one of its buttons has
    // closed it.
    QTimer::singleShot(0, &dialog_, [this] {
        type("DisplayOffEdit", QStringLiteral("30"));
        // A disabled line edit takes no keys, so the WiFi fields are unlocked before the SSID is
        // typed.
        control<QCheckBox>("ChangeWiFiSettingsCheckBox")->click();
        type("WiFiSSIDEdit", QStringLiteral("field"));
        control<QPushButton>("CancelButton")->click();
    });
    EXPECT_FALSE(dialog_.Edit(*configuration_, settings, wifi));
    EXPECT_EQ(settings.DisplayOffTime, 120);
    EXPECT_EQ(wifi.SSID, QStringLiteral("lab"));

    QTimer::singleShot(0, &dialog_, [this] {
        // The 30 typed before Cancel is gone: a new Edit fills the fields from the settings passed
        // in, which still say 120.
        EXPECT_EQ(control("DisplayOffEdit")->text(), QStringLiteral("120"));
        type("DisplayOffEdit", QStringLiteral("30"));
        control<QCheckBox>("ChangeWiFiSettingsCheckBox")->click();
        type("WiFiSSIDEdit", QStringLiteral("field"));
        control<QPushButton>("OkButton")->click();
    });
    EXPECT_TRUE(dialog_.Edit(*configuration_, settings, wifi));
    EXPECT_EQ(settings.DisplayOffTime, 30);
    EXPECT_EQ(wifi.SSID, QStringLiteral("field"));
}

} // namespace
