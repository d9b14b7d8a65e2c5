/*
 * Keeps module settings and WiFi access for a settings dialog, shows them as texts and takes the
 * edited texts back. Apply reads into copies through a TFieldReader and replaces the members only
 * when no field was refused, so a refusal changes nothing. The source of a current loop takes
 * another path: PickLoopSource writes it into the members at once, and a later Apply carries it
 * along. ClockSwitchModeView depends on nothing but the mode.
 */
#include "modules/module_settings.h"

#include "core/i18n/translate.h"
#include "core/text/format.h"
#include "modules/edit_validation.h"

#include <QLocale>
#include <limits>

namespace {

constexpr int kByteMaximum = 255;
constexpr int kPortMaximum = 65535;
constexpr int kInt32Maximum = std::numeric_limits<std::int32_t>::max();

// Labels, captions and messages share one translation context, so a caption quoted in a refusal is
// translated just as it is for a label.
QString dialogText(const char* source)
{
    return translate(QStringLiteral("TModuleSettingsDialog"), QString::fromUtf8(source));
}

// Uses the fewest digits that still identify the double: 0.1 shows as "0.1", not as a long tail of
// digits. The decimal separator is a point in every region.
QString realText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QTime timeOf(std::uint8_t hour, std::uint8_t minute)
{
    return QTime(hour, minute);
}

// An invalid QTime returns -1 for hour and minute, which the cast would turn into 255; it is
// stored as 0:00 instead. Seconds are dropped.
void setTime(const QTime& time, std::uint8_t& hour, std::uint8_t& minute)
{
    hour = std::uint8_t(time.isValid() ? time.hour() : 0);
    minute = std::uint8_t(time.isValid() ? time.minute() : 0);
}

// Reads the fields one by one; the first that does not fit is kept as the refusal.
class TFieldReader
{
public:
    // `target` is written only when the text passes. `maximum` must fit T, because this range test
    // is all that guards the cast at the end: for a byte, 256 is refused and does not wrap to 0.
    template <typename T>
    void Integer(const QString& text, const char* control, const char* caption, int maximum,
                 T& target)
    {
        double value = 0;
        // After a refusal each further call returns at once, so with several faults the order of
        // the calls decides which is reported. The later targets keep their old values, so the
        // caller must ask Refused() before using them.
        if (refused_)
            return;
        if (!NumberOfText(TNumberKind::Integer, text, value) || value < 0 || value > maximum) {
            refuse(control, Format(dialogText("\"%s\" needs a whole number from 0 to %d."),
                                   {dialogText(caption), maximum}));
            return;
        }
        target = T(value);
    }

    // Has no range test, unlike Integer: only a text that does not read as a number is refused.
    void Real(const QString& text, const char* control, const char* caption, double& target)
    {
        double value = 0;
        if (refused_)
            return;
        if (!NumberOfText(TNumberKind::Real, text, value)) {
            refuse(control, Format(dialogText("\"%s\" needs a number."), {dialogText(caption)}));
            return;
        }
        target = value;
    }

    const std::optional<TRefusedField>& Refused() const { return refused_; }

private:
    void refuse(const char* control, const QString& message)
    {
        refused_ = TRefusedField{QString::fromLatin1(control), message};
    }

    std::optional<TRefusedField> refused_;
};

// `first` selects only the control names, so that a refusal points to the edit of the right loop.
// The source of the loop is not read from the fields.
void readLoop(TFieldReader& reader, const TCurrentLoopFields& fields, bool first,
              TCurrentLoopSettings& loop)
{
    reader.Real(fields.Min, first ? "Loop1MinEdit" : "Loop2MinEdit", "Lower range limit",
                loop.MinValue);
    reader.Real(fields.Max, first ? "Loop1MaxEdit" : "Loop2MaxEdit", "Upper range limit",
                loop.MaxValue);
    // Stored without the reader, even after a refusal; that has no effect, since `loop` belongs to
    // the copy that Apply then drops.
    loop.OutputRange = std::uint8_t(fields.Range);
}

} // namespace

// Modes 1 and 2 each switch on their own group of inputs; any other mode returns the view as
// constructed.
TClockSwitchView ClockSwitchModeView(int mode)
{
    TClockSwitchView view;
    if (mode == 1) {
        view.TimePickersVisible = true;
        // This mode has only two times to name, so the third label is empty.
        view.Labels = {dialogText("Clock switch ON"), dialogText("Clock switch OFF"), QString()};
    } else if (mode == 2) {
        view.SecondEditsVisible = true;
        view.Labels = {dialogText("Delay period (sec.)"), dialogText("ON period (sec.)"),
                       dialogText("OFF period (sec.)")};
    }
    return view;
}

TModuleSettingsModel::TModuleSettingsModel(const TTOVR_Configuration& configuration,
                                           const TModuleSettings& settings,
                                           const TWiFiAccess& wifiAccess)
    : configuration_(configuration), settings_(settings), wifiAccess_(wifiAccess)
{
}

TModuleSettingsFields TModuleSettingsModel::Fields() const
{
    TModuleSettingsFields fields;
    fields.AutoStart = settings_.EnableSynchronStart != 0;
    fields.SynchronStart = timeOf(settings_.SynchronStartHour, settings_.SynchronStartMin);
    fields.DisplayOff = QString::number(settings_.DisplayOffTime);
    fields.ClockSwitchMode = settings_.ClockSwitchMode;
    fields.ClockSwitchOn = timeOf(settings_.ClockSwitchOnHour, settings_.ClockSwitchOnMin);
    fields.ClockSwitchOff = timeOf(settings_.ClockSwitchOffHour, settings_.ClockSwitchOffMin);
    fields.ClockSwitchDelay = QString::number(settings_.ClockSwitchDelay);
    fields.ClockSwitchOnTime = QString::number(settings_.ClockSwitchOnTime);
    fields.ClockSwitchOffTime = QString::number(settings_.ClockSwitchOffTime);
    fields.PortMode = settings_.SerialProtocolCOM2;
    fields.BusAddress = QString::number(settings_.ModuleBusAddress);
    fields.SSID = wifiAccess_.SSID;
    fields.Password = wifiAccess_.Password;
    fields.ServerName = wifiAccess_.IP_ServerName;
    fields.PortNumber = QString::number(wifiAccess_.Port);
    // One pass per loop, true standing for loop 1. The source text is for display only; Apply does
    // not read it back.
    for (const bool first : {true, false}) {
        const TCurrentLoopSettings& loop = first ? settings_.CurrentLoop1 : settings_.CurrentLoop2;
        TCurrentLoopFields& shown = first ? fields.Loop1 : fields.Loop2;
        shown.Source = sourceText(loop);
        shown.Min = realText(loop.MinValue);
        shown.Max = realText(loop.MaxValue);
        shown.Range = loop.OutputRange;
    }
    return fields;
}

// Without a pick nothing changes and the text of the present source is returned, so the caller can
// show the result in either case.
QString TModuleSettingsModel::PickLoopSource(int loopNumber,
                                             const std::optional<TResultSource>& pick)
{
    TCurrentLoopSettings& target = loop(loopNumber);
    if (pick) {
        target.SourceComponent = pick->Component;
        target.ResultIndex = pick->Result;
        target.ResultItem = pick->Item;
    }
    return sourceText(target);
}

std::optional<TRefusedField> TModuleSettingsModel::Apply(const TModuleSettingsFields& fields)
{
    // Starting from the current values carries over what the fields do not cover, such as the loop
    // sources.
    TModuleSettings settings = settings_;
    TWiFiAccess wifiAccess = wifiAccess_;
    TFieldReader reader;
    settings.EnableSynchronStart = fields.AutoStart ? 1 : 0;
    setTime(fields.SynchronStart, settings.SynchronStartHour, settings.SynchronStartMin);
    reader.Integer(fields.DisplayOff, "DisplayOffEdit", "Display off [sec.]", kByteMaximum,
                   settings.DisplayOffTime);
    settings.ClockSwitchMode = std::uint8_t(fields.ClockSwitchMode);
    setTime(fields.ClockSwitchOn, settings.ClockSwitchOnHour, settings.ClockSwitchOnMin);
    setTime(fields.ClockSwitchOff, settings.ClockSwitchOffHour, settings.ClockSwitchOffMin);
    reader.Integer(fields.ClockSwitchDelay, "ClockSwitchDelayEdit", "Delay period (sec.)",
                   kInt32Maximum, settings.ClockSwitchDelay);
    reader.Integer(fields.ClockSwitchOnTime, "ClockSwitchOnTimeEdit", "ON period (sec.)",
                   kInt32Maximum, settings.ClockSwitchOnTime);
    reader.Integer(fields.ClockSwitchOffTime, "ClockSwitchOffTimeEdit", "OFF period (sec.)",
                   kInt32Maximum, settings.ClockSwitchOffTime);
    settings.SerialProtocolCOM2 = std::uint8_t(fields.PortMode);
    reader.Integer(fields.BusAddress, "BusAddressEdit", "Bus address", kByteMaximum,
                   settings.ModuleBusAddress);
    readLoop(reader, fields.Loop1, true, settings.CurrentLoop1);
    readLoop(reader, fields.Loop2, false, settings.CurrentLoop2);
    // Without this choice the port text is not even parsed, so a bad one cannot block the other
    // settings and the stored access stays as it was.
    if (fields.ChangeWiFi) {
        wifiAccess.SSID = fields.SSID;
        wifiAccess.Password = fields.Password;
        wifiAccess.IP_ServerName = fields.ServerName;
        reader.Integer(fields.PortNumber, "PortNumberEdit", "Port number", kPortMaximum,
                       wifiAccess.Port);
    }
    // Must stand after the last read and before the first assignment, or settings and WiFi access
    // could be taken over in part.
    if (reader.Refused())
        return reader.Refused();
    settings_ = settings;
    wifiAccess_ = wifiAccess;
    return std::nullopt;
}

// Any number other than 1 means loop 2. The reference leads into the member, so writing through it
// takes effect immediately.
TCurrentLoopSettings& TModuleSettingsModel::loop(int loopNumber)
{
    return loopNumber == 1 ? settings_.CurrentLoop1 : settings_.CurrentLoop2;
}

QString TModuleSettingsModel::sourceText(const TCurrentLoopSettings& loop) const
{
    return GetResultSourceText(std::uint8_t(loop.SourceComponent), loop.ResultIndex,
                               loop.ResultItem, configuration_);
}
