#include "evaluation/data_file_reader.h"

#include "core/model/decoders.h"
#include "core/model/device_generation.h"
#include "core/model/exceptions.h"
#include "core/model/result_codes.h"
#include "evaluation/component_result_types.h"
#include "evaluation/record_layout.h"
#include "evaluation/track_building.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace {

constexpr int kPayloadSize = kDataFileRecordSize - 1;
using TRecord = std::array<std::uint8_t, kDataFileRecordSize>;

enum class ReadOutcome { Record, End, Failed };

// Room reserved ahead for one track's values (about 136 MB): beyond it the vector grows as usual,
// so a huge file never asks for one giant reservation per track up front.
constexpr std::uint64_t kMaxReservedValues = 1'000'000;

// Asks for transparent huge pages for a large value array: where page faults are slow (virtual
// machines), faulting in a long track's values 4 KiB at a time costs more than reading the file.
// Only whole 2 MiB ranges inside the array are advised; the advice may be ignored.
void AdviseHugePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (bytes < 2 * kHugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Hands out the file's whole records one by one; bytes after the last whole record are never
// handed out.
class RecordSource
{
public:
    virtual ~RecordSource() = default;
    virtual ReadOutcome next(TRecord& record) = 0;
    // Whole records not handed out yet (at most; a file may shrink while it is read).
    virtual std::uint64_t remainingRecords() const = 0;
};

class MemoryRecordSource : public RecordSource
{
public:
    explicit MemoryRecordSource(ConstBytes bytes) : bytes_(bytes) {}

    ReadOutcome next(TRecord& record) override
    {
        if (bytes_.size() - position_ < record.size())
            return ReadOutcome::End;
        std::memcpy(record.data(), bytes_.data() + position_, record.size());
        position_ += record.size();
        return ReadOutcome::Record;
    }

    std::uint64_t remainingRecords() const override
    {
        return (bytes_.size() - position_) / kDataFileRecordSize;
    }

private:
    ConstBytes bytes_;
    std::size_t position_ = 0;
};

// Reads the file in chunks of whole records: one pass, memory bounded by the chunk.
class FileRecordSource : public RecordSource
{
public:
    explicit FileRecordSource(QFile& file)
        : file_(file), chunk_(kChunkRecords * kDataFileRecordSize),
          size_(std::uint64_t(std::max<qint64>(file.size(), 0)))
    {
    }

    std::uint64_t remainingRecords() const override
    {
        return handedOut_ < size_ ? (size_ - handedOut_) / kDataFileRecordSize : 0;
    }

    ReadOutcome next(TRecord& record) override
    {
        if (filled_ - position_ < record.size()) {
            if (failed_)
                return ReadOutcome::Failed;
            if (atEnd_)
                return ReadOutcome::End;
            refill();
            if (filled_ - position_ < record.size())
                return failed_ ? ReadOutcome::Failed : ReadOutcome::End;
        }
        std::memcpy(record.data(), chunk_.data() + position_, record.size());
        position_ += record.size();
        handedOut_ += record.size();
        return ReadOutcome::Record;
    }

private:
    static constexpr std::size_t kChunkRecords = 512;

    void refill()
    {
        const std::size_t kept = filled_ - position_;
        std::memmove(chunk_.data(), chunk_.data() + position_, kept);
        position_ = 0;
        filled_ = kept;
        while (filled_ < chunk_.size()) {
            const qint64 got = file_.read(reinterpret_cast<char*>(chunk_.data() + filled_),
                                          qint64(chunk_.size() - filled_));
            if (got < 0) {
                failed_ = true;
                return;
            }
            if (got == 0) {
                atEnd_ = true;
                return;
            }
            filled_ += std::size_t(got);
        }
    }

    QFile& file_;
    std::vector<std::uint8_t> chunk_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t size_;
    std::uint64_t handedOut_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

class DataFileReader
{
public:
    DataFileReader(RecordSource& source, TTOVR_Configuration& configuration)
        : source_(source), configuration_(configuration)
    {
    }

    TResultCode read(TTrackList& tracks)
    {
        TResultCode code = readLeadingRecords();
        if (code == kResultOk)
            code = readConfigurationBlocks();
        if (code == kResultOk)
            code = readDataRecords(tracks);
        return code;
    }

private:
    // The record is zero-filled first.
    ReadOutcome nextRecord()
    {
        record_.fill(0);
        return source_.next(record_);
    }

    // Reads one record that must carry `id`.
    TResultCode expectRecord(std::uint8_t id)
    {
        if (nextRecord() != ReadOutcome::Record)
            return kResultWrongFileFormat;
        return record_[0] == id ? kResultOk : kResultUnexpectedBlockId;
    }

    const TTOVR_ModuleID& moduleId() const { return configuration_.TOVR_ModuleID; }

    const TDeviceGeneration& generation() const { return DeviceGeneration(moduleId().DeviceType); }

    bool slotSelected(int slot) const
    {
        if (!generation().HasComponents)
            return false;
        if (slot >=
            static_cast<int>(std::min<std::uint32_t>(moduleId().ComponentCount, kComponentSlots)))
            return false;
        return directory_.selects(slot);
    }

    TResultCode readLeadingRecords()
    {
        if (nextRecord() != ReadOutcome::Record || record_[0] != kBlockModuleId)
            return kResultWrongFileFormat;
        configuration_.TOVR_ModuleID = DecodeModuleIdFrame(record_);

        if (const TResultCode code = expectRecord(kBlockModuleInfo); code != kResultOk)
            return code;
        configuration_.TOVR_ModuleInfo = DecodeModuleInfoFrame(record_, moduleId());

        if (const TResultCode code = expectRecord(kBlockRecordDirectory); code != kResultOk)
            return code;
        directory_ = DecodeRecordDirectoryFrame(record_, moduleId());

        for (int slot = 0; slot < kComponentSlots; ++slot) {
            if (!slotSelected(slot))
                continue;
            if (const TResultCode code = expectRecord(kBlockModuleInfo); code != kResultOk)
                return code;
            TComponentInformation& component = configuration_.TOVR_Components[std::size_t(slot)];
            component = DecodeComponentInfoFrame(record_, moduleId());
            component.ComponentIndex = std::uint32_t(slot);
            component.NumberOfDataTracks = component.ComponentType == ctStatusInputs ? 3 : 1;
        }
        return kResultOk;
    }

    TResultCode readConfigurationBlocks()
    {
        for (int slot = 0; slot < kComponentSlots; ++slot) {
            if (!slotSelected(slot))
                continue;
            TComponentInformation& component = configuration_.TOVR_Components[std::size_t(slot)];
            const TResultCode code = generation().ChunkedConfiguration
                                         ? readChunkedConfiguration(component)
                                         : readSingleRecordConfiguration(component);
            if (code != kResultOk)
                return code;
        }
        return kResultOk;
    }

    // One record per block: the bytes the file holds are taken and the rest stays zero.
    TResultCode readSingleRecordConfiguration(TComponentInformation& component)
    {
        const bool extended = (component.ComponentAvailability & kExtendedConfigurationFlag) != 0;
        const std::size_t size = std::min<std::size_t>(component.ComponentConfigurationBlockSize,
                                                       generation().MaxConfigurationBlockSize);
        if (const TResultCode code = expectRecord(kBlockConfiguration); code != kResultOk)
            return code;
        std::memcpy(component.ComponentConfiguration.data(), record_.data() + 1, size);
        if (!extended)
            return kResultOk;
        if (const TResultCode code = expectRecord(kBlockExtConfiguration); code != kResultOk)
            return code;
        std::memcpy(component.ExtComponentConfiguration.data(), record_.data() + 1, size);
        return kResultOk;
    }

    // A 0x5A record and as many 0xAA records as the block needs; a block of size 0 still
    // occupies its 0x5A record.
    TResultCode readChunkedConfiguration(TComponentInformation& component)
    {
        const std::uint32_t size = component.ComponentConfigurationBlockSize;
        if (size > generation().MaxConfigurationBlockSize)
            return kResultInstrumentInternalError;
        std::uint32_t filled = 0;
        std::uint8_t id = kBlockConfiguration;
        do {
            if (const TResultCode code = expectRecord(id); code != kResultOk)
                return code;
            const std::uint32_t n = std::min<std::uint32_t>(kPayloadSize, size - filled);
            std::memcpy(component.ComponentConfiguration.data() + filled, record_.data() + 1, n);
            filled += n;
            id = kBlockContinuation;
        } while (filled < size);
        return kResultOk;
    }

    TResultCode readDataRecords(TTrackList& tracks)
    {
        // Grows with the record length up to its limit, so that short records need no 64 KiB.
        std::vector<std::uint8_t> buffer;
        TDataRecordLayout layout;
        std::uint64_t length = 0; // L of the current layout; 0 before the first header
        std::uint64_t filled = 0; // bytes of the current data record consumed so far
        bool assembling = false;  // a data record has started and is not complete yet
        TCalculationNotices notices;

        auto append = [&]() {
            const std::uint64_t n = std::min<std::uint64_t>(kPayloadSize, length - filled);
            if (filled < buffer.size()) {
                const std::uint64_t kept = std::min<std::uint64_t>(n, buffer.size() - filled);
                std::memcpy(buffer.data() + filled, record_.data() + 1, kept);
            }
            filled += n;
        };

        for (;;) {
            const ReadOutcome outcome = nextRecord();
            if (outcome == ReadOutcome::End)
                return kResultOk;
            if (outcome == ReadOutcome::Failed)
                return kResultWrongFileFormat;

            switch (record_[0]) {
            case kBlockRecordHeader:
                length = BuildDataRecordLayout(DecodeRecordHeaderFrame(record_, moduleId()),
                                               configuration_, layout);
                if (buffer.size() < kDataRecordBufferSize)
                    buffer.resize(std::size_t(std::min<std::uint64_t>(
                        std::max<std::uint64_t>(length, buffer.size()), kDataRecordBufferSize)));
                // A record begun under the previous layout cannot be completed under this one.
                assembling = false;
                continue;
            case kBlockDataRecord:
                // Discards a record that is still incomplete.
                filled = 0;
                assembling = true;
                append();
                break;
            case kBlockContinuation:
                // A continuation with no record in progress (one too many) changes nothing.
                if (!assembling)
                    continue;
                append();
                break;
            default:
                return kResultUnexpectedBlockId;
            }

            if (filled == length) {
                assembling = false;
                const std::size_t kept =
                    std::size_t(std::min<std::uint64_t>(length, buffer.size()));
                const std::size_t knownTracks = tracks.size();
                try {
                    AddRecordToTracks(tracks, configuration_, layout,
                                      ConstBytes(buffer.data(), kept), notices);
                } catch (const EDateFormatException&) {
                    // A sample with an impossible date is dropped; the others are kept.
                }
                reserveValues(tracks, knownTracks, length);
            }
        }
    }

    // A new track gets room for one value per data record the rest of the file can hold, so that
    // its values are not moved again and again while the list grows: a read-out mostly keeps one
    // layout from start to end. Room a track does not use is never touched, so it costs address
    // space, not memory.
    void reserveValues(TTrackList& tracks, std::size_t firstNew, std::uint64_t length) const
    {
        if (firstNew == tracks.size())
            return;
        const std::uint64_t recordsPerDataRecord =
            std::max<std::uint64_t>(1, (length + kPayloadSize - 1) / kPayloadSize);
        const std::uint64_t values =
            std::min(kMaxReservedValues, 1 + source_.remainingRecords() / recordsPerDataRecord);
        for (std::size_t t = firstNew; t < tracks.size(); ++t) {
            std::vector<TTrackValue>& trackValues = tracks[t]->Values;
            trackValues.reserve(std::size_t(values));
            AdviseHugePages(trackValues.data(), trackValues.capacity() * sizeof(TTrackValue));
        }
    }

    RecordSource& source_;
    TTOVR_Configuration& configuration_;
    TRecordDirectory directory_;
    TRecord record_{};
};

// A corrupt file must give a code and a reason, never an exception the caller does not expect:
// a failure to evaluate the contents reads as a wrong file format, lack of memory as an internal
// error. The partial track list is released by the caller's scope.
TResultCode ReadFrom(RecordSource& source, TTOVR_Configuration& configuration, PTrackList& tracks,
                     TDataFileError* error)
{
    auto list = std::make_shared<TTrackList>();
    TResultCode code = kResultOk;
    try {
        code = DataFileReader(source, configuration).read(*list);
    } catch (const std::bad_alloc& exception) {
        code = kResultInstrumentInternalError;
        if (error)
            *error = {QString::fromLocal8Bit(exception.what()), ExceptionTypeName(exception)};
    } catch (const std::exception& exception) {
        code = kResultWrongFileFormat;
        if (error)
            *error = {QString::fromLocal8Bit(exception.what()), ExceptionTypeName(exception)};
    }
    if (code == kResultOk)
        tracks = list->empty() ? nullptr : std::move(list);
    return code;
}

} // namespace

TResultCode ReadDataBytes(ConstBytes bytes, TTOVR_Configuration& configuration, PTrackList& tracks,
                          TDataFileError* error)
{
    MemoryRecordSource source(bytes);
    return ReadFrom(source, configuration, tracks, error);
}

TResultCode ReadDataFile(const QString& fileName, TTOVR_Configuration& configuration,
                         PTrackList& tracks, TDataFileError* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return kResultFileOpenError;
    FileRecordSource source(file);
    return ReadFrom(source, configuration, tracks, error);
}
