#pragma once
// The rules of the module settings dialog: which control shows which field of the module's
// settings and WiFi access, how the clock-switch mode changes the dialog, and what OK copies
// back. The settings live in memory only: nothing encodes them or sends them to an instrument.
//
// OK refuses a text that does not fit its field (the display-off time and the bus address are
// bytes) and then changes nothing; the WiFi access is taken over only when "Change WiFi
// Settings" is ticked.

#include "core/model/records.h"
#include "modules/refused_field.h"
#include "modules/result_selection.h"

#include <QString>
#include <QTime>
#include <array>
#include <optional>

struct TCurrentLoopFields
{
    QString Source; // caption of the stored source
    QString Min;
    QString Max;
    int Range = 0; // 0 "0...20mA", 1 "4...20mA", 2 "0...24mA"
};

// The contents of the dialog's controls.
struct TModuleSettingsFields
{
    bool AutoStart = false;
    QTime SynchronStart;
    QString DisplayOff;
    int ClockSwitchMode = 0; // 0 deactivated, 1 clock switch, 2 periodical
    QTime ClockSwitchOn;
    QTime ClockSwitchOff;
    QString ClockSwitchDelay;
    QString ClockSwitchOnTime;
    QString ClockSwitchOffTime;
    int PortMode = 0; // the COM2 protocol number
    QString BusAddress;
    QString SSID;
    QString Password;
    QString ServerName;
    QString PortNumber;
    bool ChangeWiFi = false;
    TCurrentLoopFields Loop1;
    TCurrentLoopFields Loop2;
};

// What the clock-switch controls show for a mode (0..2; anything else as 0).
struct TClockSwitchView
{
    bool TimePickersVisible = false;
    bool SecondEditsVisible = false;
    std::array<QString, 3> Labels;
};
TClockSwitchView ClockSwitchModeView(int mode);

class TModuleSettingsModel
{
public:
    // The configuration supplies the current-loop sources and must outlive the model.
    TModuleSettingsModel(const TTOVR_Configuration& configuration, const TModuleSettings& settings,
                         const TWiFiAccess& wifiAccess);

    TModuleSettingsFields Fields() const;

    // A pick for current loop 1 or 2: a chosen source is stored, a cancelled pick (no value)
    // keeps the one there was. Returns the source's caption.
    QString PickLoopSource(int loop, const std::optional<TResultSource>& pick);

    // Copies the fields into the settings, or refuses the first that does not fit and changes
    // nothing.
    std::optional<TRefusedField> Apply(const TModuleSettingsFields& fields);

    const TTOVR_Configuration& Configuration() const { return configuration_; }
    const TModuleSettings& Settings() const { return settings_; }
    const TWiFiAccess& WiFiAccess() const { return wifiAccess_; }

private:
    TCurrentLoopSettings& loop(int loop);
    QString sourceText(const TCurrentLoopSettings& loop) const;

    const TTOVR_Configuration& configuration_;
    TModuleSettings settings_;
    TWiFiAccess wifiAccess_;
};
