// Result codes of the data-file reader for files that break off or carry unexpected records.

#include "reader_fixture.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Identification, information, directory, two component records (slots 0 and 2) and their
// configuration: slot 0 in one 0x5A record, slot 2 (300 bytes) in one 0x5A and two 0xAA records.
MkbBuilder TwoComponentLogger()
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    MkbComponent big = StatusInputs(2);
    big.ConfigurationBlockSize = 300;
    mkb.addComponent(big);
    return mkb;
}

// By index, records 0 to 2 are the fixed ones, 3 and 4 the component records, 5 the configuration
// of slot 0, and 6 to 8 that of slot 2. The cases below address records by these indices, so a
// change to the logger above shifts their meaning.
constexpr std::size_t kLeadingRecords = 3 + 2 + 1 + 3;

struct CodeCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A function rather than the bytes, so the image is built when its test runs and not while the
    // suite is being registered.
    std::function<MkbBytes()> file;
    std::uint8_t code;
};

MkbBytes WithRecordId(std::size_t record, std::uint8_t id)
{
    auto records = TwoComponentLogger().leadingRecords();
    // The first byte of a record is its id. The rest stays as built, so the id alone causes the
    // fault.
    records.at(record)[0] = id;
    return MkbBuilder::join(records);
}

MkbBytes Truncated(std::size_t bytes)
{
    MkbBytes image = TwoComponentLogger().bytes();
    // The length must not exceed the image, because resize would then pad with zero bytes instead
    // of cutting.
    image.resize(bytes);
    return image;
}

class ReaderCodes : public ::testing::TestWithParam<CodeCase>
{
};

// The track list is null for the complete file too, since that has no data records. In the cases
// with a fault among the data, a good data record comes first, and still no list is handed out.
TEST_P(ReaderCodes, GivesTheCodeOfTheFault)
{
    const ReadResult r = ReadImage(GetParam().file());
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.tracks, nullptr);
}

// In these cases 18 stands for a file that ends too early or does not begin with an identification
// record, 17 for a record whose id does not fit its place, and 39 for a configuration block that
// is too large. Cutting at 4 * 128 bytes loses the second component record, and cutting at 8 * 128
// loses the last record of slot 2's block.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderCodes,
    ::testing::Values(
        CodeCase{"Complete", [] { return TwoComponentLogger().bytes(); }, 0},
        CodeCase{"Empty", [] { return MkbBytes{}; }, 18},
        CodeCase{"ShorterThanOneRecord", [] { return Truncated(127); }, 18},
        CodeCase{"FirstIsModuleInformation", [] { return WithRecordId(0, 0xCC); }, 18},
        CodeCase{"SecondIsIdentification", [] { return WithRecordId(1, 0x33); }, 17},
        CodeCase{"ThirdIsNoDirectory", [] { return WithRecordId(2, 0xCC); }, 17},
        CodeCase{"ComponentRecordIsConfiguration", [] { return WithRecordId(4, 0x5A); }, 17},
        CodeCase{"ConfigurationStartsWithContinuation", [] { return WithRecordId(5, 0xAA); }, 17},
        CodeCase{"ConfigurationContinuesWithNewBlock", [] { return WithRecordId(7, 0x5A); }, 17},
        CodeCase{"EndsAfterIdentification", [] { return Truncated(128); }, 18},
        CodeCase{"EndsInsideComponentRecords", [] { return Truncated(4 * 128); }, 18},
        CodeCase{"EndsInsideConfigurationBlock", [] { return Truncated(8 * 128); }, 18},
        CodeCase{"EndsInsideAConfigurationRecord",
                 [] { return Truncated(kLeadingRecords * 128 - 1); }, 18},
        CodeCase{"ConfigurationBlockTooLarge",
                 [] {
                     MkbBuilder mkb(4);
                     MkbComponent c = StatusInputs(0);
                     c.ConfigurationBlockSize = 4097;
                     return mkb.addComponent(c).bytes();
                 },
                 39},
        CodeCase{"NegativeBlockSizeIsTooLarge",
                 [] {
                     MkbBuilder mkb(4);
                     MkbComponent c = StatusInputs(0);
                     // A check of the signed value against an upper limit alone would let -1 pass.
                     c.ConfigurationBlockSize = 0xFFFF; // -1 in the block's 16 bits
                     return mkb.addComponent(c).bytes();
                 },
                 39},
        CodeCase{"OlderGenerationWithoutExtendedBlock",
                 [] {
                     MkbBuilder mkb(2);
                     MkbComponent c = StatusInputs(0);
                     c.ConfigurationBlockSize = 100;
                     c.Availability = 0x81;
                     auto records = mkb.addComponent(c).leadingRecords();
                     // The records before the last one stay as built, so the reader gets as far as
                     // the extended block before it meets the wrong id.
                     records.back()[0] = 0x5A; // a configuration record where 0x3C belongs
                     return MkbBuilder::join(records);
                 },
                 17},
        CodeCase{"UnknownIdAmongData",
                 [] {
                     MkbBuilder mkb = TwoComponentLogger();
                     // The record header and a valid data record come first, so that the fault is
                     // met among the data and not in the leading records.
                     mkb.addRecordHeaderForAllComponents();
                     mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {}));
                     return mkb.addRawRecord(0x00).bytes();
                 },
                 17},
        CodeCase{"ConfigurationIdAmongData",
                 [] {
                     MkbBuilder mkb = TwoComponentLogger();
                     mkb.addRecordHeaderForAllComponents();
                     mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {}));
                     // The same id is valid in the leading records, but no longer once data
                     // records have begun.
                     return mkb.addRawRecord(0x5A).bytes();
                 },
                 17}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReaderCodes, FailureLeavesTheCallersTrackListAndKeepsTheConfigurationReadSoFar)
{
    MkbBuilder mkb = TwoComponentLogger();
    mkb.addRecordHeaderForAllComponents();
    // This record carries real values, so the reader has something it could have handed out before
    // the fault.
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{0, MkbStatusInputData(1, 5, 6, 7)}}));
    mkb.addRawRecord(0x00);

    auto configuration = std::make_unique<TTOVR_Configuration>();
    // The list is not null, so the comparison below also notices a reader that resets the caller's
    // pointer on failure.
    const PTrackList before = std::make_shared<TTrackList>();
    PTrackList tracks = before;
    EXPECT_EQ(ReadDataBytes(mkb.bytes(), *configuration, tracks), 17);
    EXPECT_EQ(tracks, before);
    // The configuration is filled while reading, so after a failure it holds what came before the
    // fault, unlike the track list.
    EXPECT_EQ(configuration->TOVR_ModuleID.DeviceType, 4u);
    EXPECT_EQ(configuration->TOVR_Components[2].ComponentType, 3u);
}

TEST(ReaderCodes, LeadingRecordsAloneGiveNoTrackList)
{
    const ReadResult r = ReadImage(TwoComponentLogger().bytes());
    ASSERT_EQ(r.code, 0);
    // Code 0 does not promise a track list. Callers have to test the pointer as well.
    EXPECT_EQ(r.tracks, nullptr);
    EXPECT_EQ(r.slot(2).NumberOfDataTracks, 3u);
}

TEST(ReaderCodes, FileThatCannotBeOpenedGives6)
{
    QTemporaryDir dir;
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    // The code differs from the 18 of an empty file, so a caller can tell the two apart.
    EXPECT_EQ(ReadDataFile(dir.filePath(QStringLiteral("missing.mkb")), *configuration, tracks), 6);
}

TEST(ReaderCodes, FileOnDiskReadsLikeTheImage)
{
    MkbBuilder mkb = TwoComponentLogger();
    mkb.addRecordHeaderForAllComponents();
    // Minutes are carried into hours, so the last record is at 11:39 of the same day. Each record
    // stores its minute as the first status value, which makes the last value 699.
    for (int minute = 0; minute < 700; ++minute) // more than one read chunk of the file
        mkb.addDataRecord(
            RecordAt({0, std::uint16_t(minute % 60), std::uint16_t(minute / 60), 2, 1, 2024},
                     {{0, MkbStatusInputData(1, minute, 0, 0)}}));
    // With 100 of 128 bytes this is no whole record. After data it is ignored, whereas the same
    // break in the leading records gives code 18.
    mkb.addRawBytes(MkbBytes(100, 0x55)); // a partial record at the end is not read

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logger.mkb"));
    ASSERT_TRUE(mkb.writeFile(path));
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    ASSERT_EQ(ReadDataFile(path, *configuration, tracks), 0);
    ASSERT_NE(tracks, nullptr);
    // Three tracks for each of the two status input components.
    ASSERT_EQ(tracks->size(), 6u);
    EXPECT_EQ(tracks->front()->Values.size(), 700u);
    EXPECT_EQ(tracks->front()->Values.back().Result.MeanValue, 699.0);
}

TEST(ReaderCodes, FolderGivesAFailureCode)
{
    QTemporaryDir dir;
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    const std::uint8_t code = ReadDataFile(dir.path(), *configuration, tracks);
    // Whether a folder can be opened as a file may depend on the platform: 6 if opening fails, 18
    // if no record can be read from it. The cast prints the code as a number and not as a
    // character.
    EXPECT_TRUE(code == 6 || code == 18) << int(code);
    EXPECT_EQ(tracks, nullptr);
}

} // namespace
