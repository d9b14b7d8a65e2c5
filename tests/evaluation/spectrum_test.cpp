// Raw spectra and the conversions between channel, pulse height and energy.

#include "core/text/rounding.h"
#include "evaluation/spectrum.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/mkb/mkb_builder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// The low byte codes the ADC channels, the second the stored length, the third the reference
// voltage. Codes 0 to 8 mean 64 shifted left by the code, so 6 is 4096; length code 9 is 192.
// Unknown codes fall back to 64 channels and 2000 mV.
struct FormatCase
{
    std::uint64_t word;
    std::uint16_t channels;
    std::int32_t stored;
    double refVoltage;
};

class SpectrumFormatWord : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(SpectrumFormatWord, SplitsIntoCountLengthAndVoltage)
{
    const TSpectrumFormat format = DecodeSpectrumFormat(GetParam().word);
    EXPECT_EQ(format.ChannelCount, GetParam().channels);
    EXPECT_EQ(format.StoredLength, GetParam().stored);
    EXPECT_EQ(format.RefVoltage, GetParam().refVoltage);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SpectrumFormatWord,
    ::testing::Values(FormatCase{0x20002, 256, 64, 2000}, FormatCase{0x00906, 4096, 192, 1200},
                      FormatCase{0x50808, 16384, 16384, 4096}, FormatCase{0x10109, 64, 128, 1250},
                      FormatCase{0x30A01, 128, 64, 2048}, FormatCase{0x40000, 64, 64, 2500},
                      FormatCase{0xFF0000, 64, 64, 2000},
                      // Only bits 0-23 count.
                      FormatCase{0xFF00020002, 256, 64, 2000}));

class SpectrumDecoding : public ::testing::TestWithParam<std::uint8_t>
{
};

// Runs once for each byte order, with negative counts among the input so that a lost sign would
// show.
TEST_P(SpectrumDecoding, ReadsTimesChannelsAndAuxiliarySums)
{
    const std::uint8_t byteOrder = GetParam();
    MkbSpectrum raw;
    raw.SampleTime = 60;
    // In milliseconds, while the sample time is in seconds: 60 - 1.5 gives the life time of 58.5.
    raw.DeadTimeMs = 1500;
    raw.TotalCountsAlpha = 1000;
    raw.TotalCountsBeta = -2;
    for (int i = 0; i < 128; ++i)
        raw.Channels.push_back(i * 3 - 5);
    raw.Sums = {11, 22, 33, 44, 55, 66};
    const MkbBytes data = MkbSpectrumData(byteOrder, raw);

    auto spectrum = std::make_unique<TSpectrum>();
    spectrum->Channel.fill(99); // channels past the stored length must not keep old counts
    ASSERT_TRUE(DecodeSpectrum(data, byteOrder, MkbSpectrumFormat(6, 1, 2), *spectrum));
    EXPECT_EQ(spectrum->SampleTime, 60);
    EXPECT_DOUBLE_EQ(spectrum->LifeTime, 58.5);
    EXPECT_EQ(spectrum->TotalCountsAlpha, 1000);
    EXPECT_EQ(spectrum->TotalCountsBeta, -2);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(spectrum->Channel[std::size_t(i)], i * 3 - 5) << i;
    // The first channel past the 128 stored ones and the last of the array, both cleared of the 99
    // filled in above.
    EXPECT_EQ(spectrum->Channel[128], 0);
    EXPECT_EQ(spectrum->Channel[kMaxSpectrumChannels - 1], 0);
    EXPECT_EQ(spectrum->ClipBoard, (std::array<std::int32_t, 6>{11, 22, 33, 44, 55, 66}));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, SpectrumDecoding, ::testing::Values(0, 1));

TEST(SpectrumDecoding, SpectrumLongerThanItsBytesIsRefused)
{
    MkbSpectrum raw;
    raw.Channels.assign(128, 7);
    const MkbBytes data = MkbSpectrumData(1, raw);
    auto spectrum = std::make_unique<TSpectrum>();
    // A marker: a refused spectrum must leave the target as it was.
    spectrum->SampleTime = 5;
    // 256 stored channels announced, 128 present: the auxiliary sums would lie outside.
    EXPECT_FALSE(DecodeSpectrum(data, 1, MkbSpectrumFormat(6, 2, 2), *spectrum));
    EXPECT_EQ(spectrum->SampleTime, 5);
    // One byte less cuts into the last auxiliary sum, which is enough for a refusal.
    const ConstBytes oneShort = ConstBytes(data).first(data.size() - 1);
    EXPECT_FALSE(DecodeSpectrum(oneShort, 1, MkbSpectrumFormat(6, 1, 2), *spectrum));
    // The same bytes with the right length code are accepted, so the refusals above come from the
    // length alone.
    EXPECT_TRUE(DecodeSpectrum(data, 1, MkbSpectrumFormat(6, 1, 2), *spectrum));
}

// Both ends are inclusive. A range that is reversed or reaches outside the array gives 0, not a
// partial sum, and so does channel 0 on its own, although it counts as the start of a longer
// range.
TEST(SpectrumTools, SumChannelsCoversItsRangeIn64Bits)
{
    auto spectrum = std::make_unique<TSpectrum>();
    // Two such channels already overflow 32 bits, so a sum kept in a narrower type would fail.
    spectrum->Channel.fill(std::numeric_limits<std::int32_t>::max());
    spectrum->Channel[0] = 5;
    struct Case
    {
        std::int32_t first;
        std::int32_t last;
        std::int64_t sum;
    };
    const std::int64_t big = std::numeric_limits<std::int32_t>::max();
    for (const Case& c :
         {Case{0, 0, 0}, Case{0, 1, 5 + big}, Case{1, 3, 3 * big}, Case{-1, 3, 0}, Case{2, 1, 0},
          Case{16383, 16383, big}, Case{16383, 16384, 0}, Case{16384, 16384, 0}})
        EXPECT_EQ(SumChannels(c.first, c.last, *spectrum), c.sum) << c.first << ".." << c.last;
}

// The same gain and offset have two meanings: a first argument of 6 in the conversions reads them
// as mV = offset + gain x keV, a first argument of 5 as keV = offset + gain x mV.
TSpectrometerConfiguration Linear(float gain, float offset, std::uint8_t mode)
{
    TSpectrometerConfiguration c;
    c.EnergyGain = gain;
    c.EnergyOffset = offset;
    c.CalculationMode = mode;
    c.ADCResolution = 6;
    return c;
}

struct BisectionCase
{
    const char* name;
    std::uint8_t mode;
    float gain;   // mV per keV
    float offset; // mV
    double voltage;
    // The larger of the lower bound for the mode and (2000 - offset) x 1.25 / gain. In the first
    // case the calibration gives 10000, so 12000 applies.
    double range; // H of the search
};

class VoltageToEnergyBisection : public ::testing::TestWithParam<BisectionCase>
{
};

// The inverse is searched and not solved, so the result is only as fine as the last interval:
// 12000 / 32768, about 0.37 keV, in the first case.
TEST_P(VoltageToEnergyBisection, LandsWithinTheLastIntervalOfALinearCalibration)
{
    const BisectionCase& row = GetParam();
    const TSpectrometerConfiguration c = Linear(row.gain, row.offset, row.mode);
    const double energy = VoltageToEnergy(6, 2000, row.voltage, c);
    const double step = row.range / 32768.0;
    const double exact = (row.voltage - double(row.offset)) / double(row.gain);
    EXPECT_NEAR(energy, exact, step);
    // The last midpoint of exactly 15 halvings of [0, H] is an odd multiple of H / 2^15.
    const double steps = energy / step;
    EXPECT_EQ(steps, std::round(steps));
    // Rules out an early exit. In the first case the very first midpoint, 6000 keV, is the exact
    // answer, yet all 15 halvings run and end one step beside it.
    EXPECT_EQ(std::fmod(steps, 2.0), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, VoltageToEnergyBisection,
    ::testing::Values(
        // An alpha mode searches at least 0..12000 keV.
        BisectionCase{"alphaRaisedTo12000", 0, 0.25f, 0, 1500, 12000},
        BisectionCase{"alphaFromCalibration", 4, 0.125f, 20, 700, (2000.0 - 20) * 1.25 / 0.125},
        // A gamma mode with a small gain still covers 0..4000 keV, even above the reference.
        BisectionCase{"gammaRaisedTo4000", 8, 1, 0, 3000, 4000},
        BisectionCase{"gammaFromCalibration", 3, 0.25f, 5, 170, (2000.0 - 5) * 1.25 / 0.25}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SpectrumTools, CubicCalibrationFindsA662KeVLine)
{
    TSpectrometerConfiguration c = Linear(0.4f, 2, 8);
    c.ECal2 = 1e-5f;
    c.Ecal3 = 1e-9f;
    const double voltage = EnergyToVoltage(6, 662, c);
    EXPECT_NEAR(
        voltage,
        2 + double(0.4f) * 662 + double(1e-5f) * 662 * 662 + double(1e-9f) * 662 * 662 * 662, 1e-6);
    // The search range is 1998 x 1.25 / 0.4, just under 6250 keV, so one step is about 0.19 keV.
    EXPECT_NEAR(VoltageToEnergy(6, 2000, voltage, c), 662, 6250.0 / 32768);
}

TEST(SpectrumTools, OldCalibrationsGiveEnergyFromPulseHeight)
{
    TSpectrometerConfiguration linear = Linear(5, 100, 0);
    EXPECT_DOUBLE_EQ(VoltageToEnergy(5, 2000, 1000, linear), 5100);
    EXPECT_DOUBLE_EQ(EnergyToVoltage(5, 5100, linear), 1000);
    // A gain of 0 cannot be inverted; -1 reports that there is no pulse height.
    EXPECT_EQ(EnergyToVoltage(5, 5100, Linear(0, 100, 0)), -1);

    TSpectrometerConfiguration quadratic = Linear(4, 50, 0);
    // Type 1 adds the square term: 50 + 4800 + 1440 = 6290 keV at 1200 mV.
    quadratic.CalibrationType = 1;
    quadratic.ECal2 = 0.001f;
    const double e = VoltageToEnergy(5, 2000, 1200, quadratic);
    EXPECT_DOUBLE_EQ(e, 50 + 4 * 1200 + double(0.001f) * 1200 * 1200);
    EXPECT_NEAR(EnergyToVoltage(5, e, quadratic), 1200, 1e-9);
    // Its maximum is 4050 keV at 2000 mV, so the equation for 1e6 keV has no real root.
    quadratic.ECal2 = -0.001f; // the parabola never reaches this energy
    EXPECT_EQ(EnergyToVoltage(5, 1e6, quadratic), -1);
}

TEST(SpectrumTools, EnergyToSpectrumChannelInsideTheStoredWindowOnly)
{
    TSpectrometerConfiguration c = Linear(0.2f, 0, 0); // 4096 ADC channels over 2000 mV
    // Stored channel = ADC channel - 1024, so the 2048 stored channels cover ADC 1024 to 3071.
    c.WindowOffset = 1024;
    const TSpectrumFormat format = DecodeSpectrumFormat(MkbSpectrumFormat(6, 5, 2)); // 2048 stored
    struct Case
    {
        double energy;
        std::int32_t channel;
    };
    for (const Case& row : {Case{6000, 2457 - 1024}, // 1200 mV: ADC channel 2457
                            Case{2400, -1},          // ADC channel 983, below the window
                            Case{-10, -1},           // negative pulse height
                            Case{10001, -1},         // above the reference voltage
                            Case{7500, -1}})         // ADC 3072: past the 2048 stored channels
        EXPECT_EQ(EnergyToSpectrumChannel(row.energy, 6, c, format), row.channel) << row.energy;
}

// The region is wider than the stored window on both sides. Stored channels are limited to
// 0..2047, while ADC channels, voltages and adjusted energies keep describing the requested
// region.
TEST(SpectrumTools, FillROIClampsStoredChannelsButKeepsTheAdcEdge)
{
    TSpectrometerConfiguration c = Linear(0.2f, 0, 0);
    c.WindowOffset = 1024;
    const std::uint64_t word = MkbSpectrumFormat(6, 5, 2);
    TROI roi;
    FillROI(1000, 9200, QStringLiteral("wide"), 6, c, word, roi);
    EXPECT_EQ(roi.RoiLabel, QStringLiteral("wide"));
    EXPECT_EQ(roi.E_Min, 1000);
    EXPECT_EQ(roi.E_Max, 9200);
    // 200 mV = ADC 409.6: the first whole channel above it is 410, below the window.
    EXPECT_EQ(roi.AdcChannelLo, 410);
    EXPECT_EQ(roi.SpecChannelLo, 0);
    // 1840 mV = ADC 3768.3; 3768 - 1024 lies past the 2048 stored channels.
    EXPECT_EQ(roi.AdcChannelHi, 3768);
    EXPECT_EQ(roi.SpecChannelHi, 2047);
    EXPECT_DOUBLE_EQ(roi.V_MinAdjusted, 2000.0 * 410 / 4096);
    // The upper voltage is the far edge of channel 3768, hence 3769; the lower one is the near
    // edge of channel 410.
    EXPECT_DOUBLE_EQ(roi.V_MaxAdjusted, 2000.0 * 3769 / 4096);
    // The adjusted energies come from the bisection search, whose range here is 2000 x 1.25 / 0.2
    // = 12500 keV.
    const double step = 12500.0 / 32768;
    EXPECT_NEAR(roi.E_MinAdjusted, roi.V_MinAdjusted / double(0.2f), step);
    EXPECT_NEAR(roi.E_MaxAdjusted, roi.V_MaxAdjusted / double(0.2f), step);
}

// A gain that is not a number has to raise an exception instead of producing arbitrary channel
// limits.
TEST(SpectrumTools, FillROIRaisesForACalibrationWithoutNumbers)
{
    TSpectrometerConfiguration c = Linear(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    TROI roi;
    EXPECT_THROW(FillROI(5305, 6089, QString(), 25, c, 0x20606, roi), EInvalidOp);
}

// The last argument selects the upper edge of the channel, one channel further. Channel and count
// are cut to 16 bits: 65539 becomes 3, and a count of 65536 becomes 0, which gives 0 instead of a
// division by zero.
TEST(SpectrumTools, ChannelToVoltageTakesSixteenBitValues)
{
    EXPECT_DOUBLE_EQ(ChannelToVoltage(10, 4096, 2000, false), 2000.0 * 10 / 4096);
    EXPECT_DOUBLE_EQ(ChannelToVoltage(10, 4096, 2000, true), 2000.0 * 11 / 4096);
    EXPECT_EQ(ChannelToVoltage(10, 65536, 2000, false), 0); // count 0 in 16 bits
    EXPECT_DOUBLE_EQ(ChannelToVoltage(65536 + 3, 4096, 2000, false), 2000.0 * 3 / 4096);
}

} // namespace
