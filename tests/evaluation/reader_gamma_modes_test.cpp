// Data files with a spectrometer in the gamma, aerosol and therapy modes, read into their tracks
// with names and units at the revisions that change them, with peak lists of every size.

#include "reader_fixture.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// 4096 channels over 4096 mV at 0.4 mV per keV: 2.5 keV per channel, up to 10240 keV.
constexpr std::uint64_t kFormat = MkbSpectrumFormat(6, 6, 5);
constexpr double kKeVPerChannel = 2.5;
// Four bytes for each of the 4096 channels and 40 bytes besides, 16424 in all. It is declared as
// the component's record size, so it has to match the length of the spectrum data built below.
constexpr std::int32_t kSpectrumSize = 16 + 4 * 4096 + 24;

// Used twice: as the configured peak list and as the lines drawn into the spectrum, so each listed
// peak has a line to find. The third value is the intensity in percent. The order fixes the order
// of the result tracks, and mode 11 expects uranium, thorium and potassium as the first three.
const std::vector<MkbPeak> kLines = {
    {QStringLiteral("U"), 1765, 15.4f, 0},    {QStringLiteral("Th"), 2615, 35.6f, 0},
    {QStringLiteral("K"), 1461, 10.7f, 0},    {QStringLiteral("Cs137"), 662, 85.1f, 0},
    {QStringLiteral("Co60"), 1173, 99.9f, 0}, {QStringLiteral("Co60"), 1332, 100.0f, 0},
    {QStringLiteral("Am241"), 60, 35.9f, 0}};

// One file to build and the tracks expected of its spectrometer.
struct GammaFileCase
{
    const char* name;
    std::uint8_t deviceType; // 4 little-endian; 3 big-endian with the peak list block
    std::uint16_t revision;
    std::uint8_t mode;
    std::uint8_t scheme;
    std::uint8_t detector;
    // Written as it stands while the list itself keeps its seven entries, so the two can disagree.
    std::uint8_t peakCount; // the count byte of the peak list
    // The number of names is also the expected number of tracks. An empty string is a track
    // without a name, while an empty list means no tracks at all.
    std::vector<const char*> names;
    const char* unit; // of the first result
};

MkbComponent Spectrometer(const GammaFileCase& row, std::uint8_t byteOrder)
{
    MkbSpectrometer s;
    s.Name = QStringLiteral("Gamma");
    // Together with the format this fixes the energy scale, so it has to change along with
    // kKeVPerChannel: 1 mV per channel / 0.4 mV per keV = 2.5 keV per channel.
    s.EnergyGain = 0.4f;
    s.Mode = row.mode;
    s.UnitScheme = row.scheme;
    s.DetectorType = row.detector;
    s.DoseRateCal = 100;
    s.Constants = {1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 20, 50, 1, 1, 1, 2};
    // The use of the 16 constants depends on the mode. In mode 3 they also carry packed text and
    // peaks, which is where the unit and peak name expected of that file come from. Only the first
    // of the three peaks is named, so the other two give tracks with empty names.
    if (row.mode == 3) {
        const auto unit = MkbPackedName(QStringLiteral("nSv/h"));
        const auto activity = MkbPackedName(QStringLiteral("Bq"));
        const auto a = MkbPackedName(QStringLiteral("Cs-137"));
        s.Constants = {0.5f, unit[0],     unit[1],
                       2,    activity[0], activity[1],
                       a[0], a[1],        MkbPackedPeak(662, 60, 100),
                       0,    0,           MkbPackedPeak(1461, 60, 100),
                       0,    0,           MkbPackedPeak(2615, 0, 100),
                       0};
    }
    // The 0.01 is the efficiency by which the potassium test at the end divides.
    if (row.mode == 8 || row.mode == 11)
        s.Constants = {10, 0, 0, 0.01f, 0, 100, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    s.ReferenceEfficiency = 2;
    // Three of the six peak places are filled. With the rate in front that makes seven tracks, the
    // last three unnamed. The entry without an energy still gets its track.
    s.NaIPeaks = {{QStringLiteral("Cs"), 662, 24, 50, 100},
                  {QStringLiteral("K"), 1461, 24, 50, 100},
                  {QStringLiteral("none"), 0, 0, 0, 0}};
    MkbComponent c;
    // Slot 1 stays empty, so tracks have to be looked up by component index 2 and not by the
    // position of the component.
    c.Slot = 2;
    c.Type = 6;
    c.Revision = row.revision;
    c.Name = QStringLiteral("Gamma");
    c.DataRecordSize = kSpectrumSize;
    c.HardwareCapability = kFormat;
    c.Configuration = MkbSpectrometerBlock(byteOrder, row.revision, s);
    // The peak list travels in the extended block, which is not built for type 4. Rows whose mode
    // needs the list therefore have to use device type 3.
    if (row.deviceType != 4) {
        c.Availability = 1 | kExtendedConfigurationFlag;
        c.ExtConfiguration = MkbPeakListBlock(byteOrder, row.peakCount, 1, kLines);
    }
    return c;
}

MkbBytes GammaRecord(std::uint8_t byteOrder)
{
    MkbSpectrum s;
    // Rates are counts divided by these 600 seconds.
    s.SampleTime = 600;
    s.TotalCountsAlpha = 5000;
    s.TotalCountsBeta = 20000;
    std::vector<MkbGammaLine> lines;
    // Every line gets the same 50000 counts whatever its intensity, so an activity calculated from
    // a line depends on the intensity configured for it.
    for (const MkbPeak& peak : kLines)
        lines.push_back({double(peak.Energy), 10, 50000});
    s.Channels = MkbGammaChannels(4096, kKeVPerChannel, 0, 5, lines);
    s.Sums = {0, 0, 0, 0, 1000, 0};
    return MkbSpectrumData(byteOrder, s);
}

class GammaFiles : public ::testing::TestWithParam<GammaFileCase>
{
};

TEST_P(GammaFiles, ReadIntoTheTracksOfTheirMode)
{
    const GammaFileCase& row = GetParam();
    MkbBuilder mkb(row.deviceType);
    // The configuration block, the peak list and the data must all be built in the byte order of
    // the device type, so it is taken from the builder once.
    const std::uint8_t order = mkb.byteOrder();
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(Spectrometer(row, order));
    mkb.addRecordHeaderForAllComponents();
    const MkbBytes record = GammaRecord(order);
    mkb.addDataRecord(
        RecordAt({0, 0, 10, 1, 2, 2024}, {{0, MkbStatusInputData(order, 1, 2, 3)}, {2, record}}));
    const ReadResult read = ReadImage(mkb.bytes());
    ASSERT_EQ(read.code, kResultOk) << read.error.Message.toStdString();
    // The 3 are the tracks of the status inputs in slot 0.
    ASSERT_EQ(read.tracks->size(), 3 + row.names.size());
    for (std::size_t i = 0; i < row.names.size(); ++i) {
        const TTrack* track = read.track(2, int(i));
        ASSERT_NE(track, nullptr) << i;
        EXPECT_EQ(track->TrackValue, QString::fromUtf8(row.names[i]));
        ASSERT_EQ(track->Values.size(), 1u);
        // The stored raw data is the record exactly as in the file, still in the byte order of the
        // device.
        EXPECT_TRUE(std::ranges::equal(track->Values[0].BasicData.Buffer(), record));
    }
    // A mode 11 file with fewer than three peaks reads without error but has no spectrometer
    // tracks, so there is no first track to look at.
    if (row.names.empty())
        return;
    const TTrack* first = read.track(2, 0);
    EXPECT_EQ(first->TrackUnit, QString::fromUtf8(row.unit));
    const TResult& result = first->Values[0].Result;
    if (row.mode == 5 || row.mode == 6 || row.mode == 8 || row.mode == 11) {
        // In these modes the detector type decides what the first result is: 0 leaves a count rate
        // in cps, while types 1 and 2 give a dose rate in uSv/h.
        EXPECT_EQ(result.Specifier, row.detector == 0 ? kSpecCountRate : kSpecDoseRate);
    }
    EXPECT_GT(result.MeanValue, 0);
}

const std::vector<const char*> kNaINames = {"Dose rate", "Cs", "K", "none", "", "", ""};
const std::vector<const char*> kOldAerosolNames = {"EEC Radon",  "EEC Thoron", "Alpha Exp.",
                                                   "Alpha Dose", "Beta Exp.",  "Beta Dose"};
// From revision 13 on, an average concentration follows each dose. This moves the beta exposure
// from sub-index 4 to 5, so a sub-index has no fixed meaning across revisions.
const std::vector<const char*> kAerosolNames = {"EEC Radon",  "EEC Thoron",       "Alpha Exp.",
                                                "Alpha Dose", "Alpha Avg. Conc.", "Beta Exp.",
                                                "Beta Dose",  "Beta Avg. Conc."};
const std::vector<const char*> kSevenPeaks = {"Count rate",     "U (1765keV)",    "Th (2615keV)",
                                              "K (1461keV)",    "Cs137 (662keV)", "Co60 (1173keV)",
                                              "Co60 (1332keV)", "Am241 (60keV)"};

// Neighbouring revisions stand on both sides of a change, as with 12 and 13 in mode 7, and the
// rows mix device types 3 and 4 to cover both byte orders. In mode 7 scheme 1 turns Bq/m³ into
// pCi/L. A count byte of 9 gives the same seven peaks as 7. Mode 11 uses its own element names
// instead of those in the list.
INSTANTIATE_TEST_SUITE_P(
    ModesAndRevisions, GammaFiles,
    ::testing::Values(
        GammaFileCase{"mode2",
                      4,
                      7,
                      2,
                      1,
                      0,
                      0,
                      {"Alpha Exp.", "Alpha Dose", "Beta Exp.", "Beta Dose"},
                      "Bqh/m³"},
        GammaFileCase{"mode3", 3, 7, 3, 0, 0, 0, {"Dose rate", "Cs-137", "", ""}, "nSv/h"},
        GammaFileCase{"mode5_rev7", 4, 7, 5, 0, 1, 0, kNaINames, "uSv/h"},
        GammaFileCase{"mode5_rev8", 3, 8, 5, 0, 1, 0, kNaINames, "uSv/h"},
        GammaFileCase{"mode6_rev7", 3, 7, 6, 0, 2, 0, kNaINames, "uSv/h"},
        GammaFileCase{"mode6_rev8", 4, 8, 6, 0, 2, 0, kNaINames, "uSv/h"},
        GammaFileCase{"mode7_rev8", 4, 8, 7, 1, 0, 0, kOldAerosolNames, "pCi/L"},
        GammaFileCase{"mode7_rev9", 3, 9, 7, 1, 0, 0, kOldAerosolNames, "pCi/L"},
        GammaFileCase{"mode7_rev10", 4, 10, 7, 0, 3, 0, kOldAerosolNames, "Bq/m³"},
        GammaFileCase{"mode7_rev12", 3, 12, 7, 0, 1, 0, kOldAerosolNames, "Bq/m³"},
        GammaFileCase{"mode7_rev13", 4, 13, 7, 0, 1, 0, kAerosolNames, "Bq/m³"},
        GammaFileCase{"mode7_rev14", 3, 14, 7, 1, 4, 0, kAerosolNames, "pCi/L"},
        GammaFileCase{"mode8_no_peaks", 3, 7, 8, 0, 0, 0, {"Count rate"}, "cps"},
        GammaFileCase{"mode8_two_peaks",
                      3,
                      7,
                      8,
                      1,
                      1,
                      2,
                      {"Dose rate", "U (1765keV)", "Th (2615keV)"},
                      "uSv/h"},
        GammaFileCase{"mode8_seven_peaks", 3, 7, 8, 5, 0, 7, kSevenPeaks, "cps"},
        GammaFileCase{"mode8_count_byte_9", 3, 7, 8, 5, 0, 9, kSevenPeaks, "cps"},
        GammaFileCase{
            "mode9", 4, 7, 9, 0, 0, 0, {"Th227/Ra223 conc.", "Detection limit"}, "mBq/m³"},
        GammaFileCase{"mode10", 3, 7, 10, 0, 0, 0, {"Ac225 conc.", "Detection limit"}, "mBq/m³"},
        GammaFileCase{"mode11",
                      3,
                      7,
                      11,
                      0,
                      1,
                      3,
                      {"Dose rate", "Uranium", "Thorium", "Potassium", "API units"},
                      "uSv/h"},
        GammaFileCase{"mode11_two_peaks", 3, 7, 11, 0, 1, 2, {}, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GammaFile, CoreGammaLogScalesPotassiumAndLeavesApiUnitsWithoutValue)
{
    // The row only serves to build the component, so its expected names and unit stay empty.
    const GammaFileCase row{"mode11", 3, 7, 11, 0, 1, 3, {}, ""};
    MkbBuilder mkb(3);
    // Byte order 0 belongs to device type 3. The record below has to use the same one.
    mkb.addComponent(Spectrometer(row, 0));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({0, 0, 10, 1, 2, 2024}, {{2, GammaRecord(0)}}));
    const ReadResult read = ReadImage(mkb.bytes());
    ASSERT_EQ(read.code, kResultOk);
    // Sub-index 0 is the dose rate, followed by uranium, thorium and potassium in the order of the
    // peak list.
    const TResult& potassium = read.track(2, 3)->Values[0].Result;
    // The trapezoid keeps 0.9791 of the K line's 50000 counts over 600 s; efficiency 0.01,
    // intensity 10.7 %.
    const double activity = 0.9791 * 50000 / 600 / double{0.01f} / double{10.7f / 100};
    // The activity is 0.9791 * 50000 / 600 / 0.01 / 0.107, about 76254, so the scaled result is
    // about 7.63, checked to within 1 %.
    EXPECT_NEAR(potassium.MeanValue, 0.0001 * activity, 0.0001 * activity * 0.01);
    // The upper limit needs the same factor of 0.0001 as the mean. Left unscaled it would be about
    // ten thousand times too large.
    EXPECT_LT(potassium.Maximum, 2 * potassium.MeanValue);
    // The track still has an entry for the record. Only the specifier says that it holds no
    // result, so its number must not be read as a measurement.
    EXPECT_EQ(read.track(2, 4)->Values[0].Result.Specifier, kSpecNoResult);
}

} // namespace
