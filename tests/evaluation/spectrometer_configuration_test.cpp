// The spectrometer block: decoding the instrument's layout (written by the test builder from the
// byte table, not by the encoder), the encoder against the decoder per revision and mode group
// with every byte the layout does not name left untouched, and the mode and text tables.

#include "core/model/codec.h"
#include "evaluation/spectrometer_configuration.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/mkb/mkb_builder.h"

#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr std::uint8_t kFiller = 0xEE;

// The block and ext bytes are copied to the front of their arrays and must not be longer than
// these, as std::copy does not check. With the default availability of 1 the 0x80 bit is clear, so
// an ext block passed without its own availability is not read.
TComponentInformation SlotWith(std::uint32_t revision, const MkbBytes& block,
                               std::uint64_t availability = 1, const MkbBytes& ext = {})
{
    TComponentInformation slot;
    slot.ComponentType = ctSpectrometer;
    slot.ComponentRevision = revision;
    slot.ComponentAvailability = availability;
    std::copy(block.begin(), block.end(), slot.ComponentConfiguration.begin());
    std::copy(ext.begin(), ext.end(), slot.ExtComponentConfiguration.begin());
    return slot;
}

struct DecodeCase
{
    const char* name;
    std::uint16_t revision;
    std::uint8_t byteOrder;
};

class SpectrometerBlockDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(SpectrometerBlockDecoding, ReadsTheInstrumentLayout)
{
    const DecodeCase& row = GetParam();
    MkbSpectrometer s;
    s.Name = QStringLiteral("ABCDEFGHIJKLMNOP"); // 16 characters: byte 16 is the zero
    s.ADCResolution = 7;
    // Needs two bytes, 0x012C; read in the wrong byte order it would be 11265.
    s.WindowOffset = 300;
    s.TimeToPeak = 12;
    s.EnergyGain = 0.25f;
    s.EnergyOffset = -3.5f;
    s.PeakThreshold = 7;
    // A mode other than 5 and 6, so the constants and not the peak definitions are in the block.
    s.Mode = 1;
    s.UnitScheme = 1;
    for (std::size_t i = 0; i < s.Constants.size(); ++i)
        s.Constants[i] = float(i) + 0.5f;
    s.Constants[15] = std::bit_cast<float>(0x00000001u); // subnormal: kept bit for bit
    s.Constants[14] = std::bit_cast<float>(0x7FC01234u); // NaN with payload (packed data)
    s.Alert1SourceIndex = 3;
    s.Alert2SourceIndex = 4;
    s.AlarmOutputIndex = -1;
    s.Alarm1Level = 100;
    s.Alarm2Level = 200;
    s.BetaThreshold = 1234;
    // Type 0 with a nonzero ECal2 shows the revision rule: revision 5 has to give 0 for both
    // terms, while from revision 6 on they are read even with this type.
    s.CalibrationType = 0;
    s.ECal2 = 0.001f;
    s.Ecal3 = 0.0002f;
    s.DetectorType = 2;
    s.DoseRateCal = 90;
    s.AlertFlags = 5;
    const TComponentInformation slot =
        SlotWith(row.revision, MkbSpectrometerBlock(row.byteOrder, row.revision, s));

    TSpectrometerConfiguration c;
    DecodeSpectrometerConfiguration(slot, c, 0, row.byteOrder);
    EXPECT_EQ(c.SpectrometerName, s.Name);
    EXPECT_EQ(c.ADCResolution, 7);
    EXPECT_EQ(c.WindowOffset, 300);
    EXPECT_EQ(c.TimeToPeak, 12);
    EXPECT_EQ(c.EnergyGain, 0.25f);
    EXPECT_EQ(c.EnergyOffset, -3.5f);
    EXPECT_EQ(c.PeakThreshold, 7.0f);
    EXPECT_EQ(c.CalculationMode, 1);
    EXPECT_EQ(c.UnitScheme, 1);
    // Compares bits, since a NaN never equals itself and its payload would not be checked by a
    // float comparison.
    for (std::size_t i = 0; i < s.Constants.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c.CalibrationConstants[i]),
                  std::bit_cast<std::uint32_t>(s.Constants[i]))
            << i;
    EXPECT_EQ(c.Alert1SourceIndex, 3);
    EXPECT_EQ(c.Alert2SourceIndex, 4);
    EXPECT_EQ(c.AlarmOutputIndex, -1);
    EXPECT_EQ(c.Alarm1Level, 100.0f);
    EXPECT_EQ(c.Alarm2Level, 200.0f);
    EXPECT_EQ(c.BetaThreshold, 1234);
    if (row.revision < 6) {
        EXPECT_EQ(c.ECal2, 0.0f) << "linear calibration: bytes 116..119 are not read";
        EXPECT_EQ(c.Ecal3, 0.0f);
    } else {
        EXPECT_EQ(c.ECal2, 0.001f);
        EXPECT_EQ(c.Ecal3, 0.0002f);
    }
    // These three fields are read from revision 7 on; older blocks must give 0 although the
    // builder was handed 2, 90 and 5.
    const bool detector = row.revision >= 7;
    EXPECT_EQ(c.DetectorType, detector ? 2 : 0);
    EXPECT_EQ(c.DoseRateCal, detector ? 90 : 0);
    EXPECT_EQ(c.AlertFlags, detector ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Revisions, SpectrometerBlockDecoding,
                         ::testing::Values(DecodeCase{"rev5_big", 5, 0},
                                           DecodeCase{"rev6_little", 6, 1},
                                           DecodeCase{"rev7_big", 7, 0},
                                           DecodeCase{"rev25_little", 25, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SpectrometerBlock, OldQuadraticCalibrationReadsECal2AndRoundsTheBetaThreshold)
{
    MkbSpectrometer s;
    s.CalibrationType = 1;
    s.ECal2 = 0.5f;
    MkbBytes block = MkbSpectrometerBlock(0, 5, s);
    // Overwrites the float at byte 111 in the finished block, so it has to follow the builder and
    // precede SlotWith, which copies. 99.5 has to become 100; cutting off the fraction would give
    // 99.
    PutFrameSingle(block, 111, 0, 99.5f); // halves to even
    TSpectrometerConfiguration c;
    DecodeSpectrometerConfiguration(SlotWith(5, block), c, 0, 0);
    EXPECT_EQ(c.CalibrationType, 1);
    EXPECT_EQ(c.ECal2, 0.5f);
    EXPECT_EQ(c.BetaThreshold, 100);
}

TEST(SpectrometerBlock, NaIModesReadPeakDefinitionsInsteadOfConstants)
{
    MkbSpectrometer s;
    s.Mode = 6;
    s.ReferenceEfficiency = 0.75f;
    s.NaIPeaks = {{QStringLiteral("Cs137"), 662, 80, 100, 50},
                  {QStringLiteral("K"), 1461, 60, 7, 8}};
    TSpectrometerConfiguration c;
    // A preset that a decoder reading bytes 36 to 99 as constants would destroy.
    c.CalibrationConstants.fill(42);
    DecodeSpectrometerConfiguration(SlotWith(8, MkbSpectrometerBlock(1, 8, s)), c, 0, 1);
    // In modes 5 and 6 the 64 bytes from 36 hold this efficiency in 4 bytes and six peaks of 10
    // bytes each; in the other modes the same bytes hold 16 floats.
    EXPECT_EQ(c.NaIPeakDefs.ReferenceEfficiency, 0.75f);
    EXPECT_EQ(c.NaIPeakDefs.PeakDef[0],
              (TNaIPeakDefEntry{QStringLiteral("Cs137"), 662, 80, 100, 50}));
    EXPECT_EQ(c.NaIPeakDefs.PeakDef[1], (TNaIPeakDefEntry{QStringLiteral("K"), 1461, 60, 7, 8}));
    // Only two peaks were given, and an entry with an empty name has to decode to a default entry.
    EXPECT_EQ(c.NaIPeakDefs.PeakDef[2], TNaIPeakDefEntry{});
    EXPECT_EQ(c.CalibrationConstants[0], 42.0f) << "constants are not read in the NaI modes";
}

struct PeakListCase
{
    const char* name;
    std::uint64_t availability;
    std::uint8_t size;
    int expectedEntries; // -1: the extended block is not read
};

class SpectrometerPeakList : public ::testing::TestWithParam<PeakListCase>
{
};

TEST_P(SpectrometerPeakList, ReadsAtMostSevenEntriesOfAnAnnouncedBlock)
{
    const PeakListCase& row = GetParam();
    std::vector<MkbPeak> peaks;
    for (int k = 0; k < 7; ++k)
        peaks.push_back(
            {QStringLiteral("Pk%1").arg(k), std::uint16_t(100 + k), 10.5f + float(k), float(k)});
    peaks[0].Name = QStringLiteral("Cs137");
    const MkbBytes ext = MkbPeakListBlock(0, row.size, 3, peaks);
    MkbBytes extWithTail = ext;
    // Entry k starts at byte 2 + 16k, so an eighth would start at 114, and a decoder that followed
    // the count 9 would run into 0x77 bytes.
    extWithTail.resize(200, 0x77); // an eighth entry would read these bytes
    TSpectrometerConfiguration c;
    // Set beforehand to tell a block that was not read, where 9 survives, from one that was, where
    // 3 replaces it.
    c.PeakList.Mode = 9;
    DecodeSpectrometerConfiguration(
        SlotWith(7, MkbSpectrometerBlock(0, 7, {}), row.availability, extWithTail), c, 0, 0);
    if (row.expectedEntries < 0) {
        EXPECT_EQ(c.PeakList.Mode, 9);
        EXPECT_EQ(c.PeakList.Size, 0);
        return;
    }
    // Size keeps the stored count, even 9, while usedCount() stays at 7; loops over the entries
    // have to use the latter.
    EXPECT_EQ(c.PeakList.Size, row.size);
    EXPECT_EQ(c.PeakList.Mode, 3);
    EXPECT_EQ(c.PeakList.usedCount(), row.expectedEntries);
    for (int k = 0; k < row.expectedEntries; ++k) {
        const MkbPeak& peak = peaks[std::size_t(k)];
        EXPECT_EQ(c.PeakList.Peak[std::size_t(k)],
                  (TPeakListEntry{peak.Name, peak.Energy, peak.Intensity, peak.Reserved}));
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, SpectrometerPeakList,
                         ::testing::Values(PeakListCase{"three", 0x81, 3, 3},
                                           PeakListCase{"countNine", 0x81, 9, 7},
                                           PeakListCase{"notAnnounced", 0x01, 3, -1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Encoder against decoder: one row per revision and mode group. Both blocks start filled with
// 0xEE; only the bytes the layout names may change.
struct RoundTripCase
{
    const char* name;
    std::uint32_t revision;
    std::uint8_t mode;
    std::uint32_t byteOrder;
    // Bit 0x80 decides whether the peak list is written and read at all.
    std::uint64_t availability;
};

class SpectrometerRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

void Name(std::set<int>& named, int from, int to)
{
    // Half open: from 0 to 8 adds bytes 0 to 7. Ranges may touch or overlap, as a set ignores
    // repeats.
    for (int i = from; i < to; ++i)
        named.insert(i);
}

TEST_P(SpectrometerRoundTrip, DecodesWhatItEncodesAndLeavesUnnamedBytes)
{
    const RoundTripCase& row = GetParam();
    const bool nai = row.mode == 5 || row.mode == 6;
    TSpectrometerConfiguration c;
    c.SpectrometerName = QStringLiteral("Gamma 1");
    c.ADCResolution = 5;
    // All four bytes of this word and the next differ, so a swapped byte or a swapped field is
    // noticed.
    c.WindowOffset = 0x1234;
    c.TimeToPeak = 0x5678;
    c.EnergyGain = 1.5f;
    c.EnergyOffset = -2.25f;
    c.PeakThreshold = 3;
    c.CalculationMode = row.mode;
    c.UnitScheme = 1;
    for (std::size_t i = 0; i < c.CalibrationConstants.size(); ++i)
        c.CalibrationConstants[i] = float(i) * 1.25f;
    c.CalibrationConstants[1] = std::bit_cast<float>(0x00000010u); // a 0 % background
    // Filled in every mode, together with the constants; the encoder has to pick one of the two by
    // the mode, and the other must come back at its default.
    c.NaIPeakDefs.ReferenceEfficiency = 0.5f;
    c.NaIPeakDefs.PeakDef[0] = {QStringLiteral("Am241"), 60, 150, 90, 10};
    c.NaIPeakDefs.PeakDef[1] = {QStringLiteral("Ba"), 356, 70, 20, 30};
    c.Alert1SourceIndex = 1;
    c.Alert2SourceIndex = 2;
    c.AlarmOutputIndex = -3;
    c.Alarm1Level = 11;
    c.Alarm2Level = 22;
    c.BetaThreshold = 1234;
    c.CalibrationType = 1;
    c.ECal2 = 0.125f;
    // Revision 5 does not carry this term, so the sample holds 0 and can be compared with the
    // result directly. The fields that start with revision 7 are treated alike.
    c.Ecal3 = row.revision >= 6 ? 0.0625f : 0.0f;
    if (row.revision >= 7) {
        c.DetectorType = 3;
        c.DoseRateCal = 95;
        c.AlertFlags = 0x81;
    }
    // More than the capacity of seven, to be stored as it is; all seven entries are filled.
    c.PeakList.Size = 9;
    c.PeakList.Mode = 2;
    for (int k = 0; k < kPeakListCapacity; ++k)
        c.PeakList.Peak[std::size_t(k)] = {QStringLiteral("N%1").arg(k), std::uint16_t(1000 + k),
                                           float(k) + 0.5f, float(-k)};
    c.PeakList.Peak[0].Name = QStringLiteral("Cs137");

    TComponentInformation slot;
    slot.ComponentRevision = row.revision;
    slot.ComponentAvailability = row.availability;
    // Both blocks are filled before encoding, as the check below takes any byte that is no longer
    // 0xEE for written.
    slot.ComponentConfiguration.fill(kFiller);
    slot.ExtComponentConfiguration.fill(kFiller);
    EncodeSpectrometerConfiguration(c, slot, 0, row.byteOrder);

    TSpectrometerConfiguration d;
    DecodeSpectrometerConfiguration(slot, d, 0, row.byteOrder);
    EXPECT_EQ(d.SpectrometerName, c.SpectrometerName);
    EXPECT_EQ(
        std::tie(d.ADCResolution, d.WindowOffset, d.TimeToPeak, d.EnergyGain, d.EnergyOffset,
                 d.PeakThreshold, d.CalculationMode, d.UnitScheme, d.Alert1SourceIndex,
                 d.Alert2SourceIndex, d.AlarmOutputIndex, d.Alarm1Level, d.Alarm2Level,
                 d.BetaThreshold, d.ECal2, d.Ecal3, d.DetectorType, d.DoseRateCal, d.AlertFlags),
        std::tie(c.ADCResolution, c.WindowOffset, c.TimeToPeak, c.EnergyGain, c.EnergyOffset,
                 c.PeakThreshold, c.CalculationMode, c.UnitScheme, c.Alert1SourceIndex,
                 c.Alert2SourceIndex, c.AlarmOutputIndex, c.Alarm1Level, c.Alarm2Level,
                 c.BetaThreshold, c.ECal2, c.Ecal3, c.DetectorType, c.DoseRateCal, c.AlertFlags));
    if (nai) {
        EXPECT_EQ(d.NaIPeakDefs, c.NaIPeakDefs);
        EXPECT_EQ(d.CalibrationConstants, TCalibrationConstants{});
    } else {
        for (std::size_t i = 0; i < c.CalibrationConstants.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(d.CalibrationConstants[i]),
                      std::bit_cast<std::uint32_t>(c.CalibrationConstants[i]));
        EXPECT_EQ(d.NaIPeakDefs, TNaIPeakDefs{});
    }
    const bool extended = (row.availability & 0x80) != 0;
    if (extended) {
        EXPECT_EQ(d.PeakList, c.PeakList);
    } else {
        EXPECT_EQ(d.PeakList, TTOVRPeakList{});
    }

    // The bytes of the layout, from the instrument's byte table.
    std::set<int> named;
    Name(named, 0, 8); // "Gamma 1" and its zero
    // The name field covers bytes 0 to 16, so bytes 8 to 16 behind the short name have to keep the
    // filler.
    Name(named, 17, 36);
    if (nai) {
        Name(named, 36, 40);
        Name(named, 40, 50); // "Am241": five bytes, the zero lies under the energy
        Name(named, 50, 53); // "Ba" and its zero
        // Second entry, bytes 50 to 59: the name field ends at 54, so 53 and 54 stay filler and
        // the numbers take 55 to 59.
        Name(named, 55, 60);
        // Unused entries are written too. For j = 2 that is a zero in byte 60 and the numbers in
        // 65 to 69, while 61 to 64 keep the filler.
        for (int j = 2; j < 6; ++j) {
            named.insert(40 + 10 * j); // an empty name's zero
            Name(named, 45 + 10 * j, 50 + 10 * j);
        }
    } else {
        Name(named, 36, 100);
    }
    Name(named, 100, 111);
    // The last named byte moves with the revision: 119 before revision 6, 124 in revision 6 and
    // 123 from 7 on.
    if (row.revision < 6)
        Name(named, 111, 120);
    else if (row.revision == 6)
        Name(named, 111, 125);
    else
        Name(named, 111, 124);
    for (int i = 0; i < kComponentConfigurationSize; ++i) {
        if (!named.contains(i)) {
            ASSERT_EQ(slot.ComponentConfiguration[std::size_t(i)], kFiller) << "block byte " << i;
        }
    }
    // The named set only allows a byte to change. For revision 6 the value matters too: bytes 121
    // to 124 have to be zero.
    if (row.revision == 6) {
        for (int i = 121; i < 125; ++i)
            EXPECT_EQ(slot.ComponentConfiguration[std::size_t(i)], 0) << i;
    }
    // Stays empty when the block is not announced, and then the whole extended block has to be
    // untouched.
    std::set<int> namedExt;
    if (extended) {
        Name(namedExt, 0, 2);
        for (int k = 0; k < kPeakListCapacity; ++k) {
            // For k = 1 the entry starts at 18: "N1" and its zero in 18 to 20, filler in 21 to 23,
            // the numbers in 24 to 33. "Cs137" and its zero fill the six bytes of the name field.
            const int at = 2 + 16 * k;
            const int nameLength = k == 0 ? 5 : 2;
            Name(namedExt, at, at + nameLength + 1);
            Name(namedExt, at + 6, at + 16);
        }
    }
    for (int i = 0; i < kComponentConfigurationSize; ++i) {
        if (!namedExt.contains(i)) {
            ASSERT_EQ(slot.ExtComponentConfiguration[std::size_t(i)], kFiller) << "ext byte " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    RevisionsAndModes, SpectrometerRoundTrip,
    ::testing::Values(RoundTripCase{"rev5_alpha_big", 5, 0, 0, 0x01},
                      RoundTripCase{"rev6_gamma_little_extended", 6, 8, 1, 0x81},
                      RoundTripCase{"rev7_nai_big", 7, 5, 0, 0x01},
                      RoundTripCase{"rev7_nai_trapez_little_extended", 7, 6, 1, 0x81},
                      RoundTripCase{"rev25_alpha_little", 25, 4, 1, 0x01}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SpectrometerBlock, SixteenCharacterNameFillsItsFieldAndNothingMore)
{
    TSpectrometerConfiguration c;
    // Eighteen characters: the sixteenth, F, lies in byte 15, the zero in byte 16, and G and H are
    // dropped, so the fields from byte 17 on are not overwritten.
    c.SpectrometerName = QStringLiteral("0123456789ABCDEFGH");
    TComponentInformation slot;
    slot.ComponentRevision = 7;
    slot.ComponentConfiguration.fill(kFiller);
    EncodeSpectrometerConfiguration(c, slot, 0, 0);
    EXPECT_EQ(slot.ComponentConfiguration[15], 'F');
    EXPECT_EQ(slot.ComponentConfiguration[16], 0);
    TSpectrometerConfiguration d;
    DecodeSpectrometerConfiguration(slot, d, 0, 0);
    EXPECT_EQ(d.SpectrometerName, QStringLiteral("0123456789ABCDEF"));
}

TEST(SpectrometerTables, CalculationModes)
{
    EXPECT_EQ(GetCalculationMode(0).Text, QStringLiteral("Radon/Thoron"));
    EXPECT_EQ(GetCalculationMode(4).Text, QStringLiteral("Unattached (Screen)"));
    EXPECT_EQ(GetCalculationMode(11).ID, 11);
    EXPECT_EQ(GetCalculationMode(11).Text, QStringLiteral("Core Gamma Log"));
    // Codes behind 11 share one Invalid entry, whose ID is 255 and not the code that was asked
    // for.
    for (std::uint8_t invalid : {12, 100, 255}) {
        EXPECT_EQ(GetCalculationMode(invalid).ID, 255);
        EXPECT_EQ(GetCalculationMode(invalid).Text, QStringLiteral("Invalid"));
    }
}

TEST(SpectrometerTables, TextsKeepTheirValueOutsideTheirLists)
{
    // The code doubles the count from 64: 64 x 2^8 = 16384 for code 8, the last valid one.
    EXPECT_EQ(GetChannelCountText(0), QStringLiteral("64 channels"));
    EXPECT_EQ(GetChannelCountText(8), QStringLiteral("16384 channels"));
    EXPECT_EQ(GetChannelCountText(9), QStringLiteral("invalid"));
    EXPECT_EQ(GetUnitSchemeText(1), QStringLiteral("US style (pCi etc.)"));
    EXPECT_EQ(GetUnitSchemeText(2), QStringLiteral("SI conform (Bq etc.)"));

    // Out of range, the function leaves its argument alone, so a caller has to set it first. The
    // channel text instead returns "invalid".
    QString unit = QStringLiteral("kept");
    GetActivityUnitText(10, unit);
    EXPECT_EQ(unit, QStringLiteral("kept"));
    GetActivityUnitText(8, unit);
    EXPECT_EQ(unit, QString::fromUtf8("pCi/m²"));
    EXPECT_EQ(GetActivityUnitIndex(QString::fromUtf8("Bq/m²")), 4);
    EXPECT_EQ(GetActivityUnitIndex(QStringLiteral("ppm")), 9);
    EXPECT_EQ(GetActivityUnitIndex(QStringLiteral("bq")), 0);

    QString detector = QStringLiteral("kept");
    GetDetectorTypeText(5, detector);
    EXPECT_EQ(detector, QStringLiteral("kept"));
    GetDetectorTypeText(1, detector);
    EXPECT_EQ(detector, QStringLiteral("2\" x 2 \" NaI"));
}

} // namespace
