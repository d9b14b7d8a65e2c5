/*
 * Edits the sensor record of analogue, counter and internal sensor inputs. opened() decodes the
 * component into record_ and fills the fields, FieldChanged carries the input configuration and
 * the calibration into record_ while the user edits, and apply() collects the rest and encodes the
 * record. refresh() derives what depends on these choices: units, the formula and which fields
 * show. A linear function can be edited as two points or as A0 and A1; both forms work on the same
 * coefficients in record_.
 */
#include "modules/analogue_input_editor.h"

#include "core/text/number_parse.h"
#include "modules/captions.h"
#include "modules/number_texts.h"

#include <array>
#include <limits>

namespace {

// Coefficients and alarm levels are kept as single and limited to what a float holds. The
// two-point fields may use the range of double, since only the coefficients calculated from them
// are kept.
constexpr double kSingleMax = static_cast<double>(std::numeric_limits<float>::max());
constexpr double kDoubleMax = std::numeric_limits<double>::max();

// Bits of the record's AlertFlags; the two check boxes share this one byte.
constexpr std::uint8_t kDisableAutoAlertReset = 1;
constexpr std::uint8_t kAlertConfirmation = 2;
// The value's name is cut to this length in front of the formula: "Outdoor humidity" becomes
// "Outdoor humi".
constexpr int kFormulaValueLength = 12;
constexpr int kShownCoefficients = 3; // A3 is never shown

// These names are the keys into fields_ and must match the first column of kAnalogueInputFields.
const QString kSignalType = QStringLiteral("InputSignalComboBox");
const QString kValue = QStringLiteral("ValueEdit");
const QString kUnit = QStringLiteral("UnitEdit");
const QString kSensor = QStringLiteral("SensorEdit");
const QString kFunctionCheck = QStringLiteral("TransferFunctionCheckBox");
const QString kFunction = QStringLiteral("TransferFunctionComboBox");
const QString kFormula = QStringLiteral("FunctionResultLabel");
const QString kSignalLo = QStringLiteral("SignalLoEdit");
const QString kSignalLoUnit = QStringLiteral("SignalLoUnitLabel");
const QString kRangeLo = QStringLiteral("RangeLoEdit");
const QString kRangeLoUnit = QStringLiteral("RangeLoUnitLabel");
const QString kSignalHi = QStringLiteral("SignalHiEdit");
const QString kSignalHiUnit = QStringLiteral("SignalHiUnitLabel");
const QString kRangeHi = QStringLiteral("RangeHiEdit");
const QString kRangeHiUnit = QStringLiteral("RangeHiUnitLabel");
// The position in this array is the coefficient's index in SensorCalibration.A, which
// coefficientOf relies on.
const std::array<QString, 4> kCoefficient = {QStringLiteral("a0Edit"), QStringLiteral("a1Edit"),
                                             QStringLiteral("a2Edit"), QStringLiteral("a3Edit")};
const std::array<QString, 4> kCoefficientUnit = {
    QStringLiteral("a0UnitLabel"), QStringLiteral("a1UnitLabel"), QStringLiteral("a2UnitLabel"),
    QStringLiteral("a3UnitLabel")};
const QString kAlarmLevel = QStringLiteral("AlarmLevelLabel");
const QString kAlarmLo = QStringLiteral("CmpWindowLoEdit");
const QString kAlarmLoUnit = QStringLiteral("CmpWindowLoUnitLabel");
const QString kAlarmIndexLo = QStringLiteral("AlarmIndexLoComboBox");
const QString kAlarmHi = QStringLiteral("CmpWindowHiEdit");
const QString kAlarmHiUnit = QStringLiteral("CmpWindowHiUnitLabel");
const QString kAlarmIndexHi = QStringLiteral("AlarmIndexHiComboBox");
const QString kDisableReset = QStringLiteral("DisableAutoAlertResetCheckBox");
const QString kConfirmation = QStringLiteral("AlertConfirmationCheckBox");

// Two-point fields: range values with five decimals; coefficients with six.
constexpr int kRangePrecision = 10;
constexpr int kRangeDecimals = 5;
constexpr int kCoefficientPrecision = 8;
constexpr int kCoefficientDecimals = 6;
// Alarm levels in general format: seven digits and at least three exponent digits.
constexpr int kLevelPrecision = 7;
constexpr int kLevelExponentDigits = 3;

// The one limit that is not written as a plain number; RangeLimitValue translates it.
const QString kPowerOf2Limit = QStringLiteral("2^15");
constexpr double kPowerOf2Value = 32768;

// Builds the texts of one range. A counter is listed by its type alone, the others by both limits
// and the unit. The unit follows without a space: the internal sensor's configuration 0 reads "0
// ... 65535LSB".
TRangeSettings range(const QString& lower, const QString& upper, const QString& type,
                     const QString& unit, bool counter)
{
    return {lower, upper, type, counter ? type : lower + QStringLiteral(" ... ") + upper + unit,
            unit};
}

// Configuration 0 has no case of its own: it shares the default branch with values outside the
// list, so an unknown configuration is shown as 0 ... 1.
TRangeSettings voltageRange(std::uint8_t value)
{
    const QString zero = QStringLiteral("0");
    switch (value) {
    case 1:
        return range(zero, QStringLiteral("2"), C_USVolt(), C_ULVolt(), false);
    case 2:
        return range(zero, QStringLiteral("5"), C_USVolt(), C_ULVolt(), false);
    case 3:
        return range(zero, QStringLiteral("10"), C_USVolt(), C_ULVolt(), false);
    case 4:
        return range(zero, QStringLiteral("20"), C_TSAmp(), C_USAmp(), false);
    case 5:
        return range(QStringLiteral("4"), QStringLiteral("20"), C_TSAmp(), C_USAmp(), false);
    default:
        return range(zero, QStringLiteral("1"), C_USVolt(), C_ULVolt(), false);
    }
}

// Counters have the limits 0 and 1, so the two-point fields show A0 as the lower range value and
// A0 + A1 as the upper.
TRangeSettings counterRange(std::uint8_t value)
{
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    switch (value) {
    case 0:
        return range(zero, one, C_TLCounts(), C_USCounts(), true);
    case 1:
        return range(zero, one, C_TLFreq(), C_USFreq(), true);
    case 2:
        return range(zero, one, C_TLCount(), C_USCount(), true);
    default:
        return range(zero, one, C_ULCounts(), C_USCounts(), true);
    }
}

TRangeSettings integerRange(std::uint8_t value)
{
    const QString lsb = QStringLiteral("LSB");
    return value == 1
               ? range(QStringLiteral("0"), kPowerOf2Limit, QStringLiteral("LONGINT"), lsb, false)
               : range(QStringLiteral("0"), QStringLiteral("65535"), QStringLiteral("INTEGER"), lsb,
                       false);
}

// Must agree with the cases of the three range functions: the choice offers this many entries, and
// the index picked becomes the InputConfiguration.
int rangeCount(std::uint32_t componentType)
{
    switch (componentType) {
    case ctCounter:
        return 3;
    case ctInternalSensor:
        return 2;
    default:
        return 6;
    }
}

// The index of an entry is stored as TransferFunction, so the order must be that of the tf
// constants.
QStringList transferFunctionNames()
{
    return {C_Linear(), C_Quadratic(), C_Exp(), C_Log(), QStringLiteral("c/(bx + a)")};
}

bool isTwoPointField(const QString& control)
{
    return control == kSignalLo || control == kSignalHi || control == kRangeLo ||
           control == kRangeHi;
}

// Gives -1 for a control that is no coefficient; callers test for k >= 0.
int coefficientOf(const QString& control)
{
    for (std::size_t i = 0; i < kCoefficient.size(); ++i)
        if (control == kCoefficient[i])
            return int(i);
    return -1;
}

} // namespace

// The size must match the number of rows: a longer list does not compile, and a shorter one leaves
// empty rows at the end.
const TEditorField kAnalogueInputFields[32] = {
    {"InputSignalComboBox", "Signal Type", 0, TFieldType::Choice},
    {"ValueEdit", "Value", 18, TFieldType::Text, 0, 16},
    {"UnitEdit", "Unit", 35, TFieldType::Text, 0, 8},
    {"SensorEdit", "Sensor", 1, TFieldType::Text, 0, 16},
    {"TransferFunctionCheckBox", "Transfer Function", -1, TFieldType::Check},
    {"TransferFunctionComboBox", "", 44, TFieldType::Choice},
    {"FunctionResultLabel", "", -1, TFieldType::Label},
    {"SignalLoEdit", "Lower Range Limit", -1, TFieldType::Real, -kDoubleMax, kDoubleMax, "",
     ffGeneral, 15, 0},
    {"SignalLoUnitLabel", "", -1, TFieldType::Label},
    {"RangeLoEdit", "", -1, TFieldType::Real, -kDoubleMax, kDoubleMax, "", ffFixed, kRangePrecision,
     kRangeDecimals},
    {"RangeLoUnitLabel", "", -1, TFieldType::Label},
    {"SignalHiEdit", "Upper Range Limit", -1, TFieldType::Real, -kDoubleMax, kDoubleMax, "",
     ffGeneral, 15, 0},
    {"SignalHiUnitLabel", "", -1, TFieldType::Label},
    {"RangeHiEdit", "", -1, TFieldType::Real, -kDoubleMax, kDoubleMax, "", ffFixed, kRangePrecision,
     kRangeDecimals},
    {"RangeHiUnitLabel", "", -1, TFieldType::Label},
    {"a0Edit", "A0 =", 45, TFieldType::Real, -kSingleMax, kSingleMax, "", ffFixed,
     kCoefficientPrecision, kCoefficientDecimals},
    {"a0UnitLabel", "", -1, TFieldType::Label},
    {"a1Edit", "A1 =", 49, TFieldType::Real, -kSingleMax, kSingleMax, "", ffFixed,
     kCoefficientPrecision, kCoefficientDecimals},
    {"a1UnitLabel", "", -1, TFieldType::Label},
    {"a2Edit", "A2 =", 53, TFieldType::Real, -kSingleMax, kSingleMax, "", ffFixed,
     kCoefficientPrecision, kCoefficientDecimals},
    {"a2UnitLabel", "", -1, TFieldType::Label},
    {"a3Edit", "A3 =", 57, TFieldType::Real, -kSingleMax, kSingleMax, "", ffFixed,
     kCoefficientPrecision, kCoefficientDecimals},
    {"a3UnitLabel", "", -1, TFieldType::Label},
    {"AlarmLevelLabel", "", -1, TFieldType::Label},
    {"CmpWindowLoEdit", "lower than", 61, TFieldType::Real, -kSingleMax, kSingleMax, "", ffGeneral,
     kLevelPrecision, kLevelExponentDigits},
    {"CmpWindowLoUnitLabel", "", -1, TFieldType::Label},
    {"AlarmIndexLoComboBox", "Alarm index lower than", 69, TFieldType::Output},
    {"CmpWindowHiEdit", "higher than", 65, TFieldType::Real, -kSingleMax, kSingleMax, "", ffGeneral,
     kLevelPrecision, kLevelExponentDigits},
    {"CmpWindowHiUnitLabel", "", -1, TFieldType::Label},
    {"AlarmIndexHiComboBox", "Alarm index higher than", 70, TFieldType::Output},
    {"DisableAutoAlertResetCheckBox", "Disable Auto Alert Reset", 71, TFieldType::Check},
    {"AlertConfirmationCheckBox", "Alert Confirmation", 71, TFieldType::Check},
};

// A type that is neither counter nor internal sensor is treated as an analogue input, so the 8-bit
// and 12-bit types share one list of ranges.
TRangeSettings RangeSettings(std::uint32_t componentType, std::uint8_t inputConfiguration)
{
    switch (componentType) {
    case ctCounter:
        return counterRange(inputConfiguration);
    case ctInternalSensor:
        return integerRange(inputConfiguration);
    default:
        return voltageRange(inputConfiguration);
    }
}

QStringList InputRangeTexts(std::uint32_t componentType)
{
    QStringList texts;
    // The position of a text in the list is its configuration value, which opened() and
    // FieldChanged depend on.
    for (int value = 0; value < rangeCount(componentType); ++value)
        texts << RangeSettings(componentType, std::uint8_t(value)).InputRangeText;
    return texts;
}

// Turns a limit text of RangeSettings back into a number: "2^15" gives 32768, "20" gives 20, and a
// text that cannot be parsed gives 0.
double RangeLimitValue(const QString& text)
{
    if (text == kPowerOf2Limit)
        return kPowerOf2Value;
    double value = 0;
    return TryStrToFloat(text, value, RegionalFormatSettings()) ? value : 0;
}

// The base class is given the 8-bit type, but accepts() admits three more, so the code here asks
// component().ComponentType instead of relying on this one.
TAnalogueInputEditor::TAnalogueInputEditor()
    : TComponentEditor(ctAnalogue8Bit, kAnalogueInputFields)
{
}

// A type added here falls into the default branches of rangeCount and RangeSettings unless it gets
// its own case there.
bool TAnalogueInputEditor::accepts(std::uint32_t componentType) const
{
    return componentType == ctAnalogue8Bit || componentType == ctAnalogue12Bit ||
           componentType == ctCounter || componentType == ctInternalSensor;
}

// The check box switches a linear function from points to coefficients. Other functions cannot be
// described by two points and use the coefficients whatever the box says.
bool TAnalogueInputEditor::TwoPointMode() const
{
    return record_.SensorCalibration.TransferFunction == tfLinear &&
           !fields_.Checked(kFunctionCheck);
}

std::optional<QString> TAnalogueInputEditor::opened()
{
    // Cleared first, so that nothing of a component opened earlier can show through.
    record_ = {};
    DecodeSensorConfiguration(component(), record_, language(), byteOrder());
    const std::uint32_t type = component().ComponentType;
    fields_.OpenChoice(kSignalType, InputRangeTexts(type), record_.InputConfiguration);
    fields_.OpenChoice(kFunction, transferFunctionNames(),
                       record_.SensorCalibration.TransferFunction);
    const TOutputList outputs(configuration(), true);
    fields_.OpenOutput(kAlarmIndexLo, TOutputChoice(outputs, record_.AlarmIndexLo, false));
    fields_.OpenOutput(kAlarmIndexHi, TOutputChoice(outputs, record_.AlarmIndexHi, false));
    fields_.Open(kValue, record_.SensorValue);
    fields_.Open(kUnit, record_.PhysicalUnit);
    fields_.Open(kSensor, record_.SensorName);
    fields_.Open(kAlarmLo, ShortestSingleText(record_.AlarmLevelLo));
    fields_.Open(kAlarmHi, ShortestSingleText(record_.AlarmLevelHi));
    fields_.OpenCheck(kDisableReset, record_.AlertFlags & kDisableAutoAlertReset);
    fields_.OpenCheck(kConfirmation, record_.AlertFlags & kAlertConfirmation);
    // Hidden here once, as refresh() changes the visibility of the first three coefficients only.
    // A3 still keeps its decoded value in record_, which apply() hands to the encoder.
    fields_.SetVisible(kCoefficient[3], false);
    fields_.SetVisible(kCoefficientUnit[3], false);
    // The coefficient fields open with the decoded values, so that what is not edited keeps
    // its bits; refresh() shows them again whenever the display changes.
    for (std::size_t i = 0; i < kCoefficient.size(); ++i)
        fields_.OpenNumber(kCoefficient[i], double(record_.SensorCalibration.A[i]));
    // Comes last because it reads the value and unit fields and the coefficients filled above.
    refresh();
    return std::nullopt;
}

// Rebuilds the dependent captions and units, then either the two-point fields or the coefficients
// with their formula. It does not write to record_ itself, but it does overwrite the number
// fields, so it must not run while one of them is being typed in.
void TAnalogueInputEditor::refresh()
{
    fields_.SetText(kAlarmLevel,
                    C_AlarmCondition(QLatin1Char('"') + fields_.Text(kValue) + QLatin1Char('"')));
    const QString unit = fields_.Text(kUnit);
    fields_.SetText(kAlarmLoUnit, unit);
    fields_.SetText(kAlarmHiUnit, unit);

    const TRangeSettings settings =
        RangeSettings(component().ComponentType, record_.InputConfiguration);
    const TCalibrationCoefficients& a = record_.SensorCalibration.A;
    const bool twoPoint = TwoPointMode();
    for (const QString& control : {kSignalLo, kSignalLoUnit, kRangeLo, kRangeLoUnit, kSignalHi,
                                   kSignalHiUnit, kRangeHi, kRangeHiUnit})
        fields_.SetVisible(control, twoPoint);
    // Switches the three coefficients together; outside two-point mode, the visibility of A2 is
    // decided again further down, by the function.
    for (int i = 0; i < kShownCoefficients; ++i) {
        fields_.SetVisible(kCoefficient[std::size_t(i)], !twoPoint);
        fields_.SetVisible(kCoefficientUnit[std::size_t(i)], !twoPoint);
    }
    fields_.SetVisible(kFunction, !twoPoint);
    fields_.SetVisible(kFormula, !twoPoint);
    if (twoPoint) {
        fields_.SetText(kSignalLoUnit, settings.InputUnitText);
        fields_.SetText(kSignalHiUnit, settings.InputUnitText);
        fields_.SetText(kRangeLoUnit, unit);
        fields_.SetText(kRangeHiUnit, unit);
        const double lower = RangeLimitValue(settings.LowerLimitText);
        const double upper = RangeLimitValue(settings.UpperLimitText);
        // Shows the calibration line at both ends of the signal range: with A0 = -50 and A1 = 10,
        // an input of 0 ... 10 gives -50 and 50. Widening to double first keeps the product from
        // being rounded to single.
        fields_.SetNumber(kRangeLo, double(a[1]) * lower + double(a[0]));
        fields_.SetNumber(kRangeHi, double(a[1]) * upper + double(a[0]));
        // Signal points typed earlier give way to the ends of the range. The four fields still
        // describe the stored line, because the range values above were calculated for these same
        // limits.
        fields_.SetNumber(kSignalLo, lower, settings.LowerLimitText);
        fields_.SetNumber(kSignalHi, upper, settings.UpperLimitText);
        return;
    }
    const QString value = fields_.Text(kValue).left(kFormulaValueLength);
    const QString& i = settings.InputUnitText;
    QString formula;
    // The units for a linear function; the cases below replace those that differ. For a value in
    // °C and an input in V, A0 is in °C and A1 in °C/V.
    std::array<QString, kShownCoefficients> units = {unit, unit + QLatin1Char('/') + i, QString()};
    switch (record_.SensorCalibration.TransferFunction) {
    case tfLinear:
        formula = QStringLiteral(" = A1*IN + A0");
        break;
    case tfQuadratic:
        formula = QStringLiteral(" = A2*IN² + A1*IN + A0");
        units[2] = unit + QLatin1Char('/') + i + QStringLiteral("²");
        break;
    case tfExponential:
        // As the results evaluate it: A1 * exp(A2 * x) + A0.
        formula = QStringLiteral(" = A1 * EXP[A2*IN] + A0");
        // An exponent has no unit, so A2 cancels the input's unit and A1 carries the value's.
        units[1] = unit;
        units[2] = QStringLiteral("1/") + i;
        break;
    case tfLogarithmic:
        formula = QStringLiteral(" = A2 * LN[A1*IN] + A0");
        // The logarithm's argument has no unit either, so here A1 cancels the input's unit and A2
        // carries the value's.
        units[1] = QStringLiteral("1/") + i;
        units[2] = unit;
        break;
    case tfHyperbolic:
        formula = QStringLiteral(" = A2 / (A1 * IN + A0)");
        units[1] = i + QLatin1Char('/') + unit;
        units[2] = unit;
        break;
    // An unknown function leaves the formula empty; the label is then blanked instead of showing
    // the value's name alone, and A2 is hidden.
    default:
        break;
    }
    fields_.SetText(kFormula, formula.isEmpty() ? QString() : value + formula);
    // A2 belongs to the functions other than the linear one. The comparison needs the tf constants
    // from tfQuadratic to tfHyperbolic to be consecutive.
    const bool third = record_.SensorCalibration.TransferFunction >= tfQuadratic &&
                       record_.SensorCalibration.TransferFunction <= tfHyperbolic;
    fields_.SetVisible(kCoefficient[2], third);
    fields_.SetVisible(kCoefficientUnit[2], third);
    for (std::size_t k = 0; k < units.size(); ++k)
        fields_.SetText(kCoefficientUnit[k], units[k]);
    // Runs over four coefficients, unlike the units, so that the hidden A3 field agrees with
    // record_ too.
    for (std::size_t k = 0; k < kCoefficient.size(); ++k)
        fields_.SetNumber(kCoefficient[k], double(a[k]));
}

// Lays a line through the two points and stores it as A0 and A1. The points (4, 0) and (20, 100)
// give a1 = 100 / 16 = 6.25 and a0 = 0 - 6.25 * 4 = -25.
void TAnalogueInputEditor::calculateTwoPointCalibration()
{
    const auto number = [this](const QString& control) {
        // A field without a number counts as 0. This fits FieldEntered, which blanks a field
        // holding 0.
        return fields_.Number(control).value_or(0);
    };
    const double signalLo = number(kSignalLo);
    const double signalHi = number(kSignalHi);
    const double rangeLo = number(kRangeLo);
    const double rangeHi = number(kRangeHi);
    // Equal signals would divide by zero; with a slope of 0 the result is the constant rangeLo.
    const double a1 = signalHi == signalLo ? 0 : (rangeHi - rangeLo) / (signalHi - signalLo);
    TCalibrationCoefficients& a = record_.SensorCalibration.A;
    a[1] = float(a1);
    // Takes the slope in double rather than the rounded a[1], so that its rounding error does not
    // spread into A0.
    a[0] = float(rangeLo - a1 * signalLo);
}

// Carries into record_ what other fields depend on; names, alarm settings and alert flags wait for
// apply(). The branches for two-point fields and coefficients leave out refresh(), which would
// rewrite the very field being typed in.
void TAnalogueInputEditor::FieldChanged(const QString& control)
{
    if (control == kSignalType) {
        // With nothing selected the stored configuration stays as it is.
        if (fields_.Selected(kSignalType) >= 0)
            record_.InputConfiguration = std::uint8_t(fields_.Selected(kSignalType));
        refresh();
    } else if (control == kFunction) {
        if (fields_.Selected(kFunction) >= 0)
            record_.SensorCalibration.TransferFunction = std::uint8_t(fields_.Selected(kFunction));
        refresh();
    } else if (control == kValue || control == kUnit || control == kFunctionCheck) {
        // The check box has no place in record_: it only changes which fields refresh() shows.
        refresh();
    } else if (isTwoPointField(control)) {
        // The new line reaches A0 and A1 at once, so a later switch to the coefficients shows it.
        calculateTwoPointCalibration();
    } else if (const int k = coefficientOf(control); k >= 0) {
        float& a = record_.SensorCalibration.A[std::size_t(k)];
        a = fields_.Single(control, a);
    }
}

void TAnalogueInputEditor::FieldLeft(const QString& control)
{
    // A typed number is shown again in the shortest text that reads back as the same single,
    // so that what the field shows is what OK writes.
    if (!fields_.Edited(control))
        return;
    // FieldChanged has already put a typed coefficient into record_ as a single, so the text is
    // made from there. Alarm levels reach record_ only in apply() and are read from the field
    // instead.
    if (const int k = coefficientOf(control); k >= 0)
        fields_.SetText(control, ShortestSingleText(record_.SensorCalibration.A[std::size_t(k)]));
    else if (control == kAlarmLo || control == kAlarmHi)
        fields_.SetText(control, ShortestSingleText(fields_.Single(control, 0)));
}

// Empties a number field holding 0 when the user enters it, so that a number can be typed without
// deleting the zero first. Hidden fields and other types are left alone.
void TAnalogueInputEditor::FieldEntered(const QString& control)
{
    const TEditorField& field = fields_.Field(control);
    if (field.Type != TFieldType::Real || !fields_.Visible(control))
        return;
    const std::optional<double> value = fields_.Number(control);
    // A field whose text is no number is emptied as well.
    if (!value || *value == 0)
        fields_.SetText(control, QString());
}

// The input configuration, transfer function and coefficients are already in record_ through
// FieldChanged, so only the remaining fields are read here.
void TAnalogueInputEditor::apply()
{
    record_.SensorName = fields_.Text(kSensor);
    record_.SensorValue = fields_.Text(kValue);
    record_.PhysicalUnit = fields_.Text(kUnit);
    record_.AlarmLevelLo = fields_.Single(kAlarmLo, record_.AlarmLevelLo);
    record_.AlarmLevelHi = fields_.Single(kAlarmHi, record_.AlarmLevelHi);
    record_.AlarmIndexLo = std::int8_t(fields_.Output(kAlarmIndexLo).Index());
    record_.AlarmIndexHi = std::int8_t(fields_.Output(kAlarmIndexHi).Index());
    // Both boxes ticked give 1 | 2 = 3. The byte is built anew from these two bits, so a further
    // flag needs its own term here.
    record_.AlertFlags =
        std::uint8_t((fields_.Checked(kDisableReset) ? kDisableAutoAlertReset : 0) |
                     (fields_.Checked(kConfirmation) ? kAlertConfirmation : 0));
    // Must stay last: it writes the record to the component, and a field read after it would not
    // be included.
    EncodeSensorConfiguration(record_, component(), language(), byteOrder());
}
