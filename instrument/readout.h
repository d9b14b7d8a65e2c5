#pragma once
// Read-out of an instrument's memory into a data file ("*.mkb"): identification, module
// information, record directory, component information and configurations, then every stored
// record (or those of a period), each accepted 128-byte answer buffer written as one record.
//
// The file is written in place rather than staged and renamed: it is itself the program's
// temporary read-out file (the data set is copied elsewhere when saved), and a read-out that
// fails or is stopped half-way must leave what was read for the caller to open or keep. It is
// flushed and closed on every way out, exceptions included. The instrument keeps its memory, so
// a broken read-out can always be repeated.
//
// Progress and "stop after next value" go through TReadOutProgress, so the sequence runs without
// any window in tests and tools.

#include "core/model/records.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

class TCommandExchange;

// Transfer modes of a read-out.
constexpr int kTransferAllData = 0;
constexpr int kTransferPeriod = 1;

inline const QString kDefaultReadOutFileName = QStringLiteral("TOVR_TempData.mkb");

// What a read-out shows and asks while it runs; the communication window implements it.
class TReadOutProgress
{
public:
    virtual ~TReadOutProgress() = default;

    // The read-out begins: not done, label shown, bar at 0, stop request cleared, window shown.
    virtual void readOutStarted(const QString& label) = 0;
    virtual void setLabel(const QString& text) = 0;
    // Sets the bar's maximum and puts it back to 0.
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Lets waiting window messages run (so the user can tick the stop box).
    virtual void processEvents() = 0;
    virtual bool stopAfterNextRequested() const = 0;
    // The read-out ended, also by an exception: done, window closed.
    virtual void readOutFinished() = 0;
};

// The data file could not be written, or its folder does not exist.
class EReadOutFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the instrument served by `exchange` into folder/fileName ("TOVR_TempData.mkb" when the
// name is empty; an absolute name ignores the folder). Mode kTransferPeriod reads the records from
// `from` to `to`, any other mode all records.
//
// Returns 0 at once with err 19 ("Unable to save file") when the file cannot be created, before
// anything is sent or shown. Otherwise returns 1 when at least one data block was written (or the
// read-out was stopped after a value), else 0; err is the result code (0 when the instrument ended
// the transfer normally; 24 for an empty memory). A return of 1 with err not 0 means the file
// holds the records read before the failure.
//
// Throws EReadOutFileError for a missing folder or a failed write; any exception (also from the
// transport) leaves the file closed with what was written and the progress finished.
std::uint8_t ReadAllData(TCommandExchange& exchange, TReadOutProgress& progress,
                         const QString& folder, int mode, const TRealTime& from,
                         const TRealTime& to, std::uint8_t& err, const QString& fileName);
