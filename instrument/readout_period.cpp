/*
 * Checks the order of the two chosen instants and converts them to clock readings only when the
 * period is accepted.
 */
#include "instrument/readout_period.h"

#include "instrument/readout.h"

#include <tuple>

namespace {

// The instant as compared: date, then time of day without milliseconds.
auto Instant(QDate date, QTime time)
{
    // Tuples compare from left to right, so the time matters only on equal days. 10:00:05.100 and
    // 10:00:05.900 of one day give equal tuples, and TakeTimePeriod rejects them as an empty
    // period.
    return std::make_tuple(date.toJulianDay(), time.hour(), time.minute(), time.second());
}

} // namespace

bool TakeTimePeriod(bool allData, QDate fromDate, QTime fromTime, QDate toDate, QTime toTime,
                    std::uint8_t& SelectedDataTransfer, TRealTime& StartTime, TRealTime& StopTime)
{
    // Set before the check, so a rejected period has already changed the mode while both times
    // keep their old values.
    SelectedDataTransfer = static_cast<std::uint8_t>(allData ? kTransferAllData : kTransferPeriod);
    if (allData)
        return true;
    if (!(Instant(fromDate, fromTime) < Instant(toDate, toTime)))
        return false;
    StartTime = RealTimeOf(fromDate, fromTime);
    StopTime = RealTimeOf(toDate, toTime);
    return true;
}

TRealTime RealTimeOf(QDate date, QTime time)
{
    return {static_cast<std::uint16_t>(time.second()), static_cast<std::uint16_t>(time.minute()),
            static_cast<std::uint16_t>(time.hour()),   static_cast<std::uint16_t>(date.day()),
            static_cast<std::uint16_t>(date.month()),  static_cast<std::uint16_t>(date.year())};
}
