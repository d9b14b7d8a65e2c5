/*
 * Turns the bytes of one component in a data record into result values and, separately, finds the
 * name and unit of a result. CalculateComponentResult gathers configuration, slot, data bytes and
 * byte-order flag into one context and passes it to the function chosen by component type, which
 * appends to a list. Spectrometers take a path of their own. Data too short for a type end as "no
 * valid result" instead of an error. GetComponentResultName needs no record: it works from the
 * configuration slot alone and decodes it again on each call.
 */
#include "evaluation/component_results.h"

#include "core/i18n/translate.h"
#include "core/model/device_generation.h"
#include "core/model/exceptions.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "evaluation/calculator_configuration.h"
#include "evaluation/component_block.h"
#include "evaluation/i2c_sensor_configuration.h"
#include "evaluation/results_log.h"
#include "evaluation/sensor_configuration.h"
#include "evaluation/sensor_results.h"
#include "evaluation/spectrometer_evaluation.h"
#include "evaluation/status_input_configuration.h"
#include "evaluation/transmitter_configuration.h"
#include "evaluation/vreg08_configuration.h"
#include "evaluation/vreg_configuration.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Bytes each type reads from its data; a shorter component has no valid result.
constexpr std::uint32_t kStatusInputsSize = 12;
// The sum lies at bytes 1 to 4, the count at 5 to 8, the minimum at 9 and the maximum at 10, so 11
// bytes are needed.
constexpr std::uint32_t kRegulatorSize = 11;
// The last value read is the four-byte maximum at byte 16, which ends at 20.
constexpr std::uint32_t kTransmitterSize = 20;
// Channel 0 starts at byte 0 of the component's data and channel 1 at byte 14.
constexpr std::int32_t kI2cChannelStride = 14;

// A raw value of 256 is therefore 2 V.
constexpr double kRawUnitsPerVolt = 128.0;
// A transmitter mean above this bound or below the lower one is replaced by the lower bound, not
// clipped to the nearer one.
constexpr double kTransmitterUpperBound = 1e12;
constexpr double kTransmitterLowerBound = -100.0;

// Deviation and Specifier keep the defaults of TResult.
TResult plainResult(double mean, double minimum, double maximum)
{
    TResult result;
    result.MeanValue = mean;
    result.Minimum = minimum;
    result.Maximum = maximum;
    return result;
}

void append(TComponentResultList& list, const TResult& result)
{
    list.push_back(TComponentResultValue{result, TBasicData{}});
}

// The component's bytes; empty when the layout places them outside the record.
ConstBytes componentData(ConstBytes record, const TDataRecordLayoutEntry& entry)
{
    // The offset is tested first so that the subtraction cannot wrap below zero. In a record of
    // 100 bytes, offset 90 with length 20 fails because 20 exceeds the remaining 10. The empty
    // view then fails the size checks of the functions that read it.
    if (entry.Offset > record.size() || entry.Length > record.size() - entry.Offset)
        return {};
    return record.subspan(entry.Offset, entry.Length);
}

// A copy of an old regulator's block: the wrapper reads in place and needs writable bytes.
std::array<std::uint8_t, kVREG08BlockSize> vreg08Block(const TComponentInformation& component)
{
    // The copy takes exactly kVREG08BlockSize bytes, so the configuration array of a slot must
    // hold at least that many.
    std::array<std::uint8_t, kVREG08BlockSize> block{};
    std::memcpy(block.data(), component.ComponentConfiguration.data(), block.size());
    return block;
}

// These names serve the log entry of regulatorCharacteristic; an unlisted function keeps its
// number there, for example "unknown:9".
QString characteristicName(std::uint8_t transferFunction)
{
    switch (transferFunction) {
    case tfLinear:
        return QStringLiteral("C_tfLinear");
    case tfQuadratic:
        return QStringLiteral("C_tfQuadratic");
    case tfExponential:
        return QStringLiteral("C_tfExponential");
    case tfLogarithmic:
        return QStringLiteral("C_tfLogarithmic");
    default:
        return QStringLiteral("unknown:") + QString::number(transferFunction);
    }
}

// The input characteristic of a regulator record; 0 and an error entry in the log where the
// exponential or the logarithm cannot be evaluated.
double regulatorCharacteristic(const TSensorCharacteristic& characteristic, double volts)
{
    const double value =
        CharacteristicValue(characteristic.TransferFunction, characteristic.coefficients(), volts);
    // Only these two functions are checked. A linear or quadratic result is returned as it is,
    // without a log entry.
    const bool expOrLn = characteristic.TransferFunction == tfExponential ||
                         characteristic.TransferFunction == tfLogarithmic;
    if (expOrLn && !std::isfinite(value)) {
        qCCritical(lcComponentResults).noquote()
            << Format(QStringLiteral("Error with Voltage: %n SensorCharacterics(%s,%n,%n,%n,%n)"),
                      {volts, characteristicName(characteristic.TransferFunction),
                       double(characteristic.Cal0), double(characteristic.Cal1),
                       double(characteristic.Cal2), double(characteristic.Cal3)});
        return 0;
    }
    return value;
}

// Holds references and a view, not copies, so it must not outlive the arguments of
// CalculateComponentResult. The data view is empty when the layout entry does not fit the record.
struct TComponentContext
{
    const TTOVR_Configuration& configuration;
    const TComponentInformation& component;
    std::uint32_t componentType;
    ConstBytes data;
    std::uint8_t flag;
    TCalculationNotices& notices;
};

void sensorResults(const TComponentContext& c, TComponentResultList& list)
{
    if (c.data.size() < kSensorReadingSize) {
        append(list, kNoValidResult);
        return;
    }
    const std::uint32_t byteOrder = c.configuration.TOVR_ModuleID.ByteOrder;
    const std::uint8_t inputConfiguration = DecodeSensorInputConfiguration(c.component);
    const TSensorCalibration calibration = DecodeSensorCalibration(c.component, byteOrder);
    // Only the two analogue types convert through an ADC scale; counters and internal sensors
    // share the rest of this path but pass a null scale.
    const bool analogue = c.componentType == ctAnalogue8Bit || c.componentType == ctAnalogue12Bit;
    const TAdcScale adc = AdcScale(SensorCapabilityWord(c.configuration.TOVR_ModuleID, c.component),
                                   inputConfiguration);
    // The scale is handed over by address, so adc has to stay alive until SensorResult has used
    // this object.
    const TSensorValue value(calibration, analogue ? &adc : nullptr, c.notices);
    append(list, SensorResult(ReadSensorReading(c.data, 0, c.flag), c.componentType,
                              inputConfiguration, value));
}

void statusInputResults(const TComponentContext& c, TComponentResultList& list)
{
    // Short data give three missing results rather than one, so that the list still has an entry
    // for each status input.
    const bool complete = c.data.size() >= kStatusInputsSize;
    for (int i = 0; i < 3; ++i) {
        if (!complete) {
            append(list, kNoValidResult);
            continue;
        }
        // The cast makes the stored word signed before it becomes a double: 0xFFFFFFFF gives -1,
        // not 4294967295.
        const double value = static_cast<std::int32_t>(ReadFrameInt32(c.data, 4 * i, c.flag));
        append(list, plainResult(value, value, value));
    }
}

void regulatorResults(const TComponentContext& c, TComponentResultList& list)
{
    if (c.data.size() < kRegulatorSize) {
        append(list, kNoValidResult);
        return;
    }
    const TTOVR_ModuleID& moduleId = c.configuration.TOVR_ModuleID;
    // The device generation, not the component type, decides how the block is laid out. The size
    // check above applies to both branches.
    if (DeviceGeneration(moduleId.DeviceType).Vreg08Regulators) {
        // The wrapper works on this local copy, so the copy must be declared before it and live as
        // long.
        auto block = vreg08Block(c.component);
        const T_VREG08_Configuration regulator(block, moduleId.Language, moduleId.ByteOrder);
        TResult result;
        regulator.CalculateResult(c.data, 0, result);
        append(list, result);
        return;
    }
    // Revisions after 0 take their input from another component and carry no characteristic:
    // their result is the input voltage itself.
    TSensorCharacteristic characteristic;
    // This has to come before the decoding: set afterwards, it would overwrite the Cal1 of a block
    // that does carry a characteristic.
    characteristic.Cal1 = 1;
    DecodeVREGInputCharacteristic(c.component, moduleId.ByteOrder, characteristic);
    const auto sum = static_cast<std::int32_t>(ReadFrameInt32(c.data, 1, c.flag));
    const auto count = static_cast<std::int32_t>(ReadFrameInt32(c.data, 5, c.flag));
    // A count of zero or less gives 0 V, which still passes through the characteristic. A sum of
    // 2560 over 10 readings is 256 raw units, hence 2 V.
    const double volts = (count > 0 ? static_cast<double>(sum) / count : 0.0) / kRawUnitsPerVolt;
    // In this order, so that the log tells mean, minimum and maximum apart.
    const double mean = regulatorCharacteristic(characteristic, volts);
    // Minimum and maximum are single raw bytes, so they need no division by the count and reach at
    // most 255 / 128, about 1.99 V.
    const double minimum = regulatorCharacteristic(characteristic, c.data[9] / kRawUnitsPerVolt);
    const double maximum = regulatorCharacteristic(characteristic, c.data[10] / kRawUnitsPerVolt);
    append(list, plainResult(mean, minimum, maximum));
}

void transmitterResults(const TComponentContext& c, TComponentResultList& list)
{
    if (c.data.size() < kTransmitterSize) {
        append(list, kNoValidResult);
        return;
    }
    const double unitFactor = static_cast<double>(
        DecodeTransmitterUnitFactor(c.component, c.configuration.TOVR_ModuleID.ByteOrder));
    const double sum = static_cast<double>(GetFrameSingle(c.data, 4, c.flag));
    const auto count = static_cast<std::int32_t>(ReadFrameInt32(c.data, 8, c.flag));
    // The mean is scaled before the bounds are tested. A sum of 50 over 10 readings with a factor
    // of 1000 gives 5000; a count of zero or less gives 0.
    const double mean = (count > 0 ? sum / count : 0.0) * unitFactor;
    // Only the mean is tested, and a mean exactly on a bound passes. Outside the bounds, the
    // stored minimum and maximum are dropped too, and all three values become -100.
    if (mean > kTransmitterUpperBound || mean < kTransmitterLowerBound) {
        append(list,
               plainResult(kTransmitterLowerBound, kTransmitterLowerBound, kTransmitterLowerBound));
        return;
    }
    const double rawMinimum = static_cast<double>(GetFrameSingle(c.data, 12, c.flag));
    const double rawMaximum = static_cast<double>(GetFrameSingle(c.data, 16, c.flag));
    append(list, plainResult(mean, rawMinimum * unitFactor, rawMaximum * unitFactor));
}

void i2cSensorResults(const TComponentContext& c, TComponentResultList& list)
{
    const std::uint32_t byteOrder = c.configuration.TOVR_ModuleID.ByteOrder;
    for (int channel = 0; channel < kI2cChannels; ++channel) {
        const std::int32_t position = channel * kI2cChannelStride;
        // The whole reading must fit behind the channel's start, so channel 1 needs 14 bytes more
        // than channel 0.
        if (c.data.size() < position + kSensorReadingSize) {
            // Channel 0 always has a value; a channel 1 the data do not carry is missing.
            if (channel == 0)
                append(list, kNoValidResult);
            return;
        }
        const TSensorReading reading = ReadSensorReading(c.data, position, c.flag);
        // Channel 1 without readings ends the list early, while the count reported to the caller
        // still includes it. Channel 0 goes on to SensorResult even when its count is 0, which
        // keeps the list from being empty.
        if (channel > 0 && reading.Count < 1)
            return;
        // Each channel has its own calibration, decoded from the same slot; no ADC scale applies
        // to these sensors.
        const TSensorValue value(DecodeI2cChannelCalibration(c.component, channel, byteOrder),
                                 nullptr, c.notices);
        append(list, SensorResult(reading, ctI2cSensor, 0, value));
    }
}

// The count is handed on to the evaluation by reference instead of coming from the table in
// calculationOf.
TComponentResultList spectrometerResults(const TComponentContext& c, std::uint8_t& count)
{
    const TTOVR_ModuleID& moduleId = c.configuration.TOVR_ModuleID;
    const TSpectrometerInput input{c.component,
                                   moduleId.Language,
                                   moduleId.ByteOrder,
                                   SpectrumFormatWord(moduleId, c.component),
                                   c.component.ComponentRevision,
                                   c.data};
    return EvaluateSpectrometer(input, count);
}

// Results of one type with the number of results it always has.
struct TResultCalculation
{
    // This is the number reported to the caller, even when the function appends fewer values.
    std::uint8_t count;
    void (*calculate)(const TComponentContext&, TComponentResultList&);
};

// Types not listed give no calculation, the calculator among them, since its result needs the
// layout of the whole record. A new type with results needs a case here and one in
// GetComponentResultName, or its values have no name.
std::optional<TResultCalculation> calculationOf(std::uint32_t componentType)
{
    switch (componentType) {
    case ctAnalogue8Bit:
    case ctAnalogue12Bit:
    case ctCounter:
    case ctInternalSensor:
        return TResultCalculation{1, sensorResults};
    case ctStatusInputs:
        return TResultCalculation{3, statusInputResults};
    case ctRegulator:
        return TResultCalculation{1, regulatorResults};
    case ctTransmitter:
        return TResultCalculation{1, transmitterResults};
    case ctI2cSensor:
        return TResultCalculation{kI2cChannels, i2cSensorResults};
    default:
        return std::nullopt;
    }
}

} // namespace

TComponentResultList CalculateComponentResult(const TDataRecordLayoutEntry& entry,
                                              const TTOVR_Configuration& configuration,
                                              ConstBytes record, std::uint8_t& count,
                                              TCalculationNotices& notices)
{
    // The index is checked before the context is built, because the context takes a reference to
    // the slot. The caller's count is not touched.
    if (entry.ComponentIndex >= kComponentSlots)
        return {};
    const TComponentContext context{configuration,
                                    configuration.TOVR_Components[entry.ComponentIndex],
                                    entry.ComponentType,
                                    componentData(record, entry),
                                    ByteOrderFlag(configuration.TOVR_ModuleID.ByteOrder),
                                    notices};
    // This branch comes before the try block, so an EBufferRange thrown by the spectrometer
    // evaluation is not turned into a missing result here but reaches the caller.
    if (entry.ComponentType == ctSpectrometer)
        return spectrometerResults(context, count);

    const std::optional<TResultCalculation> calculation = calculationOf(entry.ComponentType);
    if (!calculation)
        return {};
    // Set only once a calculation is known, so types without results leave it alone, and set
    // before the call, so it holds even if the function throws.
    count = calculation->count;
    TComponentResultList list;
    try {
        // A range error discards values appended before it: if a later channel throws, the value
        // of channel 0 is lost as well and all entries become "no valid result".
        calculation->calculate(context, list);
    } catch (const EBufferRange&) {
        // Bytes the component does not have: no valid result rather than the end of the file.
        list.assign(calculation->count, TComponentResultValue{kNoValidResult, TBasicData{}});
    }
    return list;
}

namespace {

// The name and unit of one result, from the slot's block decoded into its configuration record.
template <typename TConfiguration, typename Decoder, typename Namer>
TResultName decodedResultName(const TComponentInformation& component, std::uint8_t resultIndex,
                              std::uint32_t language, std::uint32_t byteOrder, Decoder decode,
                              Namer name)
{
    // The decoded record exists only during this call. The naming function fills Value and Unit
    // from it and returns the number of results, which is why its return value goes to Count.
    TConfiguration decoded;
    decode(component, decoded, language, byteOrder);
    TResultName result;
    result.Count = name(resultIndex, decoded, result.Value, result.Unit);
    return result;
}

} // namespace

TResultName GetComponentResultName(std::uint8_t componentIndex, std::uint8_t resultIndex,
                                   const TTOVR_Configuration& configuration)
{
    if (componentIndex >= kComponentSlots)
        return {};
    const TComponentInformation& component = configuration.TOVR_Components[componentIndex];
    const TTOVR_ModuleID& moduleId = configuration.TOVR_ModuleID;
    const std::uint32_t language = moduleId.Language;
    const std::uint32_t byteOrder = moduleId.ByteOrder;
    // The type comes from the configuration slot here, whereas CalculateComponentResult goes by
    // the type in the layout entry.
    switch (component.ComponentType) {
    case ctAnalogue8Bit:
    case ctAnalogue12Bit:
    case ctCounter:
    case ctInternalSensor:
        return decodedResultName<TSensorConfiguration>(component, resultIndex, language, byteOrder,
                                                       DecodeSensorConfiguration,
                                                       GetSensorResultText);
    case ctStatusInputs:
        return decodedResultName<TStatusInputConfiguration>(
            component, resultIndex, language, byteOrder, DecodeStatusInputConfiguration,
            GetStatusInputResultText);
    case ctSpectrometer:
        return GetSpectrometerResultName(resultIndex, component, language, byteOrder);
    case ctRegulator:
        // The same generation test as in regulatorResults; the two must agree, or names and values
        // would come from different block layouts.
        if (DeviceGeneration(moduleId.DeviceType).Vreg08Regulators) {
            auto block = vreg08Block(component);
            const T_VREG08_Configuration regulator(block, language, byteOrder);
            // An index past the last result gives empty texts but still the correct count.
            if (resultIndex < regulator.ResultCount())
                return {regulator.Value(resultIndex), regulator.VUnit(resultIndex),
                        regulator.ResultCount()};
            return {QString(), QString(), regulator.ResultCount()};
        }
        return decodedResultName<TVREG_Configuration>(component, resultIndex, language, byteOrder,
                                                      DecodeVREGConfiguration, GetVREGResultText);
    case ctTransmitter:
        return decodedResultName<TTransmitterConfiguration>(
            component, resultIndex, language, byteOrder, DecodeTransmitterConfiguration,
            GetTransmitterResultText);
    case ctI2cSensor:
        return decodedResultName<TI2cSensorConfiguration>(component, resultIndex, language,
                                                          byteOrder, DecodeI2cSensorConfiguration,
                                                          GetI2cSensorResultText);
    // The calculator is named here like other types, although its value comes from
    // CalculateCalculatorResult.
    case ctCalculator:
        return decodedResultName<TCalculatorConfiguration>(component, resultIndex, language,
                                                           byteOrder, DecodeCalculatorConfiguration,
                                                           GetCalculatorResultText);
    default:
        return {};
    }
}
