#pragma once
// Get Data's read-out of the selected instrument into a data set: the temporary read-out file
// (addressed by its full path; the process's current folder is never changed), the period the
// user asks for, the read-out itself and the opening of the file as a data set not yet saved.

#include "core/model/records.h"
#include "ui/logic/file_opening.h"

#include <QString>
#include <cstdint>
#include <functional>

// Format("TOVR_TempData-%0:d.mkb", n), n the whole milliseconds from 30 December 1899 00:00 to
// `now` (local time).
QString TempReadOutFileName(TDateTime now);

// What the read-out needs from the instrument list, the period dialog and the instrument.
struct TReadOutSteps
{
    // The instrument list still holds the reservation of the instrument.
    std::function<bool()> isConnected;
    // The period dialog: false when cancelled.
    std::function<bool(std::uint8_t& mode, TRealTime& from, TRealTime& to)> askPeriod;
    // The read-out into the file (full path): 1 when data was written, err the result code.
    std::function<std::uint8_t(const QString& fileName, int mode, const TRealTime& from,
                               const TRealTime& to, std::uint8_t& err)>
        readAll;
    TTrackStyler styler;
};

// Reads the instrument into a new temporary file in `tempFolder` and opens it with source
// fstDevice. `lastFile` receives the file's full path once it is chosen. Errors: 32 (the
// instrument is no longer reserved, nothing read: a content without tracks must never reach a
// page), 15 (period dialog cancelled), 10 (the read-out gave no data), 1 (the file cannot be
// read). Exceptions of the read-out pass through.
TTOVR_FileContent LoadDataFromCard(const QString& tempFolder, TDateTime now,
                                   const TReadOutSteps& steps, QString& lastFile);

// What Get Data shows for a read-out's error: nothing for 0 and 15 (cancelled), "No valid data
// available" for 10, else "(%0:d) An error occured!" (both translated), followed on a new line
// by the code's own message where it has one.
QString GetDataResultMessage(std::uint8_t error);
