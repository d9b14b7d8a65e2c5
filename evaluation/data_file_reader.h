#pragma once
// Reads a data file ("*.mkb"): the image of one read-out, a sequence of 128-byte records as the
// instrument sent them. The leading records fill the instrument configuration; the data records
// that follow become the track list of the data set.
//
// Every record goes through bounds-checked reads. A malformed file ends with a result code and,
// where an exception stopped the reading, its message; nothing escapes to the caller.

#include "core/model/codec.h"
#include "core/model/records.h"
#include "core/model/result_codes.h"

#include <QString>
#include <cstdint>

constexpr int kDataFileRecordSize = 128;
// Data records are assembled in a buffer of this size; bytes of a longer record beyond it are
// consumed but not kept.
constexpr std::size_t kDataRecordBufferSize = 65536;

// Why reading stopped when an exception stopped it (empty otherwise).
struct TDataFileError
{
    QString Message;
    QString Type; // class name of the exception
};

// Result codes: 0 read; 6 the file cannot be opened; 17 a record has an unexpected block id;
// 18 a record cannot be read, the first record is no module identification, or the contents
// cannot be evaluated; 39 a configuration block larger than 4096 bytes (or no memory left).
// `configuration` is filled in place (the caller zero-fills it) and keeps what was read when
// reading fails. `tracks` receives the track list on success, or nullptr when the file holds no
// values; on failure it is left unchanged. The file is read once, front to back, in chunks.
TResultCode ReadDataFile(const QString& fileName, TTOVR_Configuration& configuration,
                         PTrackList& tracks, TDataFileError* error = nullptr);

// The same for a file image in memory; trailing bytes short of a record are ignored.
TResultCode ReadDataBytes(ConstBytes bytes, TTOVR_Configuration& configuration, PTrackList& tracks,
                          TDataFileError* error = nullptr);
