/*
 * Converts a peak list to and from its fixed byte record, slot by slot, using the same offsets in
 * both directions. Loading and saving add file access around the two conversions and turn their
 * outcome into an error code. The decoder does not judge the count byte, so code that indexes by
 * it has to go through usedCount() or limit it first.
 */
#include "spectrometry/peak_list_file.h"

#include "core/model/codec.h"
#include "core/platform/replacing_file.h"
#include "core/text/cp1252.h"

#include <QFile>
#include <algorithm>

namespace {

// Four leading bytes and seven entries of 16 give 4 + 7 * 16 = 116, the record size; slot 2 starts
// at 4 + 32 = 36.
constexpr int kEntriesAt = 4;
constexpr int kEntrySize = 16;
// Offsets within an entry: the name's length byte is at 0, its characters at 1 to 5, the energy at
// 6 and 7, then two 4-byte floats.
constexpr int kNameAt = 1;
constexpr int kEnergyAt = 6;
constexpr int kIntensityAt = 8;
constexpr int kReservedAt = 12;

ConstBytes bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

MutableBytes bytesOf(QByteArray& bytes)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}

} // namespace

QByteArray EncodePeakListFile(const TTOVRPeakList& list)
{
    // Zero filling gives fixed values to bytes 2 and 3 and to the unused characters of short
    // names.
    QByteArray bytes(kPeakListFileSize, '\0');
    const MutableBytes out = bytesOf(bytes);
    out[0] = list.Size;
    out[1] = list.Mode;
    for (int i = 0; i < kPeakListCapacity; ++i) {
        const TPeakListEntry& entry = list.Peak[std::size_t(i)];
        const int at = kEntriesAt + kEntrySize * i;
        // Cutting before the conversion keeps the name within its five bytes, clear of the energy
        // at offset 6.
        const QByteArray name = StringToCp1252(entry.Name.left(kPeakNameLength));
        out[std::size_t(at)] = static_cast<std::uint8_t>(name.size());
        std::copy(name.begin(), name.end(), bytes.begin() + at + kNameAt);
        WriteFrameInt16(entry.Energy, out, at + kEnergyAt, kLittleEndian);
        PutFrameSingle(out, std::uint16_t(at + kIntensityAt), kLittleEndian, entry.Intensity);
        PutFrameSingle(out, std::uint16_t(at + kReservedAt), kLittleEndian, entry.Reserved);
    }
    return bytes;
}

std::optional<TTOVRPeakList> DecodePeakListFile(const QByteArray& bytes)
{
    if (bytes.size() < kPeakListFileSize)
        return std::nullopt;
    const ConstBytes in = bytesOf(bytes);
    TTOVRPeakList list;
    list.Size = in[0];
    list.Mode = in[1];
    for (int i = 0; i < kPeakListCapacity; ++i) {
        TPeakListEntry& entry = list.Peak[std::size_t(i)];
        const int at = kEntriesAt + kEntrySize * i;
        // A length byte of 200 is read as 5, so the name cannot run on into the energy.
        const int length = std::min<int>(in[std::size_t(at)], kPeakNameLength);
        entry.Name = Cp1252ToString(bytes.mid(at + kNameAt, length));
        entry.Energy = ReadFrameWord(in, at + kEnergyAt, kLittleEndian);
        entry.Intensity = GetFrameSingle(in, std::uint16_t(at + kIntensityAt), kLittleEndian);
        entry.Reserved = GetFrameSingle(in, std::uint16_t(at + kReservedAt), kLittleEndian);
    }
    return list;
}

TPeakListFileError LoadPeakListFile(const QString& path, TTOVRPeakList& list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TPeakListFileError::CannotOpen;
    // At most one record is read; a shorter file yields fewer bytes, which the decoder refuses.
    const std::optional<TTOVRPeakList> read = DecodePeakListFile(file.read(kPeakListFileSize));
    if (!read)
        return TPeakListFileError::TooShort;
    list = *read;
    return TPeakListFileError::None;
}

TPeakListFileError SavePeakListFile(const QString& path, const TTOVRPeakList& list)
{
    QString reason;
    return ReplaceFileContents(path, EncodePeakListFile(list), reason)
               ? TPeakListFileError::None
               : TPeakListFileError::CannotWrite;
}
