#pragma once
// Configuration of the digital status inputs (component type 3): three results per record, the
// active time, the inactive time and the number of 0->1 transitions.

#include "core/model/records.h"

#include <QString>
#include <cstdint>

struct TStatusInputConfiguration
{
    QString InputName;
    QString ActiveText; // shown for the active state
    QString InactiveText;
    QString TransitionText;
    std::int32_t ActiveAlarm = 0;
    std::int32_t InactiveAlarm = 0;
    std::int32_t TransitionAlarm = 0;
    std::int8_t ActiveAlarmIndex = 0;
    std::int8_t InactiveAlarmIndex = 0;
    std::int8_t TransitionAlarmIndex = 0;
    std::uint8_t AlertFlags = 0;
};

void DecodeStatusInputConfiguration(const TComponentInformation& component,
                                    TStatusInputConfiguration& configuration,
                                    std::uint32_t language, std::uint32_t byteOrder);
// Writes the 84 bytes of the layout; bytes behind a text's zero byte keep their values.
void EncodeStatusInputConfiguration(const TStatusInputConfiguration& configuration,
                                    TComponentInformation& component, std::uint32_t language,
                                    std::uint32_t byteOrder);

// Names "<input>-<state text>" with the units "s", "s" and "0->1"; any other index is
// "unknown". Returns the number of results (3).
int GetStatusInputResultText(std::uint8_t index, const TStatusInputConfiguration& configuration,
                             QString& name, QString& unit);
