/*
 * Turns a raw cycle list into the choices a dialog can offer and starts the one picked by name.
 * StartNamedCycle filters the list again through StartableCycles, so an entry not marked valid is
 * never started. The dialog geometry at the end shares no state with them.
 */
#include "instrument/start_sampling_cycles.h"

#include "core/model/result_codes.h"
#include "instrument/instrument_commands.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kCycleValid = 1;

} // namespace

std::vector<TStartableCycle> StartableCycles(const TTOVR_CycleInformationList& list)
{
    std::vector<TStartableCycle> cycles;
    for (int i = 0; i < kCycleListSize; ++i) {
        const TCycleInformation& entry = list.List[static_cast<std::size_t>(i)];
        if (entry.Valid == kCycleValid)
            cycles.push_back({i, entry.Name});
    }
    return cycles;
}

void StartNamedCycle(TCommandExchange& exchange, const TTOVR_CycleInformationList& list,
                     const QString& name, QString& NameOfStartedCycle, std::uint8_t& Error)
{
    const std::vector<TStartableCycle> cycles = StartableCycles(list);
    const auto chosen =
        std::find_if(cycles.begin(), cycles.end(),
                     [&name](const TStartableCycle& cycle) { return cycle.name == name; });
    if (chosen == cycles.end()) {
        Error = kResultUnassignedCycle;
        return;
    }
    // The stored list index is sent, not the position in `cycles`: with only entries 0 and 4
    // valid, the second choice sends 4.
    StartCycle(exchange, static_cast<std::uint8_t>(chosen->index), Error);
    if (Error == kResultOk)
        NameOfStartedCycle = name;
}

QPoint CentredDialogPosition(const QRect& foreground, const QSize& dialog, const QSize& screen)
{
    int left = std::max(0, foreground.left() + (foreground.width() - dialog.width()) / 2);
    int top = std::max(0, foreground.top() + (foreground.height() - dialog.height()) / 2);
    // These limits come last and win over the 0 limit: a dialog 2000 wide on a 1920 screen ends at
    // left -80.
    left = std::min(left, screen.width() - dialog.width());
    top = std::min(top, screen.height() - dialog.height());
    return {left, top};
}
