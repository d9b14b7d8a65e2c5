#pragma once
// Configuration of the analogue inputs, counters and internal sensors (component types 1, 2, 4
// and 10), decoded from and encoded into the component's configuration block.

#include "core/model/records.h"
#include "evaluation/transfer_functions.h"

#include <QString>
#include <cstdint>

struct TSensorCalibration
{
    std::uint8_t TransferFunction = tfLinear;
    TCalibrationCoefficients A{}; // A0..A3
};

struct TSensorConfiguration
{
    std::uint8_t InputConfiguration = 0; // ADC range (types 1, 2) or counting mode (type 4)
    QString SensorName;
    QString SensorValue; // name of the measured value
    QString PhysicalUnit;
    TSensorCalibration SensorCalibration;
    float AlarmLevelLo = 0;
    float AlarmLevelHi = 0;
    std::int8_t AlarmIndexLo = 0;
    std::int8_t AlarmIndexHi = 0;
    std::uint8_t AlertFlags = 0;
};

void DecodeSensorConfiguration(const TComponentInformation& component,
                               TSensorConfiguration& configuration, std::uint32_t language,
                               std::uint32_t byteOrder);
// Writes the 72 bytes of the layout; bytes behind a text's zero byte keep their values.
void EncodeSensorConfiguration(const TSensorConfiguration& configuration,
                               TComponentInformation& component, std::uint32_t language,
                               std::uint32_t byteOrder);

// The two fields the result calculation needs, read without the texts (once per stored value).
std::uint8_t DecodeSensorInputConfiguration(const TComponentInformation& component);
TSensorCalibration DecodeSensorCalibration(const TComponentInformation& component,
                                           std::uint32_t byteOrder);

// Name and unit of result `index`; returns the number of results (1).
int GetSensorResultText(std::uint8_t index, const TSensorConfiguration& configuration,
                        QString& name, QString& unit);
