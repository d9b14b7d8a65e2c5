// The module settings dialog's rules: what its controls show, what OK takes over or refuses,
// the clock-switch modes and the current-loop sources.

#include "modules/module_settings.h"
#include "source_configuration.h"
#include "tests/core/text/qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The values of related fields differ from one another, so a mix-up such as hour for minute or ON
// for OFF is noticed. The tests below quote these numbers and have to change with them.
TModuleSettings FilledSettings()
{
    TModuleSettings settings;
    settings.SynchronStartHour = 6;
    settings.SynchronStartMin = 30;
    settings.EnableSynchronStart = 1;
    settings.ClockSwitchOnHour = 7;
    settings.ClockSwitchOnMin = 5;
    settings.ClockSwitchOffHour = 19;
    settings.ClockSwitchOffMin = 45;
    settings.ClockSwitchDelay = 10;
    settings.ClockSwitchOnTime = 20;
    settings.ClockSwitchOffTime = 30;
    settings.ClockSwitchMode = 2;
    settings.DisplayOffTime = 120;
    settings.ModuleBusAddress = 17;
    settings.SerialProtocolCOM2 = 3;
    settings.CurrentLoop1 = {1, 0, 0, 1, -10.5, 50};
    // Source component -1 points to no component, and 1e-5 needs an exponent when shown as text.
    settings.CurrentLoop2 = {2, -1, 0, 0, 0, 1e-5};
    return settings;
}

const TWiFiAccess kWiFi{QStringLiteral("lab"), QStringLiteral("secret"), QStringLiteral("10.0.0.2"),
                        8080};

// Each test gets a new model, so changes made by Apply() do not carry over. The configuration
// provides the component names for the source texts and must be declared first, because the model
// is constructed from it.
class ModuleSettings : public ::testing::Test
{
protected:
    std::unique_ptr<TTOVR_Configuration> configuration_ = MakeSourceConfiguration();
    TModuleSettingsModel model_{*configuration_, FilledSettings(), kWiFi};
};

TEST_F(ModuleSettings, ControlsShowTheRecordFields)
{
    const TModuleSettingsFields fields = model_.Fields();
    EXPECT_TRUE(fields.AutoStart);
    EXPECT_EQ(fields.SynchronStart, QTime(6, 30));
    EXPECT_EQ(fields.DisplayOff, QStringLiteral("120"));
    EXPECT_EQ(fields.ClockSwitchMode, 2);
    EXPECT_EQ(fields.ClockSwitchOn, QTime(7, 5));
    EXPECT_EQ(fields.ClockSwitchOff, QTime(19, 45));
    EXPECT_EQ(fields.ClockSwitchOffTime, QStringLiteral("30"));
    EXPECT_EQ(fields.PortMode, 3);
    EXPECT_EQ(fields.BusAddress, QStringLiteral("17"));
    EXPECT_EQ(fields.Password, QStringLiteral("secret"));
    EXPECT_EQ(fields.PortNumber, QStringLiteral("8080"));
    // The request to change the access data starts switched off, although the fields beside it are
    // filled with the stored values.
    EXPECT_FALSE(fields.ChangeWiFi);
    // Put together from component 0 of the source configuration and result item 1, the average.
    EXPECT_EQ(fields.Loop1.Source, QStringLiteral("T1: Temp [°C] > Average"));
    EXPECT_EQ(fields.Loop1.Min, QStringLiteral("-10.5"));
    EXPECT_EQ(fields.Loop1.Range, 1);
    // An index without a component yields this text instead of a failure.
    EXPECT_EQ(fields.Loop2.Source, QStringLiteral("Invalid component index"));
    EXPECT_EQ(fields.Loop2.Max, QStringLiteral("1e-05"));
}

// Changes some controls and leaves others as Fields() delivered them, so it checks both that new
// values arrive and that the remaining ones survive the way through text and back.
TEST_F(ModuleSettings, OkTakesTheControlsOver)
{
    TModuleSettingsFields fields = model_.Fields();
    fields.AutoStart = false;
    fields.SynchronStart = QTime(23, 59);
    // The largest value that fits the byte; 256 is among the refused cases.
    fields.DisplayOff = QStringLiteral("255");
    fields.ClockSwitchMode = 1;
    fields.ClockSwitchOff = QTime(0, 1);
    // An emptied seconds field is accepted and stored as 0.
    fields.ClockSwitchDelay = QString();
    fields.BusAddress = QStringLiteral("0");
    // A decimal comma is read like a point, so this becomes 2.5; the next line does the same check
    // for an exponent.
    fields.Loop1.Min = QStringLiteral("2,5");
    fields.Loop2.Max = QStringLiteral("1e3");
    fields.Loop2.Range = 0;

    // Apply() returns the refused field, so an empty result means that everything was taken over.
    ASSERT_FALSE(model_.Apply(fields));
    const TModuleSettings& settings = model_.Settings();
    EXPECT_EQ(settings.EnableSynchronStart, 0);
    EXPECT_EQ(settings.SynchronStartHour, 23);
    EXPECT_EQ(settings.SynchronStartMin, 59);
    EXPECT_EQ(settings.DisplayOffTime, 255);
    EXPECT_EQ(settings.ClockSwitchMode, 1);
    EXPECT_EQ(settings.ClockSwitchOffHour, 0);
    EXPECT_EQ(settings.ClockSwitchOffMin, 1);
    EXPECT_EQ(settings.ClockSwitchDelay, 0);
    EXPECT_EQ(settings.ClockSwitchOnTime, 20);
    EXPECT_EQ(settings.SerialProtocolCOM2, 3);
    EXPECT_EQ(settings.ModuleBusAddress, 0);
    EXPECT_DOUBLE_EQ(settings.CurrentLoop1.MinValue, 2.5);
    EXPECT_DOUBLE_EQ(settings.CurrentLoop1.MaxValue, 50);
    EXPECT_DOUBLE_EQ(settings.CurrentLoop2.MaxValue, 1000);
    EXPECT_DOUBLE_EQ(settings.CurrentLoop2.MinValue, 0);
    EXPECT_EQ(settings.CurrentLoop2.OutputRange, 0);
    EXPECT_EQ(settings.CurrentLoop1.SourceComponent, 0);
}

// The port 99999 is out of range, yet the first Apply() succeeds: without ChangeWiFi the access
// fields are neither checked nor stored. The second call uses the same fields with the request
// switched on, so the network name typed earlier now arrives, and the port has to be valid.
TEST_F(ModuleSettings, WiFiAccessChangesOnlyWhenAsked)
{
    TModuleSettingsFields fields = model_.Fields();
    fields.SSID = QStringLiteral("field");
    fields.PortNumber = QStringLiteral("99999");
    ASSERT_FALSE(model_.Apply(fields));
    EXPECT_EQ(model_.WiFiAccess().SSID, QStringLiteral("lab"));
    EXPECT_EQ(model_.WiFiAccess().Port, 8080);

    fields.ChangeWiFi = true;
    fields.PortNumber = QStringLiteral("502");
    ASSERT_FALSE(model_.Apply(fields));
    EXPECT_EQ(model_.WiFiAccess().SSID, QStringLiteral("field"));
    // The password field was not edited, so storing it again gives the old value.
    EXPECT_EQ(model_.WiFiAccess().Password, QStringLiteral("secret"));
    EXPECT_EQ(model_.WiFiAccess().Port, 502);
}

// One invalid input: change spoils the fields, and control is the name of the control that the
// refusal must report.
struct RefusalCase
{
    const char* name;
    std::function<void(TModuleSettingsFields&)> change;
    const char* control;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// RefusalCase. Without it, a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RefusalCase& row, std::ostream* os)
{
    *os << row.name;
}

class RefusedOnOk : public ModuleSettings, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusedOnOk, NamesTheFieldAndChangesNothing)
{
    TModuleSettingsFields fields = model_.Fields();
    // This and the next line are valid changes made next to the invalid one. They must not be
    // stored either, which shows that a refusal leaves the settings as a whole untouched, not just
    // the wrong field.
    fields.AutoStart = false;
    fields.Loop2.Range = 0;
    GetParam().change(fields);

    const std::optional<TRefusedField> refused = model_.Apply(fields);
    // Stops the test here if nothing was refused, because the next lines dereference the result.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Control, QString::fromLatin1(GetParam().control));
    EXPECT_FALSE(refused->Message.isEmpty());
    EXPECT_EQ(model_.Settings().EnableSynchronStart, 1);
    EXPECT_EQ(model_.Settings().CurrentLoop2.OutputRange, 2);
    EXPECT_EQ(model_.WiFiAccess().SSID, QStringLiteral("lab"));
}

// Several inputs lie just past a limit: 256 for a byte, 2147483648 = 2^31 for a signed 32-bit
// number and 65536 for a port. "1a" and "5-3" begin like numbers but must be refused as a whole,
// not read up to the first wrong character.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOnOk,
    ::testing::Values(
        RefusalCase{"DisplayOffAboveAByte",
                    [](TModuleSettingsFields& f) { f.DisplayOff = QStringLiteral("256"); },
                    "DisplayOffEdit"},
        RefusalCase{"BusAddressAboveAByte",
                    [](TModuleSettingsFields& f) { f.BusAddress = QStringLiteral("300"); },
                    "BusAddressEdit"},
        RefusalCase{"NegativeBusAddress",
                    [](TModuleSettingsFields& f) { f.BusAddress = QStringLiteral("-1"); },
                    "BusAddressEdit"},
        RefusalCase{"BusAddressNoNumber",
                    [](TModuleSettingsFields& f) { f.BusAddress = QStringLiteral("1a"); },
                    "BusAddressEdit"},
        RefusalCase{
            "SecondsBeyond32Bits",
            [](TModuleSettingsFields& f) { f.ClockSwitchOnTime = QStringLiteral("2147483648"); },
            "ClockSwitchOnTimeEdit"},
        RefusalCase{"LoopLimitNoNumber",
                    [](TModuleSettingsFields& f) { f.Loop2.Min = QStringLiteral("5-3"); },
                    "Loop2MinEdit"},
        RefusalCase{"PortAbove65535",
                    [](TModuleSettingsFields& f) {
                        // Without this the port would not be checked and the case would not be
                        // refused.
                        f.ChangeWiFi = true;
                        f.SSID = QStringLiteral("changed");
                        f.PortNumber = QStringLiteral("65536");
                    },
                    "PortNumberEdit"}));

// A pick goes straight into the settings without Apply(), and the returned text is what the
// control shows next. Loops are counted from 1. For loop 2 the pick replaces the invalid source -1
// with component 2 and result item 3; no value stands for a cancelled pick.
TEST_F(ModuleSettings, APickStoresTheSourceAndACancelledPickKeepsIt)
{
    EXPECT_EQ(model_.PickLoopSource(2, TResultSource{2, 0, 3, QString()}),
              QStringLiteral("Int: Batt [V] > Maximum"));
    EXPECT_EQ(model_.Settings().CurrentLoop2.SourceComponent, 2);
    EXPECT_EQ(model_.Settings().CurrentLoop2.ResultItem, 3);

    EXPECT_EQ(model_.PickLoopSource(1, std::nullopt), QStringLiteral("T1: Temp [°C] > Average"));
    EXPECT_EQ(model_.Settings().CurrentLoop1.SourceComponent, 0);
    EXPECT_EQ(model_.Settings().CurrentLoop1.ResultItem, 1);
}

// Mode 1 works with times of day and mode 2 with periods in seconds, so at most one group of
// controls is visible. A label without a control is empty, such as the third one in mode 1.
TEST(ClockSwitchModeView, ShowsTheControlsOfTheMode)
{
    const TClockSwitchView clock = ClockSwitchModeView(1);
    EXPECT_TRUE(clock.TimePickersVisible);
    EXPECT_FALSE(clock.SecondEditsVisible);
    EXPECT_EQ(clock.Labels[0], QStringLiteral("Clock switch ON"));
    EXPECT_EQ(clock.Labels[2], QString());

    const TClockSwitchView periodical = ClockSwitchModeView(2);
    EXPECT_FALSE(periodical.TimePickersVisible);
    EXPECT_TRUE(periodical.SecondEditsVisible);
    EXPECT_EQ(periodical.Labels[2], QStringLiteral("OFF period (sec.)"));

    // Mode 0 and the values on either side of the known range give the same empty view, so an
    // unexpected stored mode shows no controls.
    for (const int mode : {0, -1, 3}) {
        const TClockSwitchView off = ClockSwitchModeView(mode);
        EXPECT_FALSE(off.TimePickersVisible || off.SecondEditsVisible) << mode;
        EXPECT_EQ(off.Labels, (std::array<QString, 3>{})) << mode;
    }
}

} // namespace
