// "*.dpl" files: the 116-byte layout, reading back what was written, and the failures a user
// must hear about.

#include "core/platform/dialog_service.h"
#include "spectrometry/peak_list_file.h"
#include "tests/core/text/qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Checks the peak-list format first in memory, with EncodePeakListFile and DecodePeakListFile,
// then on disk, with SavePeakListFile and LoadPeakListFile. Decoding returns an optional, while
// the disk functions return an error code. SampleList supplies values that expose mistakes in byte
// order, character encoding or float handling, and LittleWord reads the fields without relying on
// the machine's own byte order.
TTOVRPeakList SampleList()
{
    TTOVRPeakList list;
    list.Size = 2;
    list.Mode = 3;
    // Bit pattern 1 is the smallest positive subnormal float, which a detour through rounded text
    // could easily lose.
    list.Peak[0] = {QString::fromUtf8("Cs137"), 662, 85.1f, std::bit_cast<float>(0x00000001u)};
    list.Peak[1] = {QString::fromUtf8("Ä"), 0xABCD, 1.5f, -2};
    list.Peak[6] = {QStringLiteral("K40"), 1461, 10.7f, 0}; // past the count: written too
    return list;
}

// Starts at the highest address and shifts down, so bytes CD AB give 0xAB and then 0xABCD. The
// cast to an unsigned byte stops values from 0x80 up from being sign-extended. Size may be at most
// 4.
std::uint32_t LittleWord(const QByteArray& bytes, int at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// The record is a 4-byte header plus seven 16-byte entries: 4 + 7 * 16 = 116. Within an entry the
// name length is at offset 0, the name at 1, the energy at 6, the intensity at 8 and the reserved
// value at 12. Entry 6 therefore starts at byte 100 and its energy at 106.
TEST(PeakListFile, WritesOneLittleEndianRecordOf116Bytes)
{
    const QByteArray bytes = EncodePeakListFile(SampleList());
    ASSERT_EQ(bytes.size(), 116);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(bytes[4], 5); // name length of entry 0
    EXPECT_EQ(bytes.mid(5, 5), QByteArray("Cs137"));
    EXPECT_EQ(LittleWord(bytes, 10, 2), 662u);
    EXPECT_EQ(LittleWord(bytes, 12, 4), std::bit_cast<std::uint32_t>(85.1f));
    EXPECT_EQ(LittleWord(bytes, 16, 4), 1u);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(std::uint8_t(bytes[21]), 0xC4); // Windows-1252
    EXPECT_EQ(LittleWord(bytes, 26, 2), 0xABCDu);
    EXPECT_EQ(bytes.mid(4 + 16 * 6 + 1, 3), QByteArray("K40"));
    EXPECT_EQ(LittleWord(bytes, 10 + 16 * 6, 2), 1461u);
}

TEST(PeakListFile, ReadsBackEveryEntryAndItsExactBits)
{
    const std::optional<TTOVRPeakList> read = DecodePeakListFile(EncodePeakListFile(SampleList()));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, SampleList());
    // Compared as bits because float equality does not prove identical bits; 0 and -0 compare
    // equal, for example.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read->Peak[0].Reserved), 1u);
}

TEST(PeakListFile, CountByteAndNameLengthAboveTheirRangesAreBounded)
{
    QByteArray bytes = EncodePeakListFile(SampleList());
    bytes[0] = char(9);
    bytes[4] = char(200); // a name length beyond the five name bytes
    const std::optional<TTOVRPeakList> read = DecodePeakListFile(bytes);
    ASSERT_TRUE(read.has_value());
    // Size keeps the raw byte from the file, so loops over the entries must use usedCount, which
    // stops at 7.
    EXPECT_EQ(read->Size, 9);
    EXPECT_EQ(read->usedCount(), 7);
    EXPECT_EQ(read->Peak[0].Name, QStringLiteral("Cs137"));
}

TEST(PeakListFile, ShortOrMissingFilesAreFailuresThatKeepTheList)
{
    QTemporaryDir folder;
    const QString shortFile = folder.filePath(QStringLiteral("short.dpl"));
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte less than a full record, the closest a file can come and still be too short.
    file.write(EncodePeakListFile(SampleList()).left(115));
    file.close();
    TTOVRPeakList list = SampleList();
    // Differs from the 3 stored in the file, so a partial load into the list would show.
    list.Mode = 77;
    EXPECT_EQ(LoadPeakListFile(shortFile, list), TPeakListFileError::TooShort);
    EXPECT_EQ(LoadPeakListFile(folder.filePath(QStringLiteral("none.dpl")), list),
              TPeakListFileError::CannotOpen);
    EXPECT_EQ(list.Mode, 77);
}

TEST(PeakListFile, SaveReplacesTheFileOnlyWhenComplete)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.dpl"));
    ASSERT_EQ(SavePeakListFile(path, SampleList()), TPeakListFileError::None);
    TTOVRPeakList read;
    ASSERT_EQ(LoadPeakListFile(path, read), TPeakListFileError::None);
    EXPECT_EQ(read, SampleList());
    EXPECT_EQ(SavePeakListFile(folder.filePath(QStringLiteral("missing/list.dpl")), SampleList()),
              TPeakListFileError::CannotWrite);
    // A folder in the way of the new file: the save fails and the folder is still there.
    const QString blocked = folder.filePath(QStringLiteral("blocked.dpl"));
    // A folder already bearing the target's name means the new file cannot take its place.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("blocked.dpl")));
    EXPECT_EQ(SavePeakListFile(blocked, SampleList()), TPeakListFileError::CannotWrite);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

} // namespace
