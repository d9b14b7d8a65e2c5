#pragma once
// What the component list's value panels show of a sensor: the Modbus addresses of its four
// value kinds and the name line from its result answer.

#include "core/model/records.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// An index the panels were not given.
constexpr std::uint8_t kNoTOVRIndex = 255;

// "0x %.2x %.2x = %d" for the value kinds 0 to 3 of the sensor, up to the first invalid
// address; empty when either index is unset.
QStringList ComponentValueAddressTexts(std::uint8_t component, std::uint8_t valueIndex);

// "#<value index>: <name> - <value>" of a sensor's answer; empty when the answer carries no
// value text or an invalid result.
QString ComponentValueLabel(std::uint8_t valueIndex, const TMsgResponse& answer);
