// The calculator: formulas 0 to 15 with their division guards, how deviation and kind of result
// follow from the sources, the range over the sources' minima and maxima, and sources that
// cannot deliver.

#include "config_blocks.h"
#include "evaluation/calculator_formulas.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Goes as first argument to each data builder in this file; the fixture below pairs it with
// MakeConfiguration(4).
constexpr std::uint8_t kLittle = 1;

// Packs plain lists into the structure the formulas read. The loop runs over x alone, so surplus
// specifiers or deviations are ignored, and missing ones become kSpecPlain and 0. Sources({2, 4,
// 5}, {0, 0, 0}, {0.25}) therefore gives X0 a deviation of 0.25 and X1 and X2 none. Nothing checks
// that x fits into the structure's arrays; the longest list used here has five values.
TCalcSourceValues Sources(std::vector<double> x, std::vector<std::int32_t> specifiers = {},
                          std::vector<double> deviations = {})
{
    TCalcSourceValues values;
    values.Count = static_cast<int>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        values.X[i] = x[i];
        values.Specifier[i] = i < specifiers.size() ? specifiers[i] : kSpecPlain;
        values.Deviation[i] = i < deviations.size() ? deviations[i] : 0.0;
    }
    return values;
}

// Coefficients count from k0, so k0 = 1.5 and k4 = 4. They are unequal, which makes a swapped
// coefficient show up in most expected values: formula 0 at (2, 4) is 1.5 * 2 + 2 * 4 + 0.5 =
// 11.5.
constexpr TCalcCoefficients kK{1.5, 2, 0.5, 3, 4, 0};
// k2 = 0 makes the humidity correction of formulas 10 to 14 exactly 1.
constexpr TCalcCoefficients kDry{1.5, 2, 0, 3, 4, 0};

// Carries no inputs, because the test feeds the same numbers to each formula and only the
// coefficients and the expected value differ.
struct FormulaCase
{
    std::uint8_t formula;
    TCalcCoefficients k;
    double expected;
};

class CalculatorFormula : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(CalculatorFormula, ValueOfPlainSources)
{
    const FormulaCase& c = GetParam();
    // The formula table itself says how many sources a formula takes, and the list is cut to that
    // length. Formula 0 sees (2, 4) and formula 3 sees (2, 4, 5). A formula with more than five
    // sources would get zeros for the rest, so the list must grow with such a formula.
    const int n = GetCalculatorFormula(c.formula).DataSources;
    std::vector<double> x{2, 4, 5, 3, 8};
    x.resize(static_cast<std::size_t>(n));
    const TFormulaResult r = EvaluateCalculatorFormula(c.formula, Sources(x), c.k);
    EXPECT_NEAR(r.Value, c.expected, 1e-12) << int(c.formula);
    // The sources have no deviation, so none may appear in the result. The specifier is not
    // compared here, because it need not be plain: formula 10 reports an uncertainty even over
    // plain sources, as a case further down shows.
    EXPECT_EQ(r.Deviation, 0);
}

// Expected values are written out by hand from X0 = 2, X1 = 4, X2 = 5. Formula 7, for example, is
// 0.5 * (1.5 * 2 + 2 * 4) / 5 + 3 = 4.1. Formula 9 is left to its own test, since its reference
// value is known to two decimals only and would fail the 1e-12 tolerance used for the table.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorFormula,
    ::testing::Values(FormulaCase{0, kK, 11.5}, FormulaCase{1, kK, 14}, FormulaCase{2, kK, 2.75},
                      FormulaCase{3, kK, 16.5}, FormulaCase{4, kK, 62}, FormulaCase{5, kK, 4.4},
                      FormulaCase{6, kK, 2.15}, FormulaCase{7, kK, 4.1},
                      FormulaCase{8, kK, 3 / 10.5 + 3}, FormulaCase{10, kDry, 2 / 1.5},
                      FormulaCase{11, kDry, 3 / (2 / 1.5)},
                      FormulaCase{12, kDry,
                                  2 * ((0.425 * std::exp(-0.15) + 0.1) * 4 + 3) / 4 / 1.5},
                      FormulaCase{13, kDry, (2 / 1.5) * (3 * 3 / 8.0)},
                      FormulaCase{14, kDry, (2 / 1.5) * 3 / 4}, FormulaCase{15, kK, 5}));

TEST(CalculatorFormula, VapourConcentrationAtTwentyDegreesAndHalfSaturation)
{
    const TFormulaResult r = EvaluateCalculatorFormula(9, Sources({20, 50}), kK);
    // The tolerance is half a unit of the last digit of 8.63, so any value that rounds to it
    // passes.
    EXPECT_NEAR(r.Value, 8.63, 0.005);
    EXPECT_EQ(r.Specifier, kSpecPlain);
}

TEST(CalculatorFormula, HumidityCorrectionOfTheRadonFormulas)
{
    // Q = k2 (AH(X1, X2) - k1) + 1 with AH(20 °C, 50 %) = 8.63 g/m³.
    const TCalcCoefficients k{2, 10, 0.01, 0, 0, 0};
    // X0 is the reading, X1 the temperature and X2 the humidity. The correction is 0.01 * (8.63 -
    // 10) + 1 = 0.9863, so the result is 100 * 0.9863 / 2 = 49.315. An error of 0.005 in 8.63
    // shifts this by only 0.0025, well inside the tolerance of 0.01.
    const TFormulaResult r = EvaluateCalculatorFormula(10, Sources({100, 20, 50}), k);
    EXPECT_NEAR(r.Value, 100 * (0.01 * (8.63 - 10) + 1) / 2, 0.01);
}

// Inputs chosen so that a divisor becomes zero or the formula number is unknown. The expected
// outcome is the same for each case and so is not part of the struct.
struct GuardCase
{
    std::uint8_t formula;
    std::vector<double> x;
    TCalcCoefficients k;
};

class CalculatorGuard : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(CalculatorGuard, GivesNoValidResult)
{
    const GuardCase& c = GetParam();
    // The sources are marked uncertain and the first three have deviations, so a guard that
    // cleared only the value and let the specifier or deviation through would be noticed. Entries
    // beyond the length of c.x are dropped by Sources().
    const TFormulaResult r =
        EvaluateCalculatorFormula(c.formula, Sources(c.x, {1, 1, 1, 1, 1}, {0.1, 0.1, 0.1}), c.k);
    EXPECT_EQ(r.Specifier, kSpecNoResult) << int(c.formula);
    EXPECT_EQ(r.Value, 0);
    EXPECT_EQ(r.Deviation, 0);
}

// The zero sits in a source (2, 5, 6, 7, 13), in k0 (10, 11) or in k4 (12, 14). Formula 8 has no
// zero among its sources: its divisor k1 X1 + k2 X2 cancels out as 2 * 1 + 0.5 * -4 = 0, so the
// sum must be tested and not its terms. Formulas 16 and 255 lie outside 0 to 15 and must end the
// same way without any sources.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorGuard,
    ::testing::Values(GuardCase{2, {1, 0}, kK}, GuardCase{5, {1, 1, 0}, kK},
                      GuardCase{6, {1, 0, 1}, kK}, GuardCase{6, {1, 1, 0}, kK},
                      GuardCase{7, {1, 1, 0}, kK},
                      GuardCase{8, {1, 1, -4}, TCalcCoefficients{1, 2, 0.5, 0, 0, 0}},
                      GuardCase{10, {1, 1, 1}, TCalcCoefficients{0, 1, 1, 1, 1, 0}},
                      GuardCase{11, {1, 1, 1, 1}, TCalcCoefficients{0, 1, 1, 1, 1, 0}},
                      GuardCase{12, {1, 1, 1, 1}, TCalcCoefficients{1, 1, 1, 1, 0, 0}},
                      GuardCase{13, {1, 1, 1, 1, 0}, kK},
                      GuardCase{14, {1, 1, 1, 1, 1}, TCalcCoefficients{1, 1, 1, 1, 0, 0}},
                      GuardCase{16, {}, kK}, GuardCase{255, {}, kK}));

// The fields deviations and specifiers describe the sources, while the singular deviation and
// specifier are what the result must show. Deviations are relative, so 0.1 means 10 % of the
// source's value.
struct SpecifierCase
{
    const char* name;
    std::uint8_t formula;
    std::vector<double> x;
    std::vector<std::int32_t> specifiers;
    std::vector<double> deviations;
    double deviation;
    std::int32_t specifier;
};

class CalculatorSpecifier : public ::testing::TestWithParam<SpecifierCase>
{
};

// Checks specifier and deviation together, since the specifier decides whether a deviation is
// reported: a sum limited by one source gives 0 even if that source has a deviation of 0.2.
TEST_P(CalculatorSpecifier, FollowsTheSources)
{
    const SpecifierCase& c = GetParam();
    const TFormulaResult r =
        EvaluateCalculatorFormula(c.formula, Sources(c.x, c.specifiers, c.deviations), kK);
    EXPECT_EQ(r.Specifier, c.specifier) << c.name;
    EXPECT_NEAR(r.Deviation, c.deviation, 1e-12) << c.name;
}

// Values for the propagated deviations with kK = {1.5, 2, 0.5, 3, 4}.
const double kSum0 = 1.5 * 2 + 2 * 4 + 0.5;               // formula 0 at (2, 4)
const double kProduct1 = 1.5 * 2 * 4 + 2;                 // formula 1 at (2, 4)
// The trailing 3 is an exact offset. It adds nothing to the absolute deviation but does enlarge
// the value, so the expected relative deviation is scaled by (kFormula7 - 3) / kFormula7 = 1.1 /
// 4.1.
const double kFormula7 = 0.5 * (1.5 * 2 + 2 * 4) / 5 + 3; // at (2, 4, 5)
const double kFormula8 = 1.5 * 2 / (2 * 4 + 0.5 * 5) + 3; // at (2, 4, 5)
// Relative deviation of the sum in formula 7. Absolute deviations add as squares: the terms 3 and
// 8 contribute 0.3 and 1.6, giving sqrt(0.09 + 2.56) / 11, about 0.148. The divisor's 0.3 is then
// combined with it as the 0.09 in the table.
const double kRatio7 =
    std::sqrt(std::pow(1.5 * 2 * 0.1, 2) + std::pow(2 * 4 * 0.2, 2)) / (1.5 * 2 + 2 * 4);
// The same step for the divisor of formula 8: sqrt(1.6² + 0.75²) / 10.5, about 0.168. The
// dividend's 0.1 joins it as 0.01 in the table.
const double kRatio8 =
    std::sqrt(std::pow(2 * 4 * 0.2, 2) + std::pow(0.5 * 5 * 0.3, 2)) / (2 * 4 + 0.5 * 5);

// An uncertain source outranks a limit, and deviations of plain or limited sources then count too.
// In the zero sum, 3 - 3.5 + 0.5 = 0 leaves nothing to relate a deviation to, so it is 0 while the
// specifier stays uncertain. A limit in a divisor turns the result round to above the limit.
// Formula 10 takes over the deviation of X0, and formula 11 joins those of X0 and X3, sqrt(0.3² +
// 0.4²) = 0.5, keeping them even at a limit. Formula 15 ignores a limit.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorSpecifier,
    ::testing::Values(
        SpecifierCase{"sum, plain sources", 0, {2, 4}, {0, 0}, {}, 0, kSpecPlain},
        SpecifierCase{"sum, one below its limit", 0, {2, 4}, {0, 2}, {0, 0.2}, 0, kSpecBelowLimit},
        SpecifierCase{"sum, one above its limit", 3, {2, 4, 5}, {3, 0, 0}, {}, 0, kSpecBelowLimit},
        SpecifierCase{"sum, uncertain wins over a limit",
                      0,
                      {2, 4},
                      {2, 1},
                      {0.1, 0.2},
                      std::sqrt(std::pow(1.5 * 2 * 0.1, 2) + std::pow(2 * 4 * 0.2, 2)) / kSum0,
                      kSpecWithUncertainty},
        SpecifierCase{"sum of zero, uncertain: no relative deviation",
                      0,
                      {2, -1.75},
                      {1, 0},
                      {0.1, 0},
                      0,
                      kSpecWithUncertainty},
        SpecifierCase{"product, uncertain",
                      1,
                      {2, 4},
                      {1, 0},
                      {0.1, 0.2},
                      (kProduct1 - 2) * std::sqrt(0.01 + 0.04) / kProduct1,
                      kSpecWithUncertainty},
        SpecifierCase{
            "quotient, divisor below its limit", 2, {2, 4}, {0, 2}, {}, 0, kSpecAboveLimit},
        SpecifierCase{
            "quotient, dividend below its limit", 2, {2, 4}, {2, 0}, {}, 0, kSpecBelowLimit},
        SpecifierCase{"formula 5, divisor below", 5, {2, 4, 5}, {0, 0, 2}, {}, 0, kSpecAboveLimit},
        SpecifierCase{"formula 5, factor below", 5, {2, 4, 5}, {0, 2, 0}, {}, 0, kSpecBelowLimit},
        SpecifierCase{
            "formula 6, first divisor below", 6, {2, 4, 5}, {0, 2, 0}, {}, 0, kSpecAboveLimit},
        SpecifierCase{
            "formula 6, second divisor below", 6, {2, 4, 5}, {0, 0, 2}, {}, 0, kSpecAboveLimit},
        SpecifierCase{"formula 7, divisor below", 7, {2, 4, 5}, {0, 0, 2}, {}, 0, kSpecAboveLimit},
        SpecifierCase{"formula 7, uncertain",
                      7,
                      {2, 4, 5},
                      {1, 1, 0},
                      {0.1, 0.2, 0.3},
                      (kFormula7 - 3) * std::sqrt(kRatio7* kRatio7 + 0.09) / kFormula7,
                      kSpecWithUncertainty},
        SpecifierCase{"formula 8, divisor below", 8, {2, 4, 5}, {0, 2, 0}, {}, 0, kSpecAboveLimit},
        SpecifierCase{"formula 8, uncertain",
                      8,
                      {2, 4, 5},
                      {0, 1, 1},
                      {0.1, 0.2, 0.3},
                      (kFormula8 - 3) * std::sqrt(kRatio8* kRatio8 + 0.01) / kFormula8,
                      kSpecWithUncertainty},
        SpecifierCase{"vapour concentration ignores the sources",
                      9,
                      {20, 50},
                      {1, 2},
                      {0.1, 0.1},
                      0,
                      kSpecPlain},
        SpecifierCase{
            "radon, plain sources", 10, {2, 4, 5}, {0, 0, 0}, {0.25}, 0.25, kSpecWithUncertainty},
        SpecifierCase{"radon, one below its limit",
                      13,
                      {2, 4, 5, 3, 8},
                      {0, 0, 2, 0, 0},
                      {0.25},
                      0,
                      kSpecBelowLimit},
        SpecifierCase{"equilibrium, plain",
                      11,
                      {2, 4, 5, 3},
                      {1, 0, 0, 1},
                      {0.3, 0, 0, 0.4},
                      0.5,
                      kSpecWithUncertainty},
        SpecifierCase{"equilibrium, radon below its limit",
                      11,
                      {2, 4, 5, 3},
                      {2, 0, 0, 0},
                      {0.3, 0, 0, 0.4},
                      0.5,
                      kSpecAboveLimit},
        SpecifierCase{"equilibrium, EEC below its limit",
                      11,
                      {2, 4, 5, 3},
                      {0, 0, 0, 2},
                      {0.3, 0, 0, 0.4},
                      0.5,
                      kSpecBelowLimit},
        SpecifierCase{
            "linear, uncertain", 15, {2}, {1}, {0.1}, (5.0 - 2) * 0.1 / 5, kSpecWithUncertainty},
        SpecifierCase{"linear, below its limit stays plain", 15, {2}, {2}, {0.1}, 0, kSpecPlain}));

// A calculator in slot 10 over transmitters (plain values with a range) and a counter
// (uncertain value) in slots 0 to 3.
class CalculatorResult : public ::testing::Test
{
protected:
    CalculatorResult() : configuration_(MakeConfiguration(4)), record_(*configuration_)
    {
        // A unit factor of 1 passes the stored numbers on unscaled.
        for (int slot : {0, 1, 2})
            WriteTransmitterBlock(AddComponent(*configuration_, slot, 12), 1);
        // The coefficients {0, 1, 0, 0} leave the reading as it is, so slot 3 delivers 100 counts.
        // Their deviation is sqrt(100) = 10 counts, or 10 %.
        WriteSensorBlock(AddComponent(*configuration_, 3, 4), 0, 0, {0, 1, 0, 0});
        WriteStatusInputBlock(AddComponent(*configuration_, 4, 3), "In", "on", "off", "up");
        // Arguments after the first are sum, count, minimum and maximum. Slots 0 to 2 thus deliver
        // 20 (19 to 21), 10 (8 to 12) and 4 (2 to 6). The ranges differ in width so that the tests
        // can tell which end of which source was used.
        record_.place(0, TransmitterData(kLittle, 20, 1, 19, 21));
        record_.place(1, TransmitterData(kLittle, 10, 1, 8, 12));
        record_.place(2, TransmitterData(kLittle, 4, 1, 2, 6));
        record_.place(3, SensorData(kLittle, 100, 1, 0, 0));
        record_.place(4, StatusInputData(kLittle, 5, 6, 7));
    }

    // Puts the calculator into slot 10 and has to run before result(), which reads that slot. The
    // capability is derived from the list lengths, so a list shorter than the formula needs yields
    // a block that really lacks those entries.
    void calculator(std::uint8_t formula, const std::vector<CalcSource>& sources,
                    const std::vector<float>& k)
    {
        WriteCalculatorBlock(AddComponent(*configuration_, 10, 15,
                                          CalculatorCapability(static_cast<int>(sources.size()),
                                                               static_cast<int>(k.size()))),
                             formula, sources, k);
        // A calculator has no measured data of its own, but it gets an entry in the record, here
        // with no bytes.
        record_.place(10, {});
    }

    // Uses EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and do
    // not compile in a function that returns one. The check for an empty list therefore has to
    // protect the access to the first element.
    TResult result()
    {
        std::uint8_t count = 0;
        const TComponentResultList results = record_.results(10, count);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? TResult{} : results[0].Result;
    }

    // Must stay declared before record_: members are initialised in order of declaration, and
    // record_ is built from *configuration_.
    std::unique_ptr<TTOVR_Configuration> configuration_;
    TestRecord record_;
};

TEST_F(CalculatorResult, PlainSourcesGiveTheRangeOverAllCombinations)
{
    // 2 X0 / (1 X1 + 1 X2) + 1: largest with X0 high and X1, X2 low, smallest the other way.
    calculator(8, {{0, 0}, {1, 0}, {2, 0}}, {2, 1, 1, 1});
    const TResult r = result();
    EXPECT_DOUBLE_EQ(r.MeanValue, 2 * 20 / 14.0 + 1);
    // The divisor 18 is 12 + 6, the two maxima, and the 10 in the next check is 8 + 2, the two
    // minima. The result runs from about 3.11 to 5.2 around 3.86, so evaluating only all minima
    // and all maxima would miss both ends.
    EXPECT_DOUBLE_EQ(r.Minimum, 2 * 19 / 18.0 + 1);
    EXPECT_DOUBLE_EQ(r.Maximum, 2 * 21 / 10.0 + 1);
    EXPECT_EQ(r.Specifier, kSpecPlain);
    EXPECT_EQ(r.Deviation, 0);
}

TEST_F(CalculatorResult, UncertainSourceGivesARangeFromTheDeviation)
{
    // 1 X0 + 2 X1 + 3 with X0 = 100 counts +- 10 %.
    calculator(0, {{3, 0}, {1, 0}}, {1, 2, 3});
    const TResult r = result();
    const double value = 100 + 20 + 3;
    // The counter's 10 counts enter with factor 1, so the absolute deviation of the result is 10
    // and the range is 113 to 133. One uncertain source is enough to switch to this kind of range:
    // neither the transmitter's 8 to 12 nor the counter's stored zeros take part.
    const double deviation = 10 / value;
    EXPECT_DOUBLE_EQ(r.MeanValue, value);
    EXPECT_DOUBLE_EQ(r.Deviation, deviation);
    EXPECT_EQ(r.Specifier, kSpecWithUncertainty);
    EXPECT_DOUBLE_EQ(r.Minimum, value * (1 - deviation));
    EXPECT_DOUBLE_EQ(r.Maximum, value * (1 + deviation));
}

TEST_F(CalculatorResult, TakesTheSourceResultOfItsIndex)
{
    // Index 2 picks the third status input result, 7, and gives 15. Taking the first result, 5,
    // would give 11.
    calculator(15, {{4, 2}}, {2, 1});
    EXPECT_DOUBLE_EQ(result().MeanValue, 2 * 7 + 1);
}

TEST_F(CalculatorResult, VapourConcentrationWithItsName)
{
    WriteTransmitterBlock(AddComponent(*configuration_, 20, 12), 1);
    WriteTransmitterBlock(AddComponent(*configuration_, 21, 12), 1);
    record_.place(20, TransmitterData(kLittle, 20, 1, 20, 20));
    record_.place(21, TransmitterData(kLittle, 50, 1, 50, 50));
    // The formula needs no coefficients, so the block is written with none. The two added
    // transmitters have equal mean, minimum and maximum.
    calculator(9, {{20, 0}, {21, 0}}, {});
    EXPECT_NEAR(result().MeanValue, 8.63, 0.005);
    const TResultName name = GetComponentResultName(10, 0, *configuration_);
    EXPECT_EQ(name.Value, QStringLiteral("Calc"));
    EXPECT_EQ(name.Unit, QStringLiteral("cu"));
}

struct SourceErrorCase
{
    const char* name;
    CalcSource source;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CalculatorSourceError : public CalculatorResult,
                              public ::testing::WithParamInterface<SourceErrorCase>
{
};

TEST_P(CalculatorSourceError, GivesNoValidResult)
{
    // Slot 5 is configured but not in the record; slot 6 is too short for its type.
    AddComponent(*configuration_, 5, 10);
    AddComponent(*configuration_, 6, 10);
    record_.place(6, Bytes(4, 0));
    // Source 0 is good and delivers 20, so the result can fail only through the source under test,
    // which is the divisor of formula 2.
    calculator(2, {{0, 0}, GetParam().source}, {1, 0});
    const TResult r = result();
    EXPECT_EQ(r.Specifier, kSpecNoResult) << GetParam().name;
    EXPECT_EQ(r.MeanValue, 0);
    EXPECT_EQ(r.Minimum, 0);
    EXPECT_EQ(r.Maximum, 0);
}

// Status inputs have results 0 to 2, hence index 3 as the first one too far. The last case names
// slot 10, which calculator() itself fills: the calculator is its own source and must end without
// a result instead of evaluating itself again and again.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorSourceError,
    ::testing::Values(SourceErrorCase{"unassigned", {0xFF, 0}},
                      SourceErrorCase{"result index beyond a transmitter's one", {1, 1}},
                      SourceErrorCase{"result index beyond the status inputs' three", {4, 3}},
                      SourceErrorCase{"slot not in the record", {5, 0}},
                      SourceErrorCase{"source without a valid result", {6, 0}},
                      SourceErrorCase{"another calculator", {10, 0}}));

TEST_F(CalculatorResult, SourcesTheCapabilityDoesNotCarryAreUnassigned)
{
    // Formula 0 needs two sources; the block carries one.
    calculator(0, {{0, 0}}, {1, 1, 1});
    // Slot 0 delivers a good value and all three coefficients are present, so the absent second
    // source alone causes this.
    EXPECT_EQ(result().Specifier, kSpecNoResult);
}

TEST_F(CalculatorResult, DivisionGuardGivesNoValidResult)
{
    WriteTransmitterBlock(AddComponent(*configuration_, 7, 12), 1);
    // Only the mean of the divisor is zero; its minimum -1 and maximum 1 would both allow the
    // division. The guard at the mean is enough to withhold the whole result.
    record_.place(7, TransmitterData(kLittle, 0, 1, -1, 1));
    calculator(2, {{0, 0}, {7, 0}}, {1, 0});
    EXPECT_EQ(result().Specifier, kSpecNoResult);
}

} // namespace
