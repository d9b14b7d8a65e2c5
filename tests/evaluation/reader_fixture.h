#pragma once
// Reads a data file image built by MkbBuilder and keeps everything the reader hands back.

#include "evaluation/data_file_reader.h"
#include "tests/support/mkb/mkb_builder.h"

#include <memory>

struct ReadResult
{
    std::uint8_t code = 0xFF;
    std::unique_ptr<TTOVR_Configuration> configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    TDataFileError error;

    const TComponentInformation& slot(int index) const
    {
        return configuration->TOVR_Components.at(std::size_t(index));
    }
    // The track of a component result, or nullptr.
    const TTrack* track(int componentIndex, int subIndex) const
    {
        if (!tracks)
            return nullptr;
        for (const auto& t : *tracks) {
            if (t->ComponentIndex == componentIndex && t->ComponentSubIndex == subIndex)
                return t.get();
        }
        return nullptr;
    }
};

inline ReadResult ReadImage(const MkbBytes& bytes)
{
    ReadResult result;
    result.code = ReadDataBytes(bytes, *result.configuration, result.tracks, &result.error);
    return result;
}

inline MkbDataRecord RecordAt(TRealTime time, std::map<int, MkbBytes> bytes)
{
    MkbDataRecord record;
    record.Time = time;
    record.Bytes = std::move(bytes);
    return record;
}

// A logger of device type 4 with status inputs in `slot`.
inline MkbComponent StatusInputs(int slot, const QString& name = QStringLiteral("Door"))
{
    MkbComponent c;
    c.Slot = slot;
    c.Type = 3;
    c.Name = QStringLiteral("DIN%1").arg(slot);
    c.DataRecordSize = kMkbStatusInputDataSize;
    c.Configuration = MkbStatusInputBlock(name, QStringLiteral("open"), QStringLiteral("closed"),
                                          QStringLiteral("opened"));
    return c;
}
