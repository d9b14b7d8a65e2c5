// Data files with a spectrometer: the modes 0, 1 and 4 at the revisions where their results
// change, in both byte orders, read into their tracks with names, units and raw spectra.

#include "reader_fixture.h"
#include "tests/core/text/qstring_printer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kFormat = MkbSpectrumFormat(6, 6, 2); // 4096 channels, 2000 mV
// 4 bytes for each of the 4096 channels and 40 bytes around them, 16424 in all. This must match
// the channel count in kFormat for the spectrum to be evaluated.
constexpr std::int32_t kSpectrumSize = 16 + 4 * 4096 + 24;

// Builds the component in slot 2, where the tests look for its tracks. The size is a separate
// argument from the fixed spectrum format, so a test can make the two disagree.
MkbComponent Spectrometer(std::uint8_t byteOrder, std::uint16_t revision, std::uint8_t mode,
                          std::uint8_t scheme = 0, std::int32_t size = kSpectrumSize)
{
    MkbSpectrometer s;
    // The gain and the 2000 mV range fix the channel of an energy: 5700 keV gives 1140 mV, and
    // 1140 / 2000 * 4096 is 2334.7, so channel 2334. Changing the gain or the format moves the
    // peaks that Counts places.
    s.EnergyGain = 0.2f; // mV per keV
    s.Mode = mode;
    s.UnitScheme = scheme;
    // The three constants differ, so using the wrong one changes the result. The first is 1 and
    // leaves the fast radon value equal to the count rate.
    s.Constants[0] = 1;
    s.Constants[1] = 2;
    s.Constants[2] = 4;
    MkbComponent c;
    c.Slot = 2;
    c.Type = 6;
    c.Revision = revision;
    c.Name = QStringLiteral("Alpha");
    c.DataRecordSize = size;
    c.HardwareCapability = kFormat;
    // The block depends on the revision as well as the byte order, so both must be the same values
    // that the component and the builder use.
    c.Configuration = MkbSpectrometerBlock(byteOrder, revision, s);
    return c;
}

// Po-218 counts at 5700 keV (channel 2334) and Po-214 counts at 7200 keV (channel 2949).
MkbBytes Counts(std::uint8_t byteOrder, std::int32_t po218, std::int32_t po214)
{
    MkbSpectrum s;
    // With a sample time of one minute, counts and counts per minute are the same number, which
    // keeps the expected values easy to derive.
    s.SampleTime = 60;
    // All channels other than the two peaks stay zero, so no other energy contributes to the
    // results.
    s.Channels.assign(4096, 0);
    s.Channels[2334] = po218;
    s.Channels[2949] = po214;
    return MkbSpectrumData(byteOrder, s);
}

struct SpectrometerFileCase
{
    const char* name;
    std::uint8_t deviceType; // 4 little-endian, 3 big-endian
    std::uint16_t revision;
    std::uint8_t mode;
    std::uint8_t scheme;
    // Listed in track order. The length also sets how many spectrometer tracks the file must
    // produce.
    std::vector<const char*> names;
    const char* unit; // of the first result
    double first;     // value of the first result with 600 Po-218 and 300 Po-214 counts
};

class SpectrometerFiles : public ::testing::TestWithParam<SpectrometerFileCase>
{
};

// Writes a file with status inputs and a spectrometer, holding one spectrum with counts and one
// without, and compares the resulting tracks with the row. The status inputs come first so that
// the spectrum does not start at the beginning of the component data.
TEST_P(SpectrometerFiles, ReadIntoTheTracksOfTheirMode)
{
    const SpectrometerFileCase& row = GetParam();
    MkbBuilder mkb(row.deviceType);
    // Everything written below must use this order, since the reader derives it from the device
    // type: the configuration block, the status values and the spectrum.
    const std::uint8_t order = mkb.byteOrder();
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(Spectrometer(order, row.revision, row.mode, row.scheme));
    mkb.addRecordHeaderForAllComponents();
    const MkbBytes first = Counts(order, 600, 300);
    mkb.addDataRecord(
        RecordAt({0, 0, 10, 1, 2, 2024}, {{0, MkbStatusInputData(order, 1, 2, 3)}, {2, first}}));
    mkb.addDataRecord(RecordAt({0, 1, 10, 1, 2, 2024}, {{0, MkbStatusInputData(order, 1, 2, 3)},
                                                        {2, Counts(order, 0, 0)}}));
    const ReadResult read = ReadImage(mkb.bytes());
    ASSERT_EQ(read.code, kResultOk) << read.error.Message.toStdString();
    // The status inputs contribute three tracks and the spectrometer one per expected name, so a
    // surplus track fails here too.
    ASSERT_EQ(read.tracks->size(), 3 + row.names.size());
    for (std::size_t i = 0; i < row.names.size(); ++i) {
        const TTrack* track = read.track(2, int(i));
        ASSERT_NE(track, nullptr) << i;
        EXPECT_EQ(track->TrackValue, QString::fromUtf8(row.names[i]));
        ASSERT_EQ(track->Values.size(), 2u);
        const TTrackValue& value = track->Values[0];
        // Each result carries the complete spectrum exactly as it was stored, still in the file's
        // byte order, and not only the computed number.
        EXPECT_TRUE(std::ranges::equal(value.BasicData.Buffer(), first));
        EXPECT_EQ(value.BasicData.Bytes, read.track(2, 0)->Values[0].BasicData.Bytes);
        // The second record has an empty spectrum. Its results must be marked as lying below a
        // limit rather than reported as a measured zero.
        EXPECT_EQ(track->Values[1].Result.Specifier, kSpecBelowLimit) << "no counts: a limit";
    }
    const TTrack* firstTrack = read.track(2, 0);
    EXPECT_EQ(firstTrack->TrackUnit, QString::fromUtf8(row.unit));
    // The tolerance is relative, so it suits 600 as well as the small pCi/L values; at 600 it
    // allows a difference of 6e-7.
    EXPECT_NEAR(firstTrack->Values[0].Result.MeanValue, row.first, 1e-9 * row.first);
    EXPECT_EQ(firstTrack->Values[0].Result.Specifier, kSpecWithUncertainty);
}

// First results with 600 Po-218 and 300 Po-214 counts in one minute, c0 = 1.
const double kRadonFast = 600;                                        // mode 0, h = 1, c0 = 1
// The weighted counts are 576 + 369 = 945, which gives about 169.7 Bq/m³. The rows in pCi/L
// multiply this by 0.027 and expect about 4.58.
const double kEquilibriumRadon = (0.96 * 600 + 1.23 * 300) / 5.56844; // modes 1 and 4

// The rows sit on both sides of the revisions where results change. Mode 0 gives concentrations at
// revisions 11 and 12 but count rates in cpm at 25, and mode 4 has its own three tracks at 19 but
// the five of mode 1 from 20. In mode 0 the unit scheme changes only the unit text and the value
// stays 600, whereas modes 1 and 4 also convert the value.
INSTANTIATE_TEST_SUITE_P(
    ModesAndRevisions, SpectrometerFiles,
    ::testing::Values(
        SpectrometerFileCase{"mode0_rev11_little",
                             4,
                             11,
                             0,
                             0,
                             {"Rn (fast)", "Rn (slow)", "Thoron"},
                             "Bq/m³",
                             kRadonFast},
        SpectrometerFileCase{"mode0_rev12_big",
                             3,
                             12,
                             0,
                             1,
                             {"Rn (fast)", "Rn (slow)", "Thoron"},
                             "pCi/L",
                             kRadonFast},
        SpectrometerFileCase{
            "mode0_rev25_big", 3, 25, 0, 0, {"R Po-218", "R Po-218/214", "R Po-216"}, "cpm", 600},
        SpectrometerFileCase{
            "mode1_rev19_little",
            4,
            19,
            1,
            0,
            {"EEC Radon", "EEC Thoron", "PAEC Radon", "PAEC Thoron", "EEC Actinon"},
            "Bq/m³",
            kEquilibriumRadon},
        SpectrometerFileCase{
            "mode1_rev20_big",
            3,
            20,
            1,
            1,
            {"EEC Radon", "EEC Thoron", "PAEC Radon", "PAEC Thoron", "EEC Actinon"},
            "pCi/L",
            kEquilibriumRadon * 0.027},
        SpectrometerFileCase{"mode4_rev19_big",
                             3,
                             19,
                             4,
                             0,
                             {"unatt. EEC Radon", "unatt. EEC Thoron", "Cluster EEC Radon"},
                             "Bq/m³",
                             kEquilibriumRadon},
        SpectrometerFileCase{
            "mode4_rev20_little",
            4,
            20,
            4,
            0,
            {"EEC Radon", "EEC Thoron", "PAEC Radon", "PAEC Thoron", "EEC Actinon"},
            "Bq/m³",
            kEquilibriumRadon},
        SpectrometerFileCase{
            "mode4_rev25_little",
            4,
            25,
            4,
            1,
            {"EEC Radon", "EEC Thoron", "PAEC Radon", "PAEC Thoron", "EEC Actinon"},
            "pCi/L",
            kEquilibriumRadon * 0.027}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A mode of 12 has no results to offer, so the spectrometer gets no tracks. The file must still
// read successfully, with the status inputs' three tracks as the only ones.
TEST(SpectrometerFile, InvalidModeGivesNoTracks)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(Spectrometer(1, 25, 12));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({0, 0, 10, 1, 2, 2024},
                               {{0, MkbStatusInputData(1, 1, 2, 3)}, {2, Counts(1, 600, 300)}}));
    const ReadResult read = ReadImage(mkb.bytes());
    ASSERT_EQ(read.code, kResultOk);
    EXPECT_EQ(read.tracks->size(), 3u);
    EXPECT_EQ(read.track(2, 0), nullptr);
}

TEST(SpectrometerFile, SpectrumLongerThanItsComponentGivesNoValidResultsAndTheFileReads)
{
    // The format announces 4096 stored channels, the record holds room for 1000.
    MkbBuilder mkb(4);
    // The component has 4040 bytes where the announced format needs 16424. Both peaks, at channels
    // 2334 and 2949, lie beyond the 1000 channels that fit.
    mkb.addComponent(Spectrometer(1, 25, 0, 0, 16 + 4 * 1000 + 24));
    // Placed after the spectrometer on purpose: its values are found only if the reader advances
    // by the declared component size and not by the length of the announced spectrum.
    mkb.addComponent(StatusInputs(5));
    mkb.addRecordHeaderForAllComponents();
    for (int minute = 0; minute < 2; ++minute)
        mkb.addDataRecord(
            RecordAt({0, std::uint16_t(minute), 10, 1, 2, 2024},
                     {{2, Counts(1, 600, 300)}, {5, MkbStatusInputData(1, 4, 5, 6)}}));
    const ReadResult read = ReadImage(mkb.bytes());
    ASSERT_EQ(read.code, kResultOk) << read.error.Message.toStdString();
    ASSERT_EQ(read.tracks->size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const TTrack* track = read.track(2, i);
        ASSERT_NE(track, nullptr);
        // The names and units come from the configuration, so the tracks exist with their unit
        // even though no spectrum could be evaluated.
        EXPECT_EQ(track->TrackUnit, QStringLiteral("cpm"));
        ASSERT_EQ(track->Values.size(), 2u);
        for (const TTrackValue& value : track->Values)
            EXPECT_EQ(value.Result.Specifier, kSpecNoResult);
    }
    ASSERT_NE(read.track(5, 2), nullptr);
    EXPECT_EQ(read.track(5, 2)->Values.size(), 2u);
    // The third status value of the second record is still 6, so neither the rest of the record
    // nor the following record was disturbed.
    EXPECT_EQ(read.track(5, 2)->Values[1].Result.MeanValue, 6);
}

} // namespace
