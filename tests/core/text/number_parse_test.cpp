// Accepted and refused texts follow the Free Pascal run-time library (TryStrToInt,
// TryStrToFloat), except where a value would wrap or turn into something else than was typed.
#include "core/text/number_parse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

// Blanks and tabs are accepted before an integer but not behind it, and a sign may stand before a
// hexadecimal prefix, so "-$10" is -16. A prefix or sign without digits is refused.
TEST(NumberParse, ReadsIntegers)
{
    struct Case
    {
        const char* text;
        // Without a value, the text must be refused.
        std::optional<int> value;
    };
    const Case cases[] = {
        {"42", 42},
        {" 42", 42},
        {"\t42", 42},
        {"+42", 42},
        {"-42", -42},
        {"0042", 42},
        {"$FF", 255},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"42 ", std::nullopt},
        {"", std::nullopt},
        {"4.5", std::nullopt},
        {"1e3", std::nullopt},
        {"- 4", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"#12", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        // The run-time library wraps these to -2147483648; a typed value must not change sign.
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 7 is a marker: a refused text must leave the variable untouched, so 7 has to be
        // still there afterwards.
        int value = 7;
        EXPECT_EQ(TryStrToInt(c.text, value), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(7));
        EXPECT_EQ(StrToIntDef(c.text, -1), c.value.value_or(-1));
    }
    std::int64_t wide = 0;
    EXPECT_TRUE(TryStrToInt64("9223372036854775807", wide));
    EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(TryStrToInt64("-9223372036854775808", wide));
    EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::min());
    // This is one more than the highest 64-bit value, so an overflow by the last digit alone must
    // be noticed; the next text is too long altogether.
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", wide));
    EXPECT_FALSE(TryStrToInt64("99999999999999999999999", wide));
}

// Unlike integers, floats may have blanks behind them, and hexadecimal texts are refused. A value
// too small for a double becomes 0, as with "1e-400", but one too large, as "1e400", is refused
// instead of turning into infinity.
TEST(NumberParse, ReadsFloats)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", 1.5},
        {" 1.5", 1.5},
        {"1.5 ", 1.5},
        {"\t1.5", 1.5},
        {"1e3", 1000.0},
        {"1E-3", 0.001},
        {".5", 0.5},
        {"5.", 5.0},
        {"-0.5", -0.5},
        {"+2", 2.0},
        {"0.1", 0.1},
        {"1e-400", 0.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1,5", std::nullopt},
        {"1,000.5", std::nullopt},
        {"1e400", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {"1.5e", std::nullopt},
        {"1 5", std::nullopt},
        {"1.5.2", std::nullopt},
        {"1d3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        // The run-time library reads these as 0, NaN and infinity.
        {"e5", std::nullopt},
        {"nan", std::nullopt},
        {"Inf", std::nullopt},
        {"-Inf", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 7;
        EXPECT_EQ(TryStrToFloat(c.text, value), c.value.has_value());
        // As with the integers, a refused text leaves the 7 in place.
        EXPECT_EQ(value, c.value.value_or(7));
    }
    double value = 1;
    ASSERT_TRUE(TryStrToFloat("-1e-400", value));
    // Minus zero equals zero in a comparison, so only signbit shows that the sign survived when
    // the value became too small.
    EXPECT_TRUE(value == 0 && std::signbit(value));
}

TEST(NumberParse, UsesTheSettingsDecimalSeparator)
{
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    german.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(StrToFloat("1,5", german), 1.5);
    // With "." as thousand separator, "1.5" must not be read as 15; it is refused and the default
    // -1 comes back.
    EXPECT_EQ(StrToFloatDef("1.5", -1, german), -1);
    // Grouped numbers are refused even when the settings name that very separator.
    EXPECT_EQ(StrToFloatDef("1.000,5", -1, german), -1);
}

TEST(NumberParse, ThrowingFormsNameTheText)
{
    try {
        // The digits at the start do not help: the text is refused as a whole, and the message
        // quotes all of it.
        StrToInt("12a");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"12a\" is an invalid integer");
    }
    try {
        StrToFloat("x1");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"x1\" is an invalid float");
    }
    EXPECT_THROW(StrToInt64(""), EConvertError);
}
