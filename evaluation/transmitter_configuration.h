#pragma once
// Configuration of a transmitter (component type 12): a value sent by another device, scaled by
// a unit factor, with alarm and warning limits.

#include "core/model/records.h"

#include <QString>
#include <cstdint>

struct TTransmitterLimits
{
    float LowerLimit = 0;
    float UpperLimit = 0;
};

struct TTransmitterConfiguration
{
    QString SensorName;
    QString SensorValue;
    QString PhysicalUnit;
    float UnitFactor = 0;
    std::uint8_t FormatSpecifier = 0;
    TTransmitterLimits TransmitterLimits; // alarm limits
    std::int8_t LowerLimitAlarmIndex = 0;
    std::int8_t UpperLimitAlarmIndex = 0;
    TTransmitterLimits TrmtWarnLimits; // warning limits
    std::int8_t LowerLimitWarnIndex = 0;
    std::int8_t UpperLimitWarnIndex = 0;
    std::uint8_t AlertFlags = 0;
};

void DecodeTransmitterConfiguration(const TComponentInformation& component,
                                    TTransmitterConfiguration& configuration,
                                    std::uint32_t language, std::uint32_t byteOrder);
// Writes the 69 bytes of the layout; bytes behind a text's zero byte keep their values.
void EncodeTransmitterConfiguration(const TTransmitterConfiguration& configuration,
                                    TComponentInformation& component, std::uint32_t language,
                                    std::uint32_t byteOrder);

// The one field the result calculation needs, read without the texts.
float DecodeTransmitterUnitFactor(const TComponentInformation& component, std::uint32_t byteOrder);

// Returns the number of results (1).
int GetTransmitterResultText(std::uint8_t index, const TTransmitterConfiguration& configuration,
                             QString& name, QString& unit);
