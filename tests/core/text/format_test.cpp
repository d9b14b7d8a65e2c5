// Expected texts come from the Free Pascal run-time library (SysUtils.Format with the same
// arguments, floating-point values passed by their exact bits).
#include "core/text/format.h"
#include "tests/core/text/qstring_printer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Values without digits: precision does not apply to them, but width does, so "%8f" pads "+Inf"
// with four spaces.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Shared by two tables that use the last field differently: the whole output in the first, a piece
// of the error message in the second.
struct FormatCase
{
    // An index such as "%1:d" also moves the position from which later specifiers count on: "%2:s
    // %0:s %s" writes arguments 2, 0 and then 1. A '*' takes its width or precision from the
    // argument list before the value itself, so "%*d" uses up two arguments.
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

} // namespace

// For integers the precision is the least number of digits, not counting the sign, so "%.5d" turns
// -42 into -00042. A zero before the width does not fill with zeros: "%05d" pads with spaces. For
// "%u" and "%x" a negative value that fits 32 bits wraps at 32 bits, so -1 gives FFFFFFFF, while
// -5000000000 needs 64 bits and gives FFFFFFFED5FA0E00.
TEST(Format, MatchesTheRunTimeLibrary)
{
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3; 0.15 gives 0.1 because the
    // stored double lies just below the half. A result that rounds to zero loses its minus sign.
    // For "%e" and "%g" the precision counts significant digits, not decimals: "%.3e" of
    // 1234.56789 is 1.23E+003, and even a precision of 0 leaves two digits. "%.20f" stops after 18
    // decimals.
    const std::vector<FormatCase> cases = {
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.5d", {42}, "00042"},
        {"%.5d", {-42}, "-00042"},
        {"%8.5d", {-42}, "  -00042"},
        {"%.0d", {0}, "0"},
        {"%.2d:%.2d:%.2d.%.3d", {1, 2, 3, 4}, "01:02:03.004"},
        {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%05d", {5}, "    5"},
        {"%3.d", {5}, "  5"},
        {"%u", {42}, "42"},
        {"%u", {-1}, "4294967295"},
        {"%u", {std::int64_t(-5000000000LL)}, "18446744068709551616"},
        {"%.4u", {7}, "0007"},
        {"%x", {255}, "FF"},
        {"%X", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {std::int64_t(-5000000000LL)}, "FFFFFFFED5FA0E00"},
        {"%8x|", {255}, "      FF|"},
        {"%-8x|", {3054}, "BEE     |"},
        {"%x", {0}, "0"},
        {"%f", {3.14159}, "3.14"},
        {"%.3f", {3.14159}, "3.142"},
        {"%10.3f|", {3.14159}, "     3.142|"},
        {"%-10.3f|", {3.14159}, "3.142     |"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {3.5}, "4"},
        {"%.0f", {-2.5}, "-3"},
        {"%f", {-0.005}, "-0.01"},
        {"%f", {-0.001}, "0.00"},
        {"%f", {1e+20}, "100000000000000000000.00"},
        {"%f", {1e-20}, "0.00"},
        {"%.1f", {0.05}, "0.1"},
        {"%.1f", {0.15}, "0.1"},
        {"%.1f", {0.25}, "0.3"},
        {"%.1f", {0.35}, "0.3"},
        {"%.2f", {1.005}, "1.00"},
        {"%.2f", {2.675}, "2.67"},
        {"%.2f", {0.125}, "0.13"},
        {"%.2f", {99.995}, "100.00"},
        {"%.20f", {0.1}, "0.100000000000000006"},
        {"%.18f", {0.3333333333333333}, "0.333333333333333315"},
        {"%.f", {5.5}, "6"},
        {"%f", {123456789.98765433}, "123456789.99"},
        {"%f", {kInf}, "+Inf"},
        {"%f", {-kInf}, "-Inf"},
        {"%f", {kNaN}, "Nan"},
        {"%8f|", {kInf}, "    +Inf|"},
        {"%e", {1234.56789}, "1.2345678900000000E+003"},
        {"%.3e", {1234.56789}, "1.23E+003"},
        {"%e", {0.0}, "0.0000000000000000E+000"},
        {"%e", {-1e-300}, "-1.0000000000000000E-300"},
        {"%12.4e|", {1.5}, "  1.500E+000|"},
        {"%.0e", {12345.0}, "1.2E+004"},
        {"%.1e", {12345.0}, "1.2E+004"},
        {"%.2e", {9.999}, "1.0E+001"},
        {"%e", {5e-324}, "4.9406564584124654E-324"},
        {"%e", {1.7976931348623157e+308}, "1.7976931348623157E+308"},
        {"%.4e", {-0.00012345}, "-1.234E-004"},
        {"%e", {kInf}, "+Inf"},
        {"%g", {1234.56789}, "1234.56789"},
        {"%g", {1e-05}, "0.000010000000000000001"},
        {"%g", {1e-06}, "9.9999999999999995E-7"},
        {"%g", {0.0001234}, "0.00012339999999999999"},
        {"%g", {1000000000000000.0}, "1000000000000000"},
        {"%g", {1e+16}, "10000000000000000"},
        {"%g", {1e+17}, "1E17"},
        {"%.3g", {1234.56789}, "1.23E3"},
        {"%g", {0.0}, "0"},
        {"%g", {-0.0}, "0"},
        {"%g", {100.0}, "100"},
        {"%g", {1.5e-10}, "1.5E-10"},
        {"%g", {0.1}, "0.10000000000000001"},
        {"%g", {-2.5}, "-2.5"},
        {"%.0g", {3.14159}, "3.1"},
        {"%10.4g|", {3.14159}, "     3.142|"},
        {"%.3g", {999.9}, "1E3"},
        {"%.3g", {0.0009999}, "0.001"},
        {"%g", {kNaN}, "Nan"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {1234567.891}, "1,234,568"},
        {"%n", {-1234.5}, "-1,234.50"},
        {"%.1n", {999.96}, "1,000.0"},
        {"%n", {12.0}, "12.00"},
        {"%n", {-123456.0}, "-123,456.00"},
        {"%.3n", {0.0}, "0.000"},
        {"%n", {-0.001}, "0.00"},
        {"%n", {100.0}, "100.00"},
        {"%s", {"abc"}, "abc"},
        {"%5s|", {"abc"}, "  abc|"},
        {"%-5s|", {"abc"}, "abc  |"},
        {"%.2s", {"abc"}, "ab"},
        {"%5.2s|", {"abc"}, "   ab|"},
        {"%.3s|", {""}, "|"},
        {"%0:s_%1:d", {"a", 5}, "a_5"},
        {"%1:d/%0:d", {1, 2}, "2/1"},
        {"%2:s %0:s %s", {"a", "b", "c"}, "c a b"},
        {"%s %0:s %s", {"a", "b"}, "a a b"},
        {"%:s", {"z"}, "z"},
        {"%0:-5d|", {5}, "5    |"},
        {"%*d|", {5, 42}, "   42|"},
        {"%-*d|", {5, 42}, "42   |"},
        {"%.*f", {2, 3.14159}, "3.14"},
        {"%*.*f|", {8, 2, 3.14159}, "    3.14|"},
        {"%*d|", {-5, 3}, "    3|"},
        {"%*s|", {-5, "ab"}, "ab|"},
        {"%%", {}, "%"},
        {"100%% %s", {"x"}, "100% x"},
        {"%1:d --> Loading: %0:s -->%2:s", {"a.mkb", 3, "bad"}, "3 --> Loading: a.mkb -->bad"},
        {"%0:s-%1:s-%4:s-%3:s", {"M", "17", "C", "20240101", "conf"}, "M-17-conf-20240101"},
        {"TOVR_TempData-%0:d.mkb", {3}, "TOVR_TempData-3.mkb"},
        {"%s: %f%s", {"Rn", 123.456, "Bq/m3"}, "Rn: 123.46Bq/m3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected));
    }
}

TEST(Format, RefusesPatternsThatDoNotFitTheArguments)
{
    // Counting goes on from an explicit index, so "%1:s %s %s" asks for arguments 1, 2 and 3 and
    // fails with three given, whose last index is 2.
    const std::vector<FormatCase> cases = {
        {"%1:s %s %s", {"a", "b", "c"}, "no argument 3"},
        {"%d", {3.5}, "argument 0 is a floating-point number, but %d needs an integer"},
        {"%d", {"x"}, "argument 0 is a text, but %d needs an integer"},
        {"%x", {1.0}, "needs an integer"},
        {"%u", {"a"}, "needs an integer"},
        {"%f", {"x"}, "argument 0 is a text, but %f needs a number"},
        {"%s", {3}, "argument 0 is an integer, but %s needs a text"},
        {"%s", {3.5}, "needs a text"},
        {"%d %d", {1}, "no argument 1 for %d (1 given)"},
        {"%3:d", {1}, "no argument 3"},
        {"%*s", {"a"}, "'*' needs an integer"},
        {"%5", {1}, "incomplete specifier \"%5\""},
        {"abc%", {}, "a lone '%' at the end"},
        {"%q", {1}, "unknown conversion \"%q\""},
        {"%-1:s", {"a"}, "unknown conversion \"%-1:\""},
        {"%.-2d", {3}, "unknown conversion \"%.-\""},
        {"%99999999999d", {1}, "number too large"},
        {"%*d", {100000000, 1}, "too large"},
        {"%p", {1}, "unknown conversion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Coming back from Format means that the pattern was accepted, which is the failure here.
        // An exception of another type is not caught and fails the test as well.
        try {
            Format(QString::fromUtf8(c.pattern), c.args);
            ADD_FAILURE() << "no error";
        } catch (const EFormatError& e) {
            const std::string message = e.what();
            // Besides the reason, the message must quote the entire pattern, so that a bad call
            // can be found from the message alone.
            EXPECT_NE(message.find(std::string("\"") + c.pattern + "\""), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(Format, TakesIntegersForNumberConversions)
{
    // Signed and unsigned integers widen to floating point here; the reverse is refused, as "%d"
    // with 3.5 shows in the table above.
    EXPECT_EQ(Format("%.1f|%e|%n", {3, std::uint64_t(2), 1234567}),
              "3.0|2.0000000000000000E+000|1,234,567.00");
}

TEST(Format, PrintsUnsignedArgumentsWithTheirValue)
{
    // Read as signed, the first value would print as -1 and 4000000000, cut to 32 bits, as
    // -294967296. The argument therefore has to remember that it was unsigned.
    EXPECT_EQ(
        Format("%d %u %x", {std::numeric_limits<std::uint64_t>::max(), 4000000000u, 4000000000u}),
        "18446744073709551615 4000000000 EE6B2800");
}

TEST(Format, UsesTheGivenSeparators)
{
    // The decimal separator reaches all four conversions, the thousand separator only "%n".
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    german.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(Format("%n %.3f %e %g", {1234567.891, 2.5, 1.5, 0.25}, german),
              "1.234.567,89 2,500 1,5000000000000000E+000 0,25");
    // A null QChar switches grouping off; it must not end up as a character between the digits.
    german.ThousandSeparator = QChar();
    EXPECT_EQ(Format("%n", {1234567.891}, german), "1234567,89");
}

TEST(Format, KeepsNonAsciiTextIntact)
{
    // The pattern and the argument both hold characters of several UTF-8 bytes, so a step through
    // 8-bit text would show up here.
    EXPECT_EQ(Format(QString::fromUtf8("%s µSv/h – %d"), {QString::fromUtf8("Dosisleistung ä"), 5}),
              QString::fromUtf8("Dosisleistung ä µSv/h – 5"));
}
