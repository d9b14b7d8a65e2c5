#pragma once
// The instrument actions of the main window that are one command each, run inside the access
// routine for the selected instrument. Each shows its outcome once through ShowResultMessage (the
// given text on success, the code's message otherwise) and returns the result code; the commands
// underneath show nothing themselves.

#include "core/text/datetime.h"

#include <QString>
#include <cstdint>
#include <functional>

class TCommandExchange;

// "You really want to clear data?" (No as default); Yes clears the data memory, No sends nothing.
std::uint8_t ClearDataAction(TCommandExchange& exchange);

// The start-sampling dialog (cycle chosen and started, its name returned), then
// "Cycle "<name>" started".
using TStartSampling =
    std::function<void(TCommandExchange& exchange, QString& cycleName, std::uint8_t& err)>;
std::uint8_t StartAction(TCommandExchange& exchange, const TStartSampling& startSampling);

std::uint8_t StopAction(TCommandExchange& exchange);

// Identifies the instrument (its byte order), then sets its clock to `now` (local time):
// "Clock set to: <time> <date>" in the default format settings. A failed identification stops
// with its result.
std::uint8_t SetClockAction(TCommandExchange& exchange, TDateTime now);
