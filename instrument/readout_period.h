#pragma once
// The choice of the period dialog turned into what a read-out needs: the transfer mode and, for
// a period, its start and end as instrument clock readings (whole seconds).

#include "core/model/records.h"

#include <QDate>
#include <QTime>
#include <cstdint>

// The outcome of the period dialog after OK. SelectedDataTransfer becomes kTransferAllData when
// allData is set, else kTransferPeriod. With allData the pickers do not matter: true, and the
// times are left as they were. Otherwise true with StartTime and StopTime set when the "to"
// instant is later than the "from" instant (compared in whole seconds), else false.
bool TakeTimePeriod(bool allData, QDate fromDate, QTime fromTime, QDate toDate, QTime toTime,
                    std::uint8_t& SelectedDataTransfer, TRealTime& StartTime, TRealTime& StopTime);

TRealTime RealTimeOf(QDate date, QTime time);
