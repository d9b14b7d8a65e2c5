#pragma once
// Configuration of an I2C sensor (component type 14): bus settings, an initialisation write
// sequence, two measurement channels and two bus steps. The "*.i2c" files keep the same record
// in their own layout.

#include "core/model/records.h"
#include "evaluation/sensor_configuration.h"

#include <QString>
#include <array>
#include <cstdint>

using TI2cWriteSequence = std::array<std::uint8_t, 5>;

struct TI2cBusConfiguration
{
    std::int32_t SensorAddress = 0;
    std::uint8_t AddressType = 0; // 0 = 7-bit, 1 = 10-bit address
    std::uint8_t ClockMode = 0;   // 0 standard, 1 fast, 2 fast plus
};

struct TI2cChannel
{
    QString ValueName;
    QString Unit;
    TSensorCalibration Calibration;
    float LowerAlertLimit = 0;
    float UpperAlertLimit = 0;
    std::array<std::uint8_t, 2> UninterpretedBytes{}; // kept as read
    std::uint8_t ResultPosition = 0;                  // in the bytes read
    std::uint8_t ResultSize = 0;
    std::uint8_t ResultFormat = 0;
    std::uint8_t ReadResultAtStep = 0; // 0 or 1
};

struct TI2cStep
{
    std::uint8_t NumberOfWriteBytes = 0;
    std::uint8_t NumberOfReadBytes = 0;
    TI2cWriteSequence WriteSequence{};
};

constexpr int kI2cChannels = 2;

struct TI2cSensorConfiguration
{
    QString SensorName;
    TI2cBusConfiguration BusConfiguration;
    std::uint8_t NumberOfInitBytes = 0;
    TI2cWriteSequence InitSequence{};
    std::array<TI2cChannel, kI2cChannels> I2cChannelarray;
    std::array<TI2cStep, 2> I2cStep;
};

void DecodeI2cSensorConfiguration(const TComponentInformation& component,
                                  TI2cSensorConfiguration& configuration, std::uint32_t language,
                                  std::uint32_t byteOrder);

// The calibration of one channel alone, for the result calculation.
TSensorCalibration DecodeI2cChannelCalibration(const TComponentInformation& component, int channel,
                                               std::uint32_t byteOrder);

// Channel 0 and 1 value name and unit, empty for any other index; returns the number of
// results (2).
int GetI2cSensorResultText(std::uint8_t index, const TI2cSensorConfiguration& configuration,
                           QString& name, QString& unit);
