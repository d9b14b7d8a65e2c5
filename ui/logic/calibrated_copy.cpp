/*
 * Writes a copy of a data file in which one component's configuration is replaced. The file is a
 * row of 128-byte records: the module identity first, the directory at index 2, then the
 * information records of the selected slots and after them their configuration blocks. The first
 * pass checks the information records and finds the one to patch; the second copies the blocks and
 * swaps the matching one. The target is written at the very end, so a source that fails a check
 * leaves it untouched.
 */
#include "ui/logic/calibrated_copy.h"

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "core/model/decoders.h"
#include "core/model/device_generation.h"
#include "core/platform/replacing_file.h"
#include "core/text/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

const QString kContext = QStringLiteral("TV4Main");
constexpr int kRecordSize = 128;
// The first byte of a record is its block ID, which leaves 127 for content.
constexpr int kPayloadSize = kRecordSize - 1;

// A view into the array, so writing through it changes the file image. The caller checks that the
// index is in range, and the view must not be kept once the array is resized.
std::span<std::uint8_t> Record(QByteArray& bytes, int index)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()) + qsizetype(index) * kRecordSize,
            std::size_t(kRecordSize)};
}

// Updates the revision and availability in place and leaves the other bytes alone. Wide layouts
// hold them as 16 and 64 bits at offsets 1 and 5 in the module's byte order; the others use single
// bytes at 1 and 3.
void PatchInformation(std::span<std::uint8_t> record, const TComponentInformation& component,
                      const TTOVR_ModuleID& module)
{
    const auto flag = static_cast<std::uint8_t>(module.ByteOrder);
    if (DeviceGeneration(module.DeviceType).WideLayouts) {
        WriteFrameInt16(std::int32_t(component.ComponentRevision), record, 1, flag);
        WriteFrameInt64(component.ComponentAvailability, record, 5, flag);
        return;
    }
    record[1] = std::uint8_t(component.ComponentRevision);
    record[3] = std::uint8_t(component.ComponentAvailability);
}

// Starts from the old record, so bytes beyond the new block survive: with size 40, bytes 1 to 40
// are replaced and 41 to 127 stay. Without an old record the rest is zero.
QByteArray PayloadRecord(std::uint8_t id, const TComponentConfiguration& block, std::size_t size,
                         const QByteArray& previous)
{
    QByteArray record = previous.isEmpty() ? QByteArray(kRecordSize, '\0') : previous;
    record[0] = char(id);
    std::memcpy(record.data() + 1, block.data(), std::min<std::size_t>(size, kPayloadSize));
    return record;
}

} // namespace

bool WriteDataFileWithComponent(const QString& sourceFile, const QString& targetFile,
                                const TComponentInformation& component, QString& error)
{
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly)) {
        error = Format(translate(kContext, "Cannot open file %s: %s"),
                       {sourceFile, source.errorString()});
        return false;
    }
    QByteArray bytes = source.readAll();
    source.close();
    const QString unusable =
        Format(translate(kContext, "The data file %s does not hold the configuration to replace."),
               {sourceFile});
    // Counts whole records only: 400 bytes give 3, and the last 16 are carried over by the final
    // copy step.
    const int records = int(bytes.size() / kRecordSize);
    // Three records are needed to reach the directory at index 2; testing the count first also
    // protects the access to bytes[0].
    if (records < 3 || std::uint8_t(bytes[0]) != kBlockModuleId) {
        error = unusable;
        return false;
    }
    const TTOVR_ModuleID module = DecodeModuleIdFrame(Record(bytes, 0));
    const TDeviceGeneration& generation = DeviceGeneration(module.DeviceType);
    if (generation.ChunkedConfiguration) {
        error = translate(kContext, "A new configuration can be applied only to data files of "
                                    "instruments with extended configuration blocks.");
        return false;
    }
    const TRecordDirectory directory = DecodeRecordDirectoryFrame(Record(bytes, 2), module);
    // Without components the count is 0, no information record is found and the file is refused
    // below.
    const int slotCount = generation.HasComponents
                              ? int(std::min<std::uint32_t>(module.ComponentCount, kComponentSlots))
                              : 0;
    const int slot = int(component.ComponentIndex);

    // The information records follow the directory, one per selected slot; the configuration
    // records follow them, one (and an extension) per selected slot.
    int at = 3;
    int informationAt = -1;
    // Indexed by position among the selected slots, not by slot number. With slots 0 and 3
    // selected, entry 1 belongs to slot 3, their information is in records 3 and 4, and the blocks
    // start at 5.
    std::vector<bool> extended;
    for (int s = 0; s < slotCount; ++s) {
        if (!directory.selects(s))
            continue;
        if (at >= records || std::uint8_t(bytes[qsizetype(at) * kRecordSize]) != kBlockModuleInfo) {
            error = unusable;
            return false;
        }
        const TComponentInformation stored = DecodeComponentInfoFrame(Record(bytes, at), module);
        if (s == slot) {
            // Type and name must both match, so a configuration is not put into a file that has a
            // different component in that slot.
            if (stored.ComponentType != component.ComponentType ||
                stored.ComponentName != component.ComponentName) {
                error = unusable;
                return false;
            }
            informationAt = at;
        }
        // Read from the stored record before it is patched, because it tells how many blocks the
        // source file has.
        extended.push_back((stored.ComponentAvailability & kExtendedConfigurationFlag) != 0);
        ++at;
    }
    if (informationAt < 0) {
        error = unusable;
        return false;
    }
    // Must come before the copy is started, since the copy takes the information records from
    // these bytes.
    PatchInformation(Record(bytes, informationAt), component, module);

    QByteArray copy = bytes.left(qsizetype(at) * kRecordSize);
    std::size_t selected = 0;
    const std::size_t size = std::min<std::size_t>(component.ComponentConfigurationBlockSize,
                                                   generation.MaxConfigurationBlockSize);
    for (int s = 0; s < slotCount; ++s) {
        if (!directory.selects(s))
            continue;
        const bool hadExtension = extended[selected++];
        // Steps over the blocks the source has, whatever the new configuration needs. The copy can
        // thus gain a record when an extension is new, or lose one when it is no longer used.
        const int blockRecords = hadExtension ? 2 : 1;
        if (at + blockRecords > records) {
            error = unusable;
            return false;
        }
        const QByteArray block = bytes.mid(qsizetype(at) * kRecordSize, kRecordSize);
        const QByteArray extension =
            hadExtension ? bytes.mid(qsizetype(at + 1) * kRecordSize, kRecordSize) : QByteArray();
        at += blockRecords;
        if (s != slot) {
            copy += block;
            copy += extension;
            continue;
        }
        copy += PayloadRecord(kBlockConfiguration, component.ComponentConfiguration, size, block);
        if ((component.ComponentAvailability & kExtendedConfigurationFlag) != 0) {
            copy += PayloadRecord(kBlockExtConfiguration, component.ExtComponentConfiguration,
                                  kPayloadSize, extension);
        }
    }
    // The records after the configuration follow unchanged, at a shifted position if an extension
    // came or went.
    copy += bytes.mid(qsizetype(at) * kRecordSize);

    QString reason;
    if (!ReplaceFileContents(targetFile, copy, reason)) {
        error = Format(translate(kContext, "Cannot save file %s: %s"), {targetFile, reason});
        return false;
    }
    return true;
}

// For run.mkb this gives run-calibrated.mkb, then "run-calibrated (2).mkb" and so on until a name
// is free. The name is not reserved, so it is free just at the moment of the check.
QString CalibratedCopyName(const QString& sourceFile, const QString& folder)
{
    const QString base = QFileInfo(sourceFile).completeBaseName() + QStringLiteral("-calibrated");
    const QDir dir(folder);
    QString name = dir.filePath(base + QStringLiteral(".mkb"));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("%1 (%2).mkb").arg(base).arg(n));
    return name;
}
