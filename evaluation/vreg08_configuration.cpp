/*
 * Gives typed access to a regulator's configuration block and turns its raw readings into physical
 * results. T_VREG08_Configuration and its three field objects work on the same raw block at fixed
 * offsets, which is why setRaw has to rebind them together. The operation mode decides which
 * calibration curve applies, or both in series, and so steers CalculateResult as well as the
 * control value's text and editor. Number texts use the format supplied by one shared hook, or the
 * default settings when none is installed.
 */
#include "evaluation/vreg08_configuration.h"

#include "core/model/exceptions.h"
#include "core/platform/dialog_service.h"
#include "core/text/float_text.h"
#include "core/text/format.h"
#include "core/text/number_parse.h"
#include "evaluation/results_log.h"

#include <cmath>
#include <limits>

namespace {

// The fields are packed without gaps, each offset being the previous one plus its size; for
// example the output unit at 61 takes 9 bytes and the input characteristic starts at 70. The last
// field is the single byte at 123.
constexpr int kOperationModeAt = 0;
constexpr int kRegulatorNameAt = 1;
constexpr int kInputValueAt = 18;
constexpr int kInputUnitAt = 35;
constexpr int kOutputValueAt = 44;
constexpr int kOutputUnitAt = 61;
constexpr int kInputCharacteristicAt = 70;
constexpr int kOutputCharacteristicAt = 87;
constexpr int kRegulatorCharacteristicAt = 104;
constexpr int kStartUpVoltageAt = 117;
constexpr int kLogDataAt = 121;
constexpr int kToleranceAt = 122;
constexpr int kOutOfRangeAlarmIndexAt = 123;
constexpr int kNameSize = 17;
constexpr int kUnitSize = 9;

// Offsets inside the fields.
constexpr int kTransferFunctionOffset = 0;
// The function byte and four coefficients of 4 bytes fill 1 + 4 * 4 = 17 bytes, which is the
// distance from 70 to 87 between the two characteristics.
constexpr int kFirstCalOffset = 1;
constexpr int kRegulatorTypeOffset = 0;
// Three floats behind the type byte fill 1 + 3 * 4 = 13 bytes, so the field at 104 ends where the
// start-up voltage begins at 117.
constexpr int kKPOffset = 1;
constexpr int kTIOffset = 5;
constexpr int kTDOffset = 9;

// Raw regulator voltages count in 1/128 V.
constexpr double kRawUnitsPerVolt = 128.0;
// Control values are millivolts in this range.
constexpr std::int32_t kMaxControlValue = 2000;
constexpr double kMillivoltsPerVolt = 1000.0;
constexpr int kControlValueDigits = 7;
constexpr int kVoltageDigits = 4;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TNumberFormatHook& numberFormatHook()
{
    // A static inside the function is built on first use, so a hook can be installed during
    // program start without depending on the order in which source files are initialised.
    static TNumberFormatHook hook;
    return hook;
}

} // namespace

void InstallRegulatorNumberFormat(TNumberFormatHook hook)
{
    // This replaces an earlier hook; installing an empty one brings the default format back.
    numberFormatHook() = std::move(hook);
}

TFormatSettings RegulatorNumberFormat()
{
    const TNumberFormatHook& hook = numberFormatHook();
    // The hook is asked on each call, so a changed number format shows in the next text without a
    // new installation.
    return hook ? hook() : DefaultFormatSettings();
}

// --- TSensorCalibrationField

std::uint8_t TSensorCalibrationField::TransferFunction() const
{
    return _getByte(_position + kTransferFunctionOffset);
}

void TSensorCalibrationField::setTransferFunction(std::uint8_t value)
{
    _setByte(_position + kTransferFunctionOffset, value);
}

float TSensorCalibrationField::Cal(int i) const
{
    // The offset is counted from the start of the field, without _position, unlike in the byte
    // accessors above. Coefficient 2 is at 1 + 4 * 2 = 9.
    return _getCheckedSingle(kFirstCalOffset + 4 * i);
}
void TSensorCalibrationField::setCal(int i, float value)
{
    _setSingle(kFirstCalOffset + 4 * i, value);
}

std::optional<TCalibrationCoefficients> TSensorCalibrationField::coefficients() const
{
    // Only the coefficients the function uses are read (and checked).
    switch (TransferFunction()) {
    // Coefficients the function does not use are passed on as 0, so odd bytes in their place
    // cannot affect or fail a linear curve.
    case tfLinear:
        return TCalibrationCoefficients{Cal(0), Cal(1), 0, 0};
    case tfQuadratic:
    case tfExponential:
    case tfLogarithmic:
        return TCalibrationCoefficients{Cal(0), Cal(1), Cal(2), 0};
    // Any other function number, the hyperbolic one included, has no coefficients. VoltageToResult
    // turns that into 0 and ResultToVoltage into NaN.
    default:
        return std::nullopt;
    }
}

double TSensorCalibrationField::VoltageToResult(double volts) const
{
    // An exception while reading a coefficient ends as NaN, so a damaged characteristic costs only
    // its own values and not the caller's whole run.
    try {
        const std::optional<TCalibrationCoefficients> cal = coefficients();
        if (!cal)
            return 0;
        const double result = CharacteristicValue(TransferFunction(), *cal, volts);
        // Infinities become NaN too, which leaves callers a single failure value to test for.
        return std::isfinite(result) ? result : kNaN;
    } catch (const std::exception&) {
        return kNaN;
    }
}

double TSensorCalibrationField::ResultToVoltage(double result) const
{
    try {
        const std::optional<TCalibrationCoefficients> cal = coefficients();
        return cal ? CharacteristicInverse(TransferFunction(), *cal, result) : kNaN;
    } catch (const std::exception&) {
        return kNaN;
    }
}

// --- TRegulatorCharacteristicField

std::uint8_t TRegulatorCharacteristicField::RegulatorType() const
{
    return _getByte(_position + kRegulatorTypeOffset);
}
void TRegulatorCharacteristicField::setRegulatorType(std::uint8_t value)
{
    _setByte(_position + kRegulatorTypeOffset, value);
}
float TRegulatorCharacteristicField::KP() const
{
    return _getCheckedSingle(kKPOffset);
}
void TRegulatorCharacteristicField::setKP(float value)
{
    _setSingle(kKPOffset, value);
}
float TRegulatorCharacteristicField::TI() const
{
    return _getCheckedSingle(kTIOffset);
}
void TRegulatorCharacteristicField::setTI(float value)
{
    _setSingle(kTIOffset, value);
}
float TRegulatorCharacteristicField::TD() const
{
    return _getCheckedSingle(kTDOffset);
}
void TRegulatorCharacteristicField::setTD(float value)
{
    _setSingle(kTDOffset, value);
}

// --- T_VREG08_Configuration

T_VREG08_Configuration::T_VREG08_Configuration(PRComponentConfiguration raw, std::uint32_t language,
                                               std::uint32_t byteOrder)
    : TTOVR_Component(raw, language, byteOrder),
      _inputCharacteristic(raw, kInputCharacteristicAt, language, byteOrder),
      _outputCharacteristic(raw, kOutputCharacteristicAt, language, byteOrder),
      _regulatorCharacteristic(raw, kRegulatorCharacteristicAt, language, byteOrder)
{
}

void T_VREG08_Configuration::setRaw(PRComponentConfiguration raw)
{
    // The fields follow the block.
    TTOVR_Component::setRaw(raw);
    // The field objects were built with the old block and would go on reading and writing it if
    // they were not rebuilt. They take language and byte order from the base class, which keeps
    // both.
    _inputCharacteristic = TSensorCalibrationField(raw, kInputCharacteristicAt, _language, _format);
    _outputCharacteristic =
        TSensorCalibrationField(raw, kOutputCharacteristicAt, _language, _format);
    _regulatorCharacteristic =
        TRegulatorCharacteristicField(raw, kRegulatorCharacteristicAt, _language, _format);
}

std::uint8_t T_VREG08_Configuration::OperationMode() const
{
    return _getByte(kOperationModeAt);
}
void T_VREG08_Configuration::setOperationMode(std::uint8_t value)
{
    _setByte(kOperationModeAt, value);
}
QString T_VREG08_Configuration::RegulatorName() const
{
    return _getText(kRegulatorNameAt, kNameSize);
}
void T_VREG08_Configuration::setRegulatorName(const QString& value)
{
    _setText(kRegulatorNameAt, kNameSize, value);
}
QString T_VREG08_Configuration::InputValue() const
{
    return _getText(kInputValueAt, kNameSize);
}
void T_VREG08_Configuration::setInputValue(const QString& value)
{
    _setText(kInputValueAt, kNameSize, value);
}
QString T_VREG08_Configuration::InputUnit() const
{
    return _getText(kInputUnitAt, kUnitSize);
}
void T_VREG08_Configuration::setInputUnit(const QString& value)
{
    _setText(kInputUnitAt, kUnitSize, value);
}
QString T_VREG08_Configuration::OutputValue() const
{
    return _getText(kOutputValueAt, kNameSize);
}
void T_VREG08_Configuration::setOutputValue(const QString& value)
{
    _setText(kOutputValueAt, kNameSize, value);
}
QString T_VREG08_Configuration::OutputUnit() const
{
    return _getText(kOutputUnitAt, kUnitSize);
}
void T_VREG08_Configuration::setOutputUnit(const QString& value)
{
    _setText(kOutputUnitAt, kUnitSize, value);
}
float T_VREG08_Configuration::StartUpVoltage() const
{
    return _getCheckedSingle(kStartUpVoltageAt);
}
void T_VREG08_Configuration::setStartUpVoltage(float value)
{
    _setSingle(kStartUpVoltageAt, value);
}
std::uint8_t T_VREG08_Configuration::LogData() const
{
    return _getByte(kLogDataAt);
}
void T_VREG08_Configuration::setLogData(std::uint8_t value)
{
    _setByte(kLogDataAt, value);
}
std::uint8_t T_VREG08_Configuration::Tolerance() const
{
    return _getByte(kToleranceAt);
}
void T_VREG08_Configuration::setTolerance(std::uint8_t value)
{
    _setByte(kToleranceAt, value);
}
std::uint8_t T_VREG08_Configuration::OutOfRangeAlarmIndex() const
{
    return _getByte(kOutOfRangeAlarmIndexAt);
}
void T_VREG08_Configuration::setOutOfRangeAlarmIndex(std::uint8_t value)
{
    _setByte(kOutOfRangeAlarmIndexAt, value);
}

QString T_VREG08_Configuration::_getValue(std::uint8_t index) const
{
    // A regulator has one result, so index 0 is the only one accepted; the unit and spectrometer
    // queries follow the same rule.
    if (index != 0)
        throw EInvalidResultID(
            "T_VREG08_Configuration: Tried to access Value for an invalid Result ID", index, 1);
    return InputValue();
}

QString T_VREG08_Configuration::_getUnit(std::uint8_t index) const
{
    if (index != 0)
        throw EInvalidResultID(
            "T_VREG08_Configuration: Tried to access Value for an invalid Result ID", index, 1);
    return InputUnit();
}

bool T_VREG08_Configuration::_hasSpectrometer(std::uint8_t index) const
{
    if (index != 0)
        throw EInvalidResultID(
            "T_VREG08_Configuration: Tried to access Value for an invalid Result ID", index, 1);
    return false;
}

double T_VREG08_Configuration::VoltageToResult(double volts) const
{
    switch (OperationMode()) {
    case kVregInputCharacteristic:
        return _inputCharacteristic.VoltageToResult(volts);
    case kVregOutputCharacteristic:
        return _outputCharacteristic.VoltageToResult(volts);
    case kVregBothInSeries:
        // The result of the input curve is the argument of the output curve. With 2x + 1 as input
        // and 10x as output, 0.5 V gives 2 and then 20. A NaN from the first curve stays NaN
        // through any known second function.
        return _outputCharacteristic.VoltageToResult(_inputCharacteristic.VoltageToResult(volts));
    default:
        return 0;
    }
}

int T_VREG08_Configuration::CalculateResult(ConstBytes record, std::int32_t offset,
                                            TResult& result) const
{
    // The calculation reads the sum at 1, the sample count at 5, the minimum at 9 and the maximum
    // at 10, counted from `offset`; the byte at `offset` itself is not used.
    const auto sum = static_cast<std::int32_t>(ReadFrameInt32(record, offset + 1, _format));
    const auto count = static_cast<std::int32_t>(ReadFrameInt32(record, offset + 5, _format));
    // Covers the two single bytes before they are indexed directly below.
    RequireRange(record.size(), offset + 9, 2);
    const std::uint8_t rawMinimum = record[static_cast<std::size_t>(offset) + 9];
    const std::uint8_t rawMaximum = record[static_cast<std::size_t>(offset) + 10];

    // The division is done in double, so the fraction is kept: a sum of 25700 over 100 samples
    // gives 257 raw units, or 2.0078125 V. Without samples the mean is 0, and the result is the
    // curve's value at 0 V.
    const double mean = count > 0 ? static_cast<double>(sum) / count : 0.0;
    result.MeanValue = VoltageToResult(mean / kRawUnitsPerVolt);
    // Minimum and maximum are single bytes, so they reach at most 255 / 128 = 1.9921875 V.
    result.Minimum = VoltageToResult(rawMinimum / kRawUnitsPerVolt);
    result.Maximum = VoltageToResult(rawMaximum / kRawUnitsPerVolt);
    result.Deviation = 0;
    result.Specifier = kSpecPlain;
    qCDebug(lcComponentResults).noquote()
        << Format(QStringLiteral("%s -> %f, %f, %f"),
                  {RegulatorName(), result.MeanValue, result.Minimum, result.Maximum});
    return 1;
}

QString T_VREG08_Configuration::VRegGetControlValueText(std::int32_t controlValue) const
{
    const std::uint8_t mode = OperationMode();
    if (mode == kVregInputCharacteristic || mode == kVregOutputCharacteristic) {
        // Both limits are valid values, so the range runs from 0 V to 2 V inclusive.
        if (controlValue < 0 || controlValue > kMaxControlValue)
            return QStringLiteral("Value out of range!");
        const double volts = controlValue / kMillivoltsPerVolt;
        const bool input = mode == kVregInputCharacteristic;
        const TSensorCalibrationField& characteristic =
            input ? _inputCharacteristic : _outputCharacteristic;
        const TFormatSettings format = RegulatorNumberFormat();
        // With a linear curve of 20x, the unit "bar" and a decimal point, 1250 gives "PID-Reg.
        // setpoint: 25bar (1.25V)".
        return (input ? QStringLiteral("PID-Reg. setpoint: ") : QStringLiteral("Output signal: ")) +
               FloatToStrF(characteristic.VoltageToResult(volts), ffGeneral, kControlValueDigits, 0,
                           format) +
               (input ? InputUnit() : OutputUnit()) + QStringLiteral(" (") +
               FloatToStrF(volts, ffGeneral, kVoltageDigits, 0, format) + QStringLiteral("V)");
    }
    if (mode == kVregBothInSeries)
        return controlValue != 0 ? QStringLiteral("AIN sampling on")
                                 : QStringLiteral("AIN sampling off");
    // An unknown operation mode has no control value to describe and gives an empty text.
    return {};
}

bool T_VREG08_Configuration::VRegEditControlValue(std::int32_t& controlValue) const
{
    const std::uint8_t mode = OperationMode();
    if (mode == kVregBothInSeries) {
        // In this mode the value is a switch and no dialog is shown: 0 becomes 1 and 1 becomes 0,
        // while negative numbers count as off and larger ones as on. The new state is in
        // controlValue although false is returned.
        controlValue = controlValue < 1 ? 1 : 0;
        return false;
    }
    if (mode != kVregInputCharacteristic && mode != kVregOutputCharacteristic)
        return false;

    // This happens before the dialog opens, so a value out of range stays 0 even when the user
    // cancels.
    if (controlValue < 0 || controlValue > kMaxControlValue)
        controlValue = 0;
    const bool input = mode == kVregInputCharacteristic;
    const TSensorCalibrationField& characteristic =
        input ? _inputCharacteristic : _outputCharacteristic;
    const TFormatSettings format = RegulatorNumberFormat();

    InputRequest request;
    request.caption = RegulatorName();
    request.prompt = (input ? Format(QStringLiteral("PID-Reg. setpoint: %s"), {InputValue()})
                            : Format(QStringLiteral("Output signal: %s"), {OutputValue()})) +
                     QStringLiteral("[") + (input ? InputUnit() : OutputUnit()) +
                     QStringLiteral("]");
    // The user sees and edits the physical value, not millivolts; the answer goes back through the
    // inverse of the same curve.
    request.initialText =
        FloatToStr(characteristic.VoltageToResult(controlValue / kMillivoltsPerVolt), format);
    const std::optional<QString> answer = dialogService().askText(request);
    if (!answer)
        return false;

    // Text that is not a number counts as a physical value of 0, which need not be 0 mV. On the
    // curve 20x + 5 it means -0.25 V and is refused below.
    const double entered = StrToFloatDef(*answer, 0.0, format);
    // A value without a voltage (NaN) is out of range as well.
    const double millivolts =
        std::nearbyint(characteristic.ResultToVoltage(entered) * kMillivoltsPerVolt);
    // The test is written as "not inside" because NaN fails each comparison; asking for "below 0
    // or above the limit" would let it through to the integer cast, where it is undefined.
    // Rounding comes first, so 2000.4 mV is still accepted as 2000.
    if (!(millivolts >= 0 && millivolts <= kMaxControlValue)) {
        controlValue = 0;
        showMessageText(QStringLiteral("Value out of range, auto-set to zero!"));
        return false;
    }
    // The value is already a whole number from 0 to 2000 here, so the cast loses nothing.
    controlValue = static_cast<std::int32_t>(millivolts);
    return true;
}
