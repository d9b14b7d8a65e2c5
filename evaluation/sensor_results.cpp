/*
 * Turns a stored sum, count, minimum and maximum into a TResult. For an analogue input,
 * SensorCapabilityWord picks the word from which AdcScale unpacks gain, reference and full scale;
 * TSensorValue combines that scale with the calibration, and SensorResult passes raw numbers
 * through it. Counters in two input configurations get limits from the square root of the sum
 * instead of the stored extremes.
 */
#include "evaluation/sensor_results.h"

#include "core/model/device_generation.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t kTypeAnalogue8Bit = 1;
constexpr std::uint32_t kTypeAnalogue12Bit = 2;
constexpr std::uint32_t kTypeCounter = 4;

// Counter input configurations with counting statistics.
constexpr std::uint8_t kCountFromSum = 0;
constexpr std::uint8_t kCountFromMean = 2;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The word holds a 6-bit group per range, gain code in the low three bits and reference code in
// the next three. Configurations 4 and 5 share the group at bit 24; bits 30 and 31 are left for
// the full scale.
int rangeShift(std::uint8_t inputConfiguration)
{
    switch (inputConfiguration) {
    case 1:
        return 6;
    case 2:
        return 12;
    case 3:
        return 18;
    case 4:
    case 5:
        return 24;
    default:
        return 0;
    }
}

// Configuration 4 has its own gain table; 5 reads the same bits but decodes them with the common
// one.
double gainOf(std::uint32_t code, std::uint8_t inputConfiguration)
{
    if (inputConfiguration == 4) {
        switch (code) {
        case 0:
            return 0.05;
        case 2:
            return 0.25;
        case 3:
            return 0.5;
        default:
            return 0.1;
        }
    }
    switch (code) {
    case 0:
        return 2.0;
    case 1:
        return 1.0;
    case 2:
        return 0.5;
    case 3:
        return 0.2;
    case 4:
        return 0.1;
    case 5:
        return 0.4;
    default: // 6 and 7
        return 1.0;
    }
}

double meanOf(const TSensorReading& reading)
{
    // An empty reading gives 0 rather than a division by zero.
    return reading.Count > 0 ? static_cast<double>(reading.Sum) / reading.Count : 0.0;
}

} // namespace

// With 0x80000009 and configuration 0, gain code 1 gives 1.0, reference code 1 gives 2.0 and the
// top bits 2 give 4096, so a raw 2048 converts to 2048 * 2.0 / (1.0 * 4096) = 1.0 volt.
TAdcScale AdcScale(std::uint32_t capability, std::uint8_t inputConfiguration)
{
    const int shift = rangeShift(inputConfiguration);
    TAdcScale scale;
    scale.Gain = gainOf((capability >> shift) & 7u, inputConfiguration);
    const std::uint32_t reference = (capability >> (shift + 3)) & 7u;
    scale.Reference = reference == 1 ? 2.0 : reference == 2 ? 2.5 : 1.25;
    switch (capability >> 30) {
    case 0:
        scale.FullScale = 256;
        break;
    case 1:
        scale.FullScale = 1024;
        break;
    case 2:
        scale.FullScale = 4096;
        break;
    default:
        scale.FullScale = 16384;
        break;
    }
    return scale;
}

std::uint32_t SensorCapabilityWord(const TTOVR_ModuleID& moduleId,
                                   const TComponentInformation& component)
{
    const TDeviceGeneration& generation = DeviceGeneration(moduleId.DeviceType);
    // A nonzero word of the device generation wins over the software version test below, so the
    // order of the checks matters.
    if (component.ComponentType == kTypeAnalogue8Bit && generation.Analogue8BitCapability != 0)
        return generation.Analogue8BitCapability;
    if (component.ComponentType == kTypeAnalogue12Bit && generation.Analogue12BitCapability != 0)
        return generation.Analogue12BitCapability;
    if (moduleId.SoftwareVersion == 1)
        return 0;
    return static_cast<std::uint32_t>(component.HardwareCapability);
}

TSensorReading ReadSensorReading(ConstBytes data, std::int32_t position, std::uint8_t flag)
{
    TSensorReading reading;
    reading.Sum = static_cast<std::int32_t>(ReadFrameInt32(data, position + 2, flag));
    reading.Count = static_cast<std::int32_t>(ReadFrameInt32(data, position + 6, flag));
    reading.Minimum = ReadFrameWord(data, position + 10, flag);
    reading.Maximum = ReadFrameWord(data, position + 12, flag);
    return reading;
}

// The calibration is copied but notices is held by reference, so it must outlive this object.
TSensorValue::TSensorValue(const TSensorCalibration& calibration, const TAdcScale* adc,
                           TCalculationNotices& notices)
    : calibration_(calibration), notices_(notices)
{
    if (adc) {
        convert_ = true;
        reference_ = adc->Reference;
        divisor_ = adc->Gain * adc->FullScale;
    }
}

double TSensorValue::operator()(double raw) const
{
    const double x = convert_ ? raw * reference_ / divisor_ : raw;
    const std::optional<double> value =
        SensorTransferValue(calibration_.TransferFunction, calibration_.A, x);
    if (!value) {
        notices_.showOnce(QStringLiteral("Invalid sensor calibration characteristic"));
        return 0;
    }
    return *value;
}

TResult SensorResult(const TSensorReading& reading, std::uint32_t componentType,
                     std::uint8_t inputConfiguration, const TSensorValue& value)
{
    const double mean = meanOf(reading);
    TResult result;
    if (componentType == kTypeCounter &&
        (inputConfiguration == kCountFromSum || inputConfiguration == kCountFromMean)) {
        const double sum = reading.Sum;
        // A negative count sum has no counting statistics: its spread is not a number.
        const double spread = sum >= 0 ? std::sqrt(sum) : kNaN;
        // A sum of 0 would give 0 / 0. A sum of 100 with a count of 4 gives 10 / 100 = 0.1, and in
        // configuration 2 the raw limits 22.5 and 27.5 around the mean 25. RelativeUncertainty
        // reads a NaN as 0.
        const double relative = sum == 0 ? 0.0 : spread / sum;
        result.MeanValue = value(mean);
        if (inputConfiguration == kCountFromSum) {
            result.Minimum = value(sum - spread);
            result.Maximum = value(sum + spread);
        } else {
            result.Minimum = value(mean * (1 - relative));
            result.Maximum = value(mean * (1 + relative));
        }
        result.Deviation = relative;
        result.Specifier = kSpecWithUncertainty;
        return result;
    }
    result.MeanValue = value(mean);
    result.Minimum = value(reading.Minimum);
    result.Maximum = value(reading.Maximum);
    result.Deviation = 0;
    result.Specifier = kSpecPlain;
    return result;
}
