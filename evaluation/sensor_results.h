#pragma once
// Results of the sensor-like components: analogue inputs (types 1, 2), counters (type 4),
// internal sensors (type 10) and the two channels of an I2C sensor (type 14). A raw reading is
// a sum, a count and a raw minimum and maximum; the analogue inputs first convert ADC units to
// volts with the gain, reference and full scale that the capability word gives the input range.

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/component_result_types.h"
#include "evaluation/sensor_configuration.h"

#include <cstdint>

struct TAdcScale
{
    double Gain = 1.0;
    double Reference = 1.25; // volts
    double FullScale = 256;  // ADC units
};
TAdcScale AdcScale(std::uint32_t capability, std::uint8_t inputConfiguration);

// The capability word the conversion uses: fixed for the analogue inputs of device types 1 to
// 3, 0 for instruments with software version 1, otherwise the slot's HardwareCapability.
std::uint32_t SensorCapabilityWord(const TTOVR_ModuleID& moduleId,
                                   const TComponentInformation& component);

// One sensor reading: sum at +2, count at +6, raw minimum at +10, raw maximum at +12.
constexpr std::uint32_t kSensorReadingSize = 14;
struct TSensorReading
{
    std::int32_t Sum = 0;
    std::int32_t Count = 0;
    std::uint16_t Minimum = 0;
    std::uint16_t Maximum = 0;
};
TSensorReading ReadSensorReading(ConstBytes data, std::int32_t position, std::uint8_t flag);

// The transfer function of the calibration applied to raw values (after the ADC conversion when
// `adc` is given). An unknown transfer function shows "Invalid sensor calibration
// characteristic" once per file read and gives 0.
class TSensorValue
{
public:
    TSensorValue(const TSensorCalibration& calibration, const TAdcScale* adc,
                 TCalculationNotices& notices);
    double operator()(double raw) const;

private:
    TSensorCalibration calibration_;
    bool convert_ = false;
    double reference_ = 1.0;
    double divisor_ = 1.0;
    TCalculationNotices& notices_;
};

// Types 1, 2, 4, 10 and the I2C channels. Counters (type 4) in input configuration 0 or 2 give
// counting statistics; every other reading its transformed mean, minimum and maximum.
TResult SensorResult(const TSensorReading& reading, std::uint32_t componentType,
                     std::uint8_t inputConfiguration, const TSensorValue& value);
