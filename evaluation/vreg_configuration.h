#pragma once
// Configuration of a P-regulator / analogue output (component type 8) of device type 4. The
// block layout depends on the slot's ComponentRevision: revision 0 carries its own input value,
// unit and input characteristic; later revisions take their input from another component's
// result (RegInputSourceIndex) and carry neither LogData nor OutOfRangeAlarmIndex. Fields a
// revision does not carry keep the values the caller put into the record.
// Device types below 4 are read through T_VREG08_Configuration instead.

#include "core/model/records.h"
#include "evaluation/transfer_functions.h"

#include <QString>
#include <cstdint>

struct TSensorCharacteristic
{
    std::uint8_t TransferFunction = tfLinear;
    float Cal0 = 0;
    float Cal1 = 0;
    float Cal2 = 0;
    float Cal3 = 0;

    TCalibrationCoefficients coefficients() const { return {Cal0, Cal1, Cal2, Cal3}; }
};

struct TRegulatorCharacteristic
{
    std::uint8_t RegulatorType = 0;
    float KP = 0;
    float TI = 0;
    float TD = 0;
};

// A Tolerance above this is stored as 0 by the decoder.
constexpr std::uint8_t kMaxRegulatorTolerance = 10;

struct TVREG_Configuration
{
    std::uint8_t OperationMode = 0;
    QString RegulatorName;
    QString InputValue;
    QString InputUnit;
    QString OutputValue;
    QString OutputUnit;
    TSensorCharacteristic InputCharacteristic;
    TSensorCharacteristic OutputCharacteristic;
    TRegulatorCharacteristic RegulatorCharacteristic;
    float StartUpVoltage = 0;
    std::uint8_t LogData = 0;
    std::uint8_t Tolerance = 0;
    std::uint8_t OutOfRangeAlarmIndex = 0;
    std::int8_t RegInputSourceIndex = 0;
};

void DecodeVREGConfiguration(const TComponentInformation& component,
                             TVREG_Configuration& configuration, std::uint32_t language,
                             std::uint32_t byteOrder);
// Writes 124 bytes (revision 0) or 80 bytes (later revisions); bytes behind a text's zero byte
// and the fields the revision does not carry keep their values.
void EncodeVREGConfiguration(const TVREG_Configuration& configuration,
                             TComponentInformation& component, std::uint32_t language,
                             std::uint32_t byteOrder);

// The input characteristic alone, for the result calculation; left unchanged when the slot's
// revision carries none.
void DecodeVREGInputCharacteristic(const TComponentInformation& component, std::uint32_t byteOrder,
                                   TSensorCharacteristic& characteristic);

// Returns the number of results (1).
int GetVREGResultText(std::uint8_t index, const TVREG_Configuration& configuration, QString& name,
                      QString& unit);
