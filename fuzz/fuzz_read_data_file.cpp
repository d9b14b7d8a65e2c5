// Feeds arbitrary bytes to the data-file reader. Whatever the bytes, the reader must return one of
// its result codes without touching memory outside the image, and whatever it hands back must hold
// only finite values in tracks that agree with themselves.

#include "evaluation/data_file_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

bool Finite(const TResult& result)
{
    return std::isfinite(result.MeanValue) && std::isfinite(result.Minimum) &&
           std::isfinite(result.Maximum);
}

void CheckTrack(const TTrack& track)
{
    if (track.Values.empty() || track.ComponentIndex >= kComponentSlots ||
        track.ComponentSubIndex >= 10)
        __builtin_trap();
    for (const TTrackValue& value : track.Values) {
        if (!Finite(value.Result) || value.Result.Maximum > track.TotalMaximum ||
            value.Result.Minimum < track.TotalMinimum)
            __builtin_trap();
    }
    if (track.FirstTimeStamp != track.Values.front().TimeStamp ||
        track.LastTimeStamp != track.Values.back().TimeStamp)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Half a megabyte that a fresh allocation would fault in page by page for every input.
    static const auto zero = std::make_unique<TTOVR_Configuration>();
    static const auto configuration = std::make_unique<TTOVR_Configuration>();
    *configuration = *zero;
    PTrackList tracks;
    TDataFileError error;
    const TResultCode code = ReadDataBytes(ConstBytes(data, size), *configuration, tracks, &error);
    switch (code) {
    case kResultOk:
        break;
    case kResultUnexpectedBlockId:
    case kResultWrongFileFormat:
    case kResultInstrumentInternalError:
        if (tracks)
            __builtin_trap();
        return 0;
    default:
        __builtin_trap();
    }
    if (tracks) {
        if (tracks->empty())
            __builtin_trap();
        for (const auto& track : *tracks)
            CheckTrack(*track);
    }
    return 0;
}
