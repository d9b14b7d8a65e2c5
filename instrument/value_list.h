#pragma once
// One live value as the instrument sent it: the raw answer of a result request with the
// component, sensor and value kind it was asked for, and the texts, Modbus address and pending
// state that the recent-values window shows of it.

#include "core/model/records.h"

#include <QString>
#include <array>
#include <cstdint>

// Value kinds (the item of a result request): current, average, minimum, maximum.
constexpr std::uint8_t kValueKindCount = 4;
// The untranslated name of a value kind; empty past the four kinds.
const char* ValueKindName(std::uint8_t valueID);
// The name of a value kind as the windows show it.
QString ValueKindText(std::uint8_t valueID);

struct TModBusAddress
{
    std::array<std::uint8_t, 2> Address{}; // high byte first
    bool Valid = false;
};

class TValue
{
public:
    TValue(std::uint32_t f_componentID, std::uint8_t f_sensorID, std::uint8_t f_valueID,
           const TMsgData& f_raw, std::uint8_t f_language);

    std::uint8_t Count() const { return _raw[0]; }
    QString ComponentName() const;
    QString SensorName() const;
    QString ValueStr() const;
    // The two texts at bytes 52 and 69 come in either order: the one that reads as a time is the
    // time, else the first is the date.
    QString DateStr() const;
    QString TimeStr() const;
    TModBusAddress ModBusAddress() const;
    // "0x" and the two address bytes in hexadecimal; empty for an invalid address.
    QString ModBusStr() const;
    // A kind other than the current value whose date or time does not read as one.
    bool Pending() const;

    bool Checked() const { return _checked; }
    void setChecked(bool checked) { _checked = checked; }
    std::uint32_t ComponentID() const { return _componentID; }
    std::uint8_t SensorID() const { return _sensorID; }
    std::uint8_t ValueID() const { return _valueID; }
    const TMsgData& Raw() const { return _raw; }
    // A new answer to the same request.
    void setRaw(const TMsgData& raw) { _raw = raw; }

private:
    QString text(int position, int count) const;
    bool timeFirst() const;

    TMsgData _raw{};
    std::uint32_t _componentID = 0;
    std::uint8_t _sensorID = 0;
    std::uint8_t _valueID = 0;
    std::uint8_t _language = 0;
    bool _checked = false;
};
