// Numeric fields checked keystroke by keystroke: what a text becomes, and what a refused
// keystroke leaves in the field.

#include "modules/edit_validation.h"
#include "tests/core/text/qstring_printer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Runs one table-driven test over real and integer fields, where each row is a single keystroke:
// the text after it, the caret, and the text that was valid before. An accepted text stays as
// typed and yields a number, even when it is unfinished. A refused one is replaced by the earlier
// text, whose number is then reported. The text left in the field also becomes the valid text for
// the next keystroke.
struct ValidationCase
{
    const char* name;
    TNumberKind kind;
    const char* text;
    int caret;
    const char* lastValid;
    bool restored;
    const char* shown; // text afterwards
    // After a refusal the caret steps back by one, then is held within the restored text: 6
    // becomes 5, then 2 for "12".
    int caretAfter;
    double value;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const ValidationCase& row, std::ostream* os)
{
    *os << row.name;
}

class ValidateNumber : public ::testing::TestWithParam<ValidationCase>
{
};

TEST_P(ValidateNumber, KeepsTheFieldValid)
{
    const ValidationCase& row = GetParam();
    const TEditValidation outcome = ValidateNumberText(row.kind, QString::fromUtf8(row.text),
                                                       row.caret, QString::fromUtf8(row.lastValid));

    EXPECT_EQ(outcome.Restored, row.restored);
    EXPECT_EQ(outcome.Text, QString::fromUtf8(row.shown));
    // Text and LastValid must agree after both outcomes, since the next keystroke falls back on
    // LastValid.
    EXPECT_EQ(outcome.LastValid, QString::fromUtf8(row.shown));
    EXPECT_EQ(outcome.Caret, row.caretAfter);
    EXPECT_DOUBLE_EQ(outcome.Value, row.value);
    // EXPECT_DOUBLE_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check for the rows
    // with a lone minus.
    EXPECT_EQ(std::signbit(outcome.Value), std::signbit(row.value));
}

constexpr auto kReal = TNumberKind::Real;
constexpr auto kInteger = TNumberKind::Integer;

// Unfinished numbers are accepted because a user must pass through them: "1e-" counts as 1 on the
// way to "1e-3". A text whose value overflows a double, such as "1e400", is refused like a stray
// letter.
INSTANTIATE_TEST_SUITE_P(
    Real, ValidateNumber,
    ::testing::Values(
        ValidationCase{"Comma", kReal, "2,5", 3, "2,", false, "2,5", 3, 2.5},
        ValidationCase{"Point", kReal, "2.5", 3, "2.", false, "2.5", 3, 2.5},
        ValidationCase{"NoMajorDigits", kReal, "-.5", 3, "-.", false, "-.5", 3, -0.5},
        ValidationCase{"NegativeExponent", kReal, "1.5e-3", 6, "1.5e-", false, "1.5e-3", 6, 0.0015},
        ValidationCase{"CapitalExponent", kReal, "1E2", 3, "1E", false, "1E2", 3, 100},
        ValidationCase{"LoneMinusIsNegativeZero", kReal, "-", 1, "", false, "-", 1, -0.0},
        ValidationCase{"LonePoint", kReal, ".", 1, "", false, ".", 1, 0},
        ValidationCase{"ExponentLetterAlone", kReal, "1e", 2, "1", false, "1e", 2, 1},
        ValidationCase{"ExponentSignAlone", kReal, "1e-", 3, "1e", false, "1e-", 3, 1},
        ValidationCase{"Cleared", kReal, "", 0, "7", false, "", 0, 0},
        ValidationCase{"MoreDigitsThanFit64Bits", kReal, "0.12345678901234567890123", 25,
                       "0.1234567890123456789012", false, "0.12345678901234567890123", 25,
                       0.12345678901234567890123},
        ValidationCase{"LetterAtTheEnd", kReal, "12a", 3, "12", true, "12", 2, 12},
        ValidationCase{"SignInsideDigits", kReal, "5-3", 2, "53", true, "53", 1, 53},
        ValidationCase{"SignAtTheEnd", kReal, "1-", 2, "1", true, "1", 1, 1},
        ValidationCase{"TwoSigns", kReal, "+-1", 2, "+1", true, "+1", 1, 1},
        ValidationCase{"TwoSeparators", kReal, "1.2.", 4, "1.2", true, "1.2", 3, 1.2},
        ValidationCase{"BeyondADouble", kReal, "1e400", 5, "1e40", true, "1e40", 4, 1e40},
        ValidationCase{"RefusedInAnEmptyField", kReal, "x", 1, "", true, "", 0, 0},
        ValidationCase{"CaretAtTheStart", kReal, "x12", 1, "12", true, "12", 0, 12},
        ValidationCase{"CaretPastTheRestoredText", kReal, "12345x", 6, "12", true, "12", 2, 12}));

// The limits are those of a signed 32-bit integer, tested on both sides at the top: 2147483647
// passes and 2147483648 is refused. Value decides, not length, so twelve characters of
// "000000000012" still give 12.
INSTANTIATE_TEST_SUITE_P(
    Integer, ValidateNumber,
    ::testing::Values(ValidationCase{"Digits", kInteger, "42", 2, "4", false, "42", 2, 42},
                      ValidationCase{"LoneMinus", kInteger, "-", 1, "", false, "-", 1, -0.0},
                      ValidationCase{"Smallest", kInteger, "-2147483648", 11, "-214748364", false,
                                     "-2147483648", 11, -2147483648.0},
                      ValidationCase{"Largest", kInteger, "2147483647", 10, "214748364", false,
                                     "2147483647", 10, 2147483647.0},
                      ValidationCase{"LeadingZeros", kInteger, "000000000012", 12, "00000000001",
                                     false, "000000000012", 12, 12},
                      ValidationCase{"JustAboveTheRange", kInteger, "2147483648", 10, "214748364",
                                     true, "214748364", 9, 214748364},
                      ValidationCase{"ElevenDigits", kInteger, "99999999999", 11, "999999999", true,
                                     "999999999", 9, 999999999},
                      ValidationCase{"Separator", kInteger, "1.", 2, "1", true, "1", 1, 1},
                      ValidationCase{"Exponent", kInteger, "1e", 2, "1", true, "1", 1, 1}));

} // namespace
