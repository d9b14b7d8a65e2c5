/*
 * Carries a transmitter's settings between the component's configuration block and the editor's
 * fields. opened() decodes the block into record_ and fills the fields from it; apply() reads the
 * fields back into the same record_ and encodes that into the component. Because record_ lives
 * from one to the other, a value the user did not touch still comes from the decoded block. Both
 * methods ask HasWarnLimits(), so the warn fields are read back only where they were filled.
 */
#include "modules/transmitter_editor.h"

#include <limits>

namespace {

// The range of a float, about 3.4e38 either way, so that a typed number still fits when it is
// narrowed to single precision.
constexpr double kSingleMax = static_cast<double>(std::numeric_limits<float>::max());
// The limits are shown with six decimals; OK gives back the stored value while the text stays.
constexpr TFloatFormat kLimitFormat = ffFixed;
constexpr int kLimitPrecision = 8;
constexpr int kLimitDecimals = 6;

// Bits of the one AlertFlags byte, so they must stay distinct powers of two.
constexpr std::uint8_t kDisableAutoAlertReset = 1;
constexpr std::uint8_t kAlertConfirmation = 2;
constexpr std::uint32_t kFirstRevisionWithWarnLimits = 2;

const QString kName = QStringLiteral("TransmitterNameEdit");
const QString kValue = QStringLiteral("TransmitterValueEdit");
const QString kUnit = QStringLiteral("TransmitterUnitEdit");
const QString kFactor = QStringLiteral("UnitFactorEdit");
const QString kLowerAlert = QStringLiteral("LowerAlertLimitEdit");
const QString kUpperAlert = QStringLiteral("UpperAlertLimitEdit");
const QString kAlertLo = QStringLiteral("AlertIndexLoComboBox");
const QString kAlertHi = QStringLiteral("AlertIndexHiComboBox");
const QString kLowerWarn = QStringLiteral("LowerWarnLimitEdit");
const QString kUpperWarn = QStringLiteral("UpperWarnLimitEdit");
const QString kWarnLo = QStringLiteral("WarnIndexLoComboBox");
const QString kWarnHi = QStringLiteral("WarnIndexHiComboBox");
const QString kDisableReset = QStringLiteral("DisableAutoAlertResetCheckBox");
const QString kConfirmation = QStringLiteral("AlertConfirmationCheckBox");

} // namespace

// The number after the caption is the position in the block. A text of up to 16 characters takes
// 17 bytes, so the name at 0 is followed by the value at 17 and the unit at 34. Both check boxes
// stand at 68 because they are two bits of the same byte. The control names must match the
// constants above, by which the fields are found.
const TEditorField kTransmitterFields[14] = {
    {"TransmitterNameEdit", "Transmitter Name", 0, TFieldType::Text, 0, 16},
    {"TransmitterValueEdit", "Transmitter Value", 17, TFieldType::Text, 0, 16},
    {"TransmitterUnitEdit", "Transmitter Unit", 34, TFieldType::Text, 0, 8},
    {"UnitFactorEdit", "Unit Correction", 43, TFieldType::Real, -kSingleMax, kSingleMax, "",
     kLimitFormat, kLimitPrecision, kLimitDecimals},
    {"LowerAlertLimitEdit", "lower alert limit", 48, TFieldType::Real, -kSingleMax, kSingleMax, "",
     kLimitFormat, kLimitPrecision, kLimitDecimals},
    {"UpperAlertLimitEdit", "upper alert limit", 52, TFieldType::Real, -kSingleMax, kSingleMax, "",
     kLimitFormat, kLimitPrecision, kLimitDecimals},
    {"AlertIndexLoComboBox", "alert outputs", 56, TFieldType::Output},
    {"AlertIndexHiComboBox", "", 57, TFieldType::Output},
    {"LowerWarnLimitEdit", "lower warn limit", 58, TFieldType::Real, -kSingleMax, kSingleMax, "",
     kLimitFormat, kLimitPrecision, kLimitDecimals},
    {"UpperWarnLimitEdit", "upper warn limit", 62, TFieldType::Real, -kSingleMax, kSingleMax, "",
     kLimitFormat, kLimitPrecision, kLimitDecimals},
    {"WarnIndexLoComboBox", "warn outputs", 66, TFieldType::Output},
    {"WarnIndexHiComboBox", "", 67, TFieldType::Output},
    {"DisableAutoAlertResetCheckBox", "Disable Auto Alert Reset", 68, TFieldType::Check},
    {"AlertConfirmationCheckBox", "Alert Confirmation", 68, TFieldType::Check},
};

TTransmitterEditor::TTransmitterEditor()
    : TComponentEditor(kTransmitterComponentType, kTransmitterFields)
{
}

bool TTransmitterEditor::HasWarnLimits() const
{
    return component().ComponentRevision >= kFirstRevisionWithWarnLimits;
}

std::optional<QString> TTransmitterEditor::opened()
{
    // Clears what an earlier component left, in case the decoder does not set every member.
    record_ = {};
    DecodeTransmitterConfiguration(component(), record_, language(), byteOrder());
    fields_.Open(kName, record_.SensorName);
    fields_.Open(kValue, record_.SensorValue);
    fields_.Open(kUnit, record_.PhysicalUnit);
    fields_.OpenNumber(kFactor, record_.UnitFactor);
    fields_.OpenNumber(kLowerAlert, record_.TransmitterLimits.LowerLimit);
    fields_.OpenNumber(kUpperAlert, record_.TransmitterLimits.UpperLimit);
    // One list serves both alert boxes; the warn boxes need their own, built with the other value
    // of the second argument.
    const TOutputList alertOutputs(configuration(), true);
    fields_.OpenOutput(kAlertLo, TOutputChoice(alertOutputs, record_.LowerLimitAlarmIndex, false));
    fields_.OpenOutput(kAlertHi, TOutputChoice(alertOutputs, record_.UpperLimitAlarmIndex, false));

    const bool warn = HasWarnLimits();
    // Set on each opening and in both directions, so rows hidden for a revision 1 component come
    // back for a revision 2 one.
    for (const QString& control : {kLowerWarn, kUpperWarn, kWarnLo, kWarnHi})
        fields_.SetVisible(control, warn);
    if (warn) {
        fields_.OpenNumber(kLowerWarn, record_.TrmtWarnLimits.LowerLimit);
        fields_.OpenNumber(kUpperWarn, record_.TrmtWarnLimits.UpperLimit);
        const TOutputList warnOutputs(configuration(), false);
        fields_.OpenOutput(kWarnLo, TOutputChoice(warnOutputs, record_.LowerLimitWarnIndex, false));
        fields_.OpenOutput(kWarnHi, TOutputChoice(warnOutputs, record_.UpperLimitWarnIndex, false));
    }
    // A flag byte of 2 leaves this box clear and ticks the next one.
    fields_.OpenCheck(kDisableReset, record_.AlertFlags & kDisableAutoAlertReset);
    fields_.OpenCheck(kConfirmation, record_.AlertFlags & kAlertConfirmation);
    return std::nullopt;
}

void TTransmitterEditor::apply()
{
    record_.SensorName = fields_.Text(kName);
    record_.SensorValue = fields_.Text(kValue);
    record_.PhysicalUnit = fields_.Text(kUnit);
    // The decoded number goes in as the fallback. A stored 0.1234567 is shown as 0.123457, and
    // reading that text back would alter the block although nobody edited it.
    record_.UnitFactor = fields_.Single(kFactor, record_.UnitFactor);
    TTransmitterLimits& alert = record_.TransmitterLimits;
    alert.LowerLimit = fields_.Single(kLowerAlert, alert.LowerLimit);
    alert.UpperLimit = fields_.Single(kUpperAlert, alert.UpperLimit);
    record_.LowerLimitAlarmIndex = std::int8_t(fields_.Output(kAlertLo).Index());
    record_.UpperLimitAlarmIndex = std::int8_t(fields_.Output(kAlertHi).Index());
    // Without this test the unfilled warn fields of an older component would overwrite the decoded
    // members.
    if (HasWarnLimits()) {
        TTransmitterLimits& warn = record_.TrmtWarnLimits;
        warn.LowerLimit = fields_.Single(kLowerWarn, warn.LowerLimit);
        warn.UpperLimit = fields_.Single(kUpperWarn, warn.UpperLimit);
        record_.LowerLimitWarnIndex = std::int8_t(fields_.Output(kWarnLo).Index());
        record_.UpperLimitWarnIndex = std::int8_t(fields_.Output(kWarnHi).Index());
    }
    // Both boxes ticked give 1 | 2 = 3.
    record_.AlertFlags =
        std::uint8_t((fields_.Checked(kDisableReset) ? kDisableAutoAlertReset : 0) |
                     (fields_.Checked(kConfirmation) ? kAlertConfirmation : 0));
    // Comes last because it takes the whole record_; language and byte order must be those used
    // for decoding.
    EncodeTransmitterConfiguration(record_, component(), language(), byteOrder());
}
