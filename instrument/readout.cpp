/*
 * Reads an instrument's stored data block by block and writes the accepted blocks to a file in the
 * order they arrive. ReadAllData opens the file, runs TReadOut and turns its outcome into err and
 * a return value. TReadOut works in fixed stages: module description, component information,
 * configurations, the record request, then the records; a non-zero result ends the sequence.
 * Instrument trouble travels as result codes, while failures to write the file travel as
 * exceptions. The stages share one frame buffer, so a block has to be decoded and written before
 * the next request overwrites it.
 */
#include "instrument/readout.h"

#include "core/i18n/translate.h"
#include "core/model/decoders.h"
#include "core/model/device_generation.h"
#include "core/model/result_codes.h"
#include "core/text/format.h"
#include "instrument/command_exchange.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_log.h"
#include "instrument/readout_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// A timeout while fetching records is forgiven this many times in a row; one more ends the
// read-out.
constexpr int kForgivenTimeouts = 2;

// Continuation chunks after the first configuration record: a whole 4096-byte block needs 32,
// the rest is slack for chunks the reader ignores.
constexpr int kMaxConfigurationChunks = 64;

QString WindowText(const QString& text)
{
    return translate(QStringLiteral("TDataAccessForm"), text);
}

// An empty folder skips the check and gives a path relative to the current directory. The check
// only tests the folder; it does not create it.
QString ReadOutFilePath(const QString& folder, const QString& fileName)
{
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        throw EReadOutFileError("Cannot enter the folder " + folder.toStdString());
    return QDir(folder).filePath(fileName.isEmpty() ? kDefaultReadOutFileName : fileName);
}

// The data file: one 128-byte record per accepted block, written as it arrives.
class TDataFileWriter
{
public:
    explicit TDataFileWriter(const QString& path) : file_(path) {}

    // Truncating empties an existing file of that name at once, even if the read-out fails later.
    bool create() { return file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }

    void write(const TMsgData& record)
    {
        const auto size = static_cast<qint64>(record.size());
        if (file_.write(reinterpret_cast<const char*>(record.data()), size) != size)
            fail();
    }

    void close()
    {
        // Buffered bytes may reach the disk only here, so a full disk can show up now although the
        // earlier writes succeeded. close() returns nothing, hence the separate flush to learn of
        // it.
        if (!file_.flush())
            fail();
        file_.close();
    }

    // On the way out after an exception: flush what it can and close; the first error is the one
    // the caller hears of.
    void abandon() { file_.close(); }

private:
    [[noreturn]] void fail()
    {
        throw EReadOutFileError("Could not write to the data file " +
                                file_.fileName().toStdString() + ": " +
                                file_.errorString().toStdString());
    }

    QFile file_;
};

class TReadOut
{
public:
    TReadOut(TCommandExchange& exchange, TReadOutProgress& progress, TDataFileWriter& file)
        : exchange_(exchange), progress_(progress), file_(file)
    {
    }

    // The result code of the read-out.
    std::uint8_t run(int mode, const TRealTime& from, const TRealTime& to)
    {
        progress_.readOutStarted(WindowText(QStringLiteral("Load module information")));
        // This stage has to come first: it fills moduleId_ and directory_, from which the later
        // ones take the slots, the configuration format, the byte order and the record count.
        std::uint8_t result = readModuleDescription();
        if (result == 0)
            result = readComponentInformation();
        if (result == 0)
            result = readConfigurations();
        if (result == 0)
            result = requestRecords(mode, from, to);
        if (result == 0)
            result = readRecords();
        return result;
    }

    bool dataRead() const { return dataRead_; }

private:
    // The exchange result, or the mapping of an answer that is not the expected block.
    std::uint8_t accept(std::uint8_t exchangeResult, std::uint8_t blockType) const
    {
        // A failed exchange wins and the frame is not looked at, since it may not hold an answer
        // to this request.
        return exchangeResult != 0 ? exchangeResult : ExpectDataBlock(frame_, blockType);
    }

    int slotCount() const
    {
        // The minimum is taken while still unsigned, so a huge reported count cannot turn negative
        // as an int. The limit also keeps slot indexes inside availability_.
        return static_cast<int>(std::min<std::uint32_t>(moduleId_.ComponentCount, kComponentSlots));
    }

    bool slotPresent(int slot) const
    {
        return DeviceGeneration(moduleId_.DeviceType).HasComponents && directory_.selects(slot);
    }

    std::uint8_t readModuleDescription()
    {
        std::uint8_t result = accept(RequestModuleIdBlock(exchange_, frame_), kBlockModuleId);
        if (result != 0)
            return result;
        // Decoded before the next request reuses the frame; the directory block below needs this
        // module id to be decoded.
        moduleId_ = DecodeModuleIdFrame(frame_.payload);
        file_.write(frame_.payload);

        result = accept(RequestModuleInfoBlock(exchange_, frame_), kBlockModuleInfo);
        if (result != 0)
            return result;
        file_.write(frame_.payload);

        result = accept(RequestRecordDirectoryBlock(exchange_, frame_), kBlockRecordDirectory);
        if (result != 0)
            return result;
        directory_ = DecodeRecordDirectoryFrame(frame_.payload, moduleId_);
        file_.write(frame_.payload);
        // An instrument without records stops here, with three blocks already in the file and
        // dataRead_ still false.
        return directory_.DataRecordCount == 0 ? kResultNoData : 0;
    }

    std::uint8_t readComponentInformation()
    {
        std::uint8_t result = 0;
        progress_.setMaximum(slotCount());
        for (int slot = 0; slot < slotCount() && result == 0; ++slot) {
            progress_.setPosition(slot + 1);
            if (slotPresent(slot)) {
                result = accept(
                    RequestComponentInfoBlock(exchange_, frame_, static_cast<std::uint8_t>(slot)),
                    kBlockModuleInfo);
                if (result == 0) {
                    file_.write(frame_.payload);
                    // Remembered for readSingleBlockConfiguration, which runs in a later stage
                    // when this frame is long overwritten. Slots that are not present keep 0.
                    availability_[static_cast<std::size_t>(slot)] =
                        DecodeComponentInfoFrame(frame_.payload, moduleId_).ComponentAvailability;
                }
            }
            progress_.processEvents();
        }
        return result;
    }

    std::uint8_t readConfigurations()
    {
        std::uint8_t result = 0;
        progress_.setMaximum(slotCount());
        // The text is looked up under "*" first, and what that yields is then looked up under the
        // window's own context.
        progress_.setLabel(WindowText(
            translate(QStringLiteral("*"), QStringLiteral("Load component configuration"))));
        for (int slot = 0; slot < slotCount() && result == 0; ++slot) {
            progress_.setPosition(slot + 1);
            if (slotPresent(slot)) {
                const auto slotByte = static_cast<std::uint8_t>(slot);
                result = DeviceGeneration(moduleId_.DeviceType).ChunkedConfiguration
                             ? readChunkedConfiguration(slotByte)
                             : readSingleBlockConfiguration(slotByte);
            }
            progress_.processEvents();
        }
        return result;
    }

    std::uint8_t readSingleBlockConfiguration(std::uint8_t slot)
    {
        qCDebug(lcInstrument, "Getting Configuration for Component #%d", slot);
        std::uint8_t result =
            accept(RequestConfigurationBlock(exchange_, frame_, slot), kBlockConfiguration);
        if (result != 0)
            return result;
        file_.write(frame_.payload);
        // The second block is requested only when the component information announced it;
        // otherwise one block is the slot's whole configuration.
        if ((availability_[slot] & kExtendedConfigurationFlag) == 0)
            return 0;
        result =
            accept(RequestExtConfigurationBlock(exchange_, frame_, slot), kBlockExtConfiguration);
        if (result == 0)
            file_.write(frame_.payload);
        return result;
    }

    std::uint8_t readChunkedConfiguration(std::uint8_t slot)
    {
        // The answer is not passed through accept(), because a refusal has its own mapping here
        // and may have to be told apart from other unexpected answers.
        std::uint8_t result = RequestChunkedConfiguration(exchange_, frame_, slot);
        if (result != 0)
            return result;
        if (frame_.isControl(kAnswerRefusal))
            return ChunkedConfigurationRefusalResult(frame_);
        // Without its first block the slot's configuration could not be read back from the file.
        if (!IsDataBlock(frame_, kBlockConfiguration))
            return kResultUnexpectedResponse;
        file_.write(frame_.payload);
        for (int chunk = 0;; ++chunk) {
            // A configuration block holds at most 4096 bytes, 127 per record: an instrument that
            // keeps sending chunks beyond that is faulty and must not keep the read-out running.
            if (chunk == kMaxConfigurationChunks)
                return kResultUnexpectedResponse;
            result = RequestNextConfigurationChunk(exchange_, frame_);
            if (result != 0)
                return result;
            // The end-of-records answer is the regular way out of this loop; other answers without
            // data are errors.
            if (!frame_.isDataAnswer())
                return frame_.isControl(kAnswerEndOfRecords) ? 0 : kResultUnexpectedResponse;
            // Data blocks of another type are skipped without an error, but they still count
            // towards the chunk limit.
            if (IsDataBlock(frame_, kBlockContinuation))
                file_.write(frame_.payload);
        }
    }

    QString recordLabel(int position) const
    {
        // The pattern's numbers are argument positions, not reading order: %0 is the total and %1
        // the position, so record 5 of 120 reads "5/120".
        return Format(recordLabelPattern_, {directory_.DataRecordCount, position});
    }

    std::uint8_t requestRecords(int mode, const TRealTime& from, const TRealTime& to)
    {
        recordLabelPattern_ = WindowText(QStringLiteral("Load data %1:d/%0:d"));
        progress_.setLabel(recordLabel(0));
        // The count is an unsigned 32-bit number and is capped, since a value above the int range
        // would become negative.
        progress_.setMaximum(static_cast<int>(
            std::min<std::uint32_t>(directory_.DataRecordCount, std::numeric_limits<int>::max())));
        const std::uint8_t exchangeResult =
            mode == kTransferPeriod
                ? RequestPeriodRecords(exchange_, frame_, from, to, moduleId_.ByteOrder)
                : RequestAllRecords(exchange_, frame_);
        // The first answer must be a record header. It is written to the file but does not set
        // dataRead_, so a read-out that ends right after it counts as one without data.
        const std::uint8_t result = accept(exchangeResult, kBlockRecordHeader);
        if (result == 0)
            file_.write(frame_.payload);
        return result;
    }

    std::uint8_t readRecords()
    {
        int timeoutsInRow = 0;
        int position = 0;
        for (;;) {
            const std::uint8_t result = RequestNextRecord(exchange_, frame_);
            progress_.processEvents();
            // Two timeouts in a row are retried and the third is returned as the result. An
            // accepted block resets the count, so timeout, timeout, block, timeout goes on.
            if (result == kResultNoResponse && timeoutsInRow < kForgivenTimeouts) {
                // The instrument may only be slow: ask again rather than end with a short file.
                ++timeoutsInRow;
                continue;
            }
            if (result != 0)
                return result;
            if (!frame_.isDataAnswer()) {
                if (frame_.isControl(kAnswerEndOfRecords))
                    return 0;
                return frame_.isControl(kAnswerRefusal) ? RefusalResult(frame_)
                                                        : kResultUnexpectedResponse;
            }
            // The first payload byte tells the block type. Headers and continuations are stored
            // like data records, but only data records move the progress, because the total counts
            // those.
            const std::uint8_t blockType = frame_.payload[0];
            if (blockType != kBlockDataRecord && blockType != kBlockRecordHeader &&
                blockType != kBlockContinuation)
                return kResultUnexpectedResponse;
            file_.write(frame_.payload);
            dataRead_ = true;
            timeoutsInRow = 0;
            if (blockType == kBlockDataRecord) {
                ++position;
                progress_.setPosition(position);
                progress_.setLabel(recordLabel(position));
                // Checked after the record is written and counted, so a stop request loses nothing
                // already received. The result of the stop command becomes the result of the whole
                // read-out.
                if (progress_.stopAfterNextRequested()) {
                    return StopAfterNextValue(exchange_);
                }
            }
        }
    }

    TCommandExchange& exchange_;
    TReadOutProgress& progress_;
    TDataFileWriter& file_;
    TCommandFrame frame_;
    TTOVR_ModuleID moduleId_;
    TRecordDirectory directory_;
    std::array<std::uint64_t, kComponentSlots> availability_{};
    QString recordLabelPattern_;
    bool dataRead_ = false;
};

} // namespace

std::uint8_t ReadAllData(TCommandExchange& exchange, TReadOutProgress& progress,
                         const QString& folder, int mode, const TRealTime& from,
                         const TRealTime& to, std::uint8_t& err, const QString& fileName)
{
    // A missing folder throws here, before the progress has started, so readOutFinished is not
    // called for it.
    TDataFileWriter file(ReadOutFilePath(folder, fileName));
    // A file error, not an instrument without data: the caller must not report "no data".
    if (!file.create()) {
        // The progress has not been started yet either, and this early return leaves it untouched.
        err = kResultFileSaveError;
        return 0;
    }
    TReadOut readOut(exchange, progress, file);
    try {
        const std::uint8_t result = readOut.run(mode, from, to);
        // Closed before the progress is finished: if the last flush throws, the handler below
        // still finishes the progress, and it happens once.
        file.close();
        progress.readOutFinished();
        err = result;
        // The return value and err are independent: a link lost after 50 records gives 1 together
        // with a non-zero err, so a caller has to look at both.
        return readOut.dataRead() ? 1 : 0;
    } catch (...) {
        // Abandoning does not throw a write error of its own, so the exception in flight reaches
        // the caller unchanged. The partly written file stays on disk.
        file.abandon();
        progress.readOutFinished();
        throw;
    }
}
