#pragma once
// The instrument work behind the recent-values window and the component list: scanning every
// current value of an instrument, reading chosen values again, reading the components with their
// sensor answers, and reading one value. Each runs inside an instrument operation on its
// exchange, stops at the first failed command and returns its result (0 = success); the caller
// shows a failure once. Progress goes through hooks, and the status texts and the busy cursor
// are restored on every way out.

#include "core/model/records.h"
#include "instrument/value_list.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TCommandExchange;

struct TLiveProgress
{
    std::function<void(const QString& text)> showText;
    std::function<void()> clearText;
    std::function<void(bool busy)> setBusy;
};

// Component n (0 to 63) is present when its bit of the two availability words is set.
bool ComponentPresent(const TTOVR_ModuleID& moduleID, int index);

// Every present component's sensors, four value kinds each, appended to `values` in scan order;
// after a failure `values` holds what was read before it.
std::uint8_t ScanRecentValues(TCommandExchange& exchange, const TLiveProgress& progress,
                              std::vector<TValue>& values);

// Reads the values at `chosen` again; each one read is marked checked and takes the new answer.
std::uint8_t ReadRecentValues(TCommandExchange& exchange, const TLiveProgress& progress,
                              std::vector<TValue>& values, const std::vector<std::size_t>& chosen);

// A component with a valid type and the answers of its sensors.
struct TLiveComponent
{
    std::uint8_t Slot = 0;
    TComponentInformation Information;
    std::vector<TMsgResponse> Sensors;
};

// The components of the instrument's slots (never past the last of the 62 slots) with their
// sensor answers, in slot order. `pumpEvents` runs after each slot's information.
std::uint8_t ReadComponentList(TCommandExchange& exchange, const TLiveProgress& progress,
                               const std::function<void()>& pumpEvents,
                               std::vector<TLiveComponent>& components);

// One value of a component's sensor; `resultText` is its decoded result text.
std::uint8_t ReadSingleValue(TCommandExchange& exchange, std::uint8_t component,
                             std::uint8_t sensor, std::uint8_t measurand, QString& resultText);
