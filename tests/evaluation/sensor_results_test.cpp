// Results of analogue inputs, counters and internal sensors: the ADC conversion from the
// capability word, counting statistics, the transfer functions and what happens when one of
// them cannot be evaluated.

#include "config_blocks.h"
#include "evaluation/sensor_results.h"
#include "tests/support/scripted_dialog_service.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Byte order codes for SensorData. The data must be built in the order of the instrument: kBig
// goes with MakeConfiguration(2), kLittle with MakeConfiguration(4).
constexpr std::uint8_t kLittle = 1;
constexpr std::uint8_t kBig = 0;
// With transfer function 0 this gives 0 + 1 * x, so a result shows the raw value before
// calibration.
const std::array<float, 4> kIdentity{0, 1, 0, 0};

struct AdcCase
{
    std::uint32_t capability;
    std::uint8_t inputConfiguration;
    double gain;
    double reference;
    double fullScale;
};

// Capability word with gain code g and reference code r for the range at `shift`, and the
// full-scale code in bits 31-30.
constexpr std::uint32_t word(int shift, std::uint32_t g, std::uint32_t r, std::uint32_t top = 0)
{
    // Gain and reference take three bits each, so a code above 7 would spill into its neighbour.
    // word(12, 1, 2, 2) puts 1 at bit 12, 2 at bit 15 and 2 at bit 30, which makes 0x80011000.
    return (g << shift) | (r << (shift + 3)) | (top << 30);
}

class AdcConversion : public ::testing::TestWithParam<AdcCase>
{
};

TEST_P(AdcConversion, GainReferenceAndFullScaleComeFromTheCapabilityWord)
{
    const AdcCase& c = GetParam();
    const TAdcScale scale = AdcScale(c.capability, c.inputConfiguration);
    EXPECT_DOUBLE_EQ(scale.Gain, c.gain);
    EXPECT_DOUBLE_EQ(scale.Reference, c.reference);
    EXPECT_DOUBLE_EQ(scale.FullScale, c.fullScale);
}

// The low six bits of 0x09249249 are 001001, gain code 1 and reference code 1, hence 1.0 and 2.0.
// Those of 0x8C2CD248 are 001000, gain code 0 and reference code 1, hence 2.0 and 2.0, and its top
// two bits hold 2 for 4096 units.
INSTANTIATE_TEST_SUITE_P(
    Table, AdcConversion,
    ::testing::Values(
        // The fixed word of 8-bit inputs on old instruments, every range.
        AdcCase{0x09249249, 0, 1.0, 2.0, 256}, AdcCase{0x09249249, 3, 1.0, 2.0, 256},
        // Gain codes of the ordinary ranges.
        AdcCase{word(0, 0, 0), 0, 2.0, 1.25, 256}, AdcCase{word(0, 1, 0), 0, 1.0, 1.25, 256},
        AdcCase{word(0, 2, 0), 0, 0.5, 1.25, 256}, AdcCase{word(0, 3, 0), 0, 0.2, 1.25, 256},
        AdcCase{word(6, 4, 0), 1, 0.1, 1.25, 256}, AdcCase{word(12, 5, 0), 2, 0.4, 1.25, 256},
        AdcCase{word(18, 6, 0), 3, 1.0, 1.25, 256}, AdcCase{word(18, 7, 0), 3, 1.0, 1.25, 256},
        // Range 4 has its own gain table; range 5 shares its bits with the ordinary table.
        AdcCase{word(24, 0, 0), 4, 0.05, 1.25, 256}, AdcCase{word(24, 2, 0), 4, 0.25, 1.25, 256},
        AdcCase{word(24, 3, 0), 4, 0.5, 1.25, 256}, AdcCase{word(24, 5, 0), 4, 0.1, 1.25, 256},
        AdcCase{word(24, 0, 0), 5, 2.0, 1.25, 256},
        // An unknown input configuration reads the bits of range 0.
        AdcCase{word(0, 3, 1), 9, 0.2, 2.0, 256},
        // Reference codes.
        AdcCase{word(6, 1, 1), 1, 1.0, 2.0, 256}, AdcCase{word(6, 1, 2), 1, 1.0, 2.5, 256},
        AdcCase{word(6, 1, 3), 1, 1.0, 1.25, 256},
        // Full scale from bits 31-30.
        AdcCase{word(0, 1, 0, 1), 0, 1.0, 1.25, 1024},
        AdcCase{word(0, 1, 0, 2), 0, 1.0, 1.25, 4096},
        AdcCase{word(0, 1, 0, 3), 0, 1.0, 1.25, 16384},
        // The fixed word of 12-bit inputs: range 0 gain 2.0, reference 2.0, 4096 units.
        AdcCase{0x8C2CD248, 0, 2.0, 2.0, 4096}));

TEST(SensorCapabilityWord, FollowsDeviceTypeAndSoftwareVersion)
{
    // All three components carry 0x1234, and none may return it: types 1 and 2 have fixed words
    // and type 10 gives 0.
    auto old = MakeConfiguration(2, 1);
    AddComponent(*old, 0, 1, 0x1234);
    AddComponent(*old, 1, 2, 0x1234);
    AddComponent(*old, 2, 10, 0x1234);
    EXPECT_EQ(SensorCapabilityWord(old->TOVR_ModuleID, old->TOVR_Components[0]), 0x09249249u);
    EXPECT_EQ(SensorCapabilityWord(old->TOVR_ModuleID, old->TOVR_Components[1]), 0x8C2CD248u);
    EXPECT_EQ(SensorCapabilityWord(old->TOVR_ModuleID, old->TOVR_Components[2]), 0u);

    auto current = MakeConfiguration(4, 7);
    AddComponent(*current, 0, 2, 0xC0000042);
    EXPECT_EQ(SensorCapabilityWord(current->TOVR_ModuleID, current->TOVR_Components[0]),
              0xC0000042u);
    // Same component, other software version: the word has to follow the module's present state
    // and falls to 0.
    current->TOVR_ModuleID.SoftwareVersion = 1;
    EXPECT_EQ(SensorCapabilityWord(current->TOVR_ModuleID, current->TOVR_Components[0]), 0u);
}

TEST(SensorResult, EightBitInputOfAnOldInstrumentGivesVolts)
{
    auto configuration = MakeConfiguration(2);
    WriteSensorBlock(AddComponent(*configuration, 0, 1), 0, 0, kIdentity);
    TestRecord record(*configuration);
    // Sum 256 over 2 readings gives the mean of 128 units; 64 and 192 units give 0.5 V and 1.5 V.
    record.place(0, SensorData(kBig, 256, 2, 64, 192));

    std::uint8_t count = 0;
    const TComponentResultList results = record.results(0, count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(results.size(), 1u);
    const TResult& r = results[0].Result;
    EXPECT_DOUBLE_EQ(r.MeanValue, 1.0); // 128 units x 2.0 V / (1.0 x 256)
    EXPECT_DOUBLE_EQ(r.Minimum, 0.5);
    EXPECT_DOUBLE_EQ(r.Maximum, 1.5);
    EXPECT_EQ(r.Specifier, kSpecPlain);
    EXPECT_TRUE(results[0].BasicData.Buffer().empty());
}

TEST(SensorResult, TwelveBitInputOfTheCurrentGenerationUsesTheSlotCapabilityThenTheCalibration)
{
    auto configuration = MakeConfiguration(4);
    // Range 2: gain code 1 (1.0), reference code 2 (2.5 V), 4096 units.
    WriteSensorBlock(AddComponent(*configuration, 3, 2, word(12, 1, 2, 2)), 2, 0,
                     {-25, 6.25f, 0, 0});
    TestRecord record(*configuration);
    // The mean is 4096 / 2 = 2048 units. The order of the two steps matters: volts first gives
    // -17.1875, calibrating the raw units first would give about 7.8.
    record.place(3, SensorData(kLittle, 4096, 2, 0, 4095));
    // 2048 units = 1.25 V -> 6.25 x 1.25 - 25
    EXPECT_DOUBLE_EQ(record.result(3).MeanValue, 6.25 * 1.25 - 25);
}

TEST(SensorResult, ZeroCountGivesTheValueOfZero)
{
    auto configuration = MakeConfiguration(4);
    WriteSensorBlock(AddComponent(*configuration, 0, 10), 0, 0, {3, 2, 0, 0});
    TestRecord record(*configuration);
    // A count of 0 leaves no divisor, so the mean is taken as 0 whatever the sum: 3 + 2 x 0 = 3.
    // Minimum 1 and maximum 2 are still calibrated, to 5 and 7.
    record.place(0, SensorData(kLittle, 500, 0, 1, 2));
    const TResult r = record.result(0);
    EXPECT_DOUBLE_EQ(r.MeanValue, 3);
    EXPECT_DOUBLE_EQ(r.Minimum, 5);
    EXPECT_DOUBLE_EQ(r.Maximum, 7);
}

// Mean, minimum and maximum are given before calibration; deviation is relative and is compared as
// it stands.
struct CounterCase
{
    std::uint8_t inputConfiguration;
    std::int32_t sum;
    std::int32_t count;
    double mean, minimum, maximum, deviation;
    std::int32_t specifier;
};

class CounterStatistics : public ::testing::TestWithParam<CounterCase>
{
};

TEST_P(CounterStatistics, SpreadFollowsTheInputConfiguration)
{
    const CounterCase& c = GetParam();
    auto configuration = MakeConfiguration(4);
    // The calibration applies to mean, minimum and maximum alike: 2x + 1.
    WriteSensorBlock(AddComponent(*configuration, 5, 4), c.inputConfiguration, 0, {1, 2, 0, 0});
    TestRecord record(*configuration);
    // The raw minimum 7 and maximum 9 tell the branches apart: they may appear only where no
    // counting uncertainty is worked out.
    record.place(5, SensorData(kLittle, c.sum, c.count, 7, 9));
    const TResult r = record.result(5);
    EXPECT_DOUBLE_EQ(r.MeanValue, 2 * c.mean + 1);
    EXPECT_DOUBLE_EQ(r.Minimum, 2 * c.minimum + 1);
    EXPECT_DOUBLE_EQ(r.Maximum, 2 * c.maximum + 1);
    EXPECT_DOUBLE_EQ(r.Deviation, c.deviation);
    EXPECT_EQ(r.Specifier, c.specifier);
}

// A sum of 100 has a statistical spread of sqrt(100) = 10, relative 0.1. Configuration 0 gives 100
// ± 10; configuration 2 applies 0.1 to the mean 100 / 4 = 25, so 25 ± 2.5. A sum of 0 must give a
// deviation of 0 and not the 0 / 0 of a plain division.
INSTANTIATE_TEST_SUITE_P(Table, CounterStatistics,
                         ::testing::Values(
                             // Configuration 0: spread of the sum.
                             CounterCase{0, 100, 1, 100, 90, 110, 0.1, kSpecWithUncertainty},
                             CounterCase{0, 0, 1, 0, 0, 0, 0, kSpecWithUncertainty},
                             // Configuration 2: relative spread around the mean.
                             CounterCase{2, 100, 4, 25, 22.5, 27.5, 0.1, kSpecWithUncertainty},
                             // Other configurations: raw minimum and maximum, no uncertainty.
                             CounterCase{1, 100, 4, 25, 7, 9, 0, kSpecPlain},
                             CounterCase{3, 100, 4, 25, 7, 9, 0, kSpecPlain}));

// Only corrupt data has a negative count sum: its counting statistics are not a number, in both
// configurations, never an exact-looking spread of 0.
TEST(CounterStatistics, NegativeSumHasNoSpreadButIsNotAnError)
{
    for (std::uint8_t inputConfiguration : {0, 2}) {
        auto configuration = MakeConfiguration(4);
        WriteSensorBlock(AddComponent(*configuration, 0, 4), inputConfiguration, 0, kIdentity);
        TestRecord record(*configuration);
        record.place(0, SensorData(kLittle, -4, 1, 0, 0));
        const TResult r = record.result(0);
        EXPECT_DOUBLE_EQ(r.MeanValue, -4) << int(inputConfiguration);
        // NaN equals nothing, itself included, so an equality check would fail here. The
        // configuration is cast to int for the message, as a std::uint8_t would print as a
        // character.
        EXPECT_TRUE(std::isnan(r.Minimum)) << int(inputConfiguration);
        EXPECT_TRUE(std::isnan(r.Maximum)) << int(inputConfiguration);
        EXPECT_TRUE(std::isnan(r.Deviation)) << int(inputConfiguration);
        EXPECT_EQ(r.Specifier, kSpecWithUncertainty);
    }
}

struct TransferCase
{
    const char* name;
    std::uint8_t transferFunction;
    std::array<float, 4> a;
    double x;
    double expected;
};

class TransferFunction : public ::testing::TestWithParam<TransferCase>
{
};

TEST_P(TransferFunction, TurnsTheRawMeanIntoTheValue)
{
    const TransferCase& c = GetParam();
    auto configuration = MakeConfiguration(4);
    WriteSensorBlock(AddComponent(*configuration, 0, 10), 0, c.transferFunction, c.a);
    TestRecord record(*configuration);
    // A sum of 4x over 4 readings gives the mean x. x * 4 has to be a whole number, because the
    // cast drops any fraction.
    record.place(0, SensorData(kLittle, static_cast<std::int32_t>(c.x * 4), 4, 0, 0));
    // The tolerance scales with the expected value: it is 3e-24 for the zero-divisor row, where a
    // fixed tolerance might let 0 pass.
    EXPECT_NEAR(record.result(0).MeanValue, c.expected, std::abs(c.expected) * 1e-12) << c.name;
}

// With {1, 2, 3, 0} and x = 2 the rows are 1 + 2x = 5, 1 + 2x + 3x² = 17, 2 exp(3x) + 1, 3 ln(2x)
// + 1 and 3 / (1 + 2x) = 0.6. With -4 in front the divisor is 0, and the result equals 3 / 1e12
// instead of infinity.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferFunction,
    ::testing::Values(TransferCase{"linear", 0, {1, 2, 3, 0}, 2, 5},
                      TransferCase{"quadratic", 1, {1, 2, 3, 0}, 2, 17},
                      TransferCase{"exponential", 2, {1, 2, 3, 0}, 2, 2 * std::exp(6.0) + 1},
                      TransferCase{"logarithmic", 3, {1, 2, 3, 0}, 2, 3 * std::log(4.0) + 1},
                      TransferCase{"hyperbolic", 4, {1, 2, 3, 0}, 2, 0.6},
                      TransferCase{"hyperbolic, zero divisor", 4, {-4, 2, 3, 0}, 2, 3e-12}));

TEST(TransferFunction, UnknownFunctionIsReportedOncePerFileReadAndGivesZero)
{
    ScriptedDialogService dialogs;
    auto configuration = MakeConfiguration(4);
    // The coefficients are not neutral: a silent fallback to the linear function would give 1 + 2
    // x 10 = 21, not 0.
    WriteSensorBlock(AddComponent(*configuration, 0, 10), 0, 7, {1, 2, 3, 4});
    WriteSensorBlock(AddComponent(*configuration, 1, 4), 1, 9, {1, 2, 3, 4});
    TestRecord record(*configuration);
    record.place(0, SensorData(kLittle, 10, 1, 3, 30));
    record.place(1, SensorData(kLittle, 10, 1, 3, 30));

    // Six results from two components with two different unknown codes may raise one message
    // altogether.
    for (int value = 0; value < 3; ++value) {
        for (int slot : {0, 1}) {
            const TResult r = record.result(slot);
            EXPECT_EQ(r.MeanValue, 0);
            EXPECT_EQ(r.Minimum, 0);
            EXPECT_EQ(r.Maximum, 0);
        }
    }
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("Invalid sensor calibration characteristic")});

    // The next file read tells the user again.
    TCalculationNotices nextRead;
    std::uint8_t count = 0;
    // What has been reported is remembered in the notices object, so a fresh one brings the
    // message a second time.
    CalculateComponentResult(record.layout().Entries[0], *configuration, record.bytes(), count,
                             nextRead);
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

struct NonFiniteCase
{
    const char* name;
    std::uint8_t transferFunction;
    std::array<float, 4> a;
    std::int32_t sum;
};

class UnevaluableTransfer : public ::testing::TestWithParam<NonFiniteCase>
{
};

TEST_P(UnevaluableTransfer, GivesANonFiniteValueWithoutStoppingTheCalculation)
{
    const NonFiniteCase& c = GetParam();
    ScriptedDialogService dialogs;
    auto configuration = MakeConfiguration(4);
    WriteSensorBlock(AddComponent(*configuration, 0, 10), 0, c.transferFunction, c.a);
    WriteSensorBlock(AddComponent(*configuration, 1, 10), 0, 0, kIdentity);
    TestRecord record(*configuration);
    record.place(0, SensorData(kLittle, c.sum, 1, 0, 0));
    record.place(1, SensorData(kLittle, 42, 1, 0, 0));

    TComponentResultList results;
    ASSERT_NO_THROW(results = record.results(0)) << c.name;
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(std::isfinite(results[0].Result.MeanValue)) << c.name;
    EXPECT_DOUBLE_EQ(record.result(1).MeanValue, 42);
    // A value that cannot be evaluated is passed on without a message, unlike an unknown transfer
    // function.
    EXPECT_TRUE(dialogs.messages().empty());
}

// ln(-2 x 5) is NaN, ln(2 x 0) is minus infinity, exp(1000 x 5) exceeds the range of double and a
// NaN coefficient stays NaN. The test checks isfinite because it covers both kinds.
INSTANTIATE_TEST_SUITE_P(
    Table, UnevaluableTransfer,
    ::testing::Values(NonFiniteCase{"ln of a negative product", 3, {0, -2, 1, 0}, 5},
                      NonFiniteCase{"ln of zero", 3, {0, 2, 1, 0}, 0},
                      NonFiniteCase{"exp overflow", 2, {0, 1, 1000, 0}, 5},
                      NonFiniteCase{"NaN coefficient", 0, {0, std::nanf(""), 0, 0}, 5}));

TEST(SensorResult, ComponentShorterThanItsReadingHasNoValidResult)
{
    auto configuration = MakeConfiguration(4);
    WriteSensorBlock(AddComponent(*configuration, 0, 2, word(0, 1, 0)), 0, 0, kIdentity);
    TestRecord record(*configuration);
    Bytes shortData = SensorData(kLittle, 10, 1, 1, 1);
    shortData.resize(12);
    record.place(0, shortData);

    std::uint8_t count = 0;
    const TComponentResultList results = record.results(0, count);
    // The component still counts as one result, marked kSpecNoResult with value 0, so the number
    // of results does not shrink with the data.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Result.Specifier, kSpecNoResult);
    EXPECT_EQ(results[0].Result.MeanValue, 0);
}

TEST(SensorResult, LayoutEntryOutsideTheRecordHasNoValidResult)
{
    auto configuration = MakeConfiguration(4);
    WriteSensorBlock(AddComponent(*configuration, 0, 10), 0, 0, kIdentity);
    TDataRecordLayoutEntry entry;
    entry.ComponentIndex = 0;
    entry.ComponentType = 10;
    // The entry claims bytes 20 to 33 of a record that ends at byte 29. As the record holds only
    // zeros, a mean of 0 would prove nothing; the specifier has to tell.
    entry.Offset = 20;
    entry.Length = 14;
    const Bytes record(30, 0);
    TCalculationNotices notices;
    std::uint8_t count = 0;
    const TComponentResultList results =
        CalculateComponentResult(entry, *configuration, record, count, notices);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Result.Specifier, kSpecNoResult);
}

} // namespace
