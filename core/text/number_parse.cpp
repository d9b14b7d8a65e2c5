/*
 * Converts text to integers and floating-point numbers under a strict grammar: whatever is left
 * over after the number makes the conversion fail. The integer functions share one parser that
 * takes the permitted range as arguments, and the float functions rest on a parser that rewrites
 * the text with a decimal point and passes it to std::from_chars. Around each parser stand three
 * forms: Try returns false and leaves the output untouched, the plain one throws EConvertError,
 * and Def returns the caller's default.
 */
#include "core/text/number_parse.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // 99 is above any base in use, so a character that is no digit fails the final test. "f" is
    // 15: a digit in base 16, refused in base 10.
    int d = 99;
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    return d < base ? d : -1;
}

bool parseInteger(const QString& text, std::int64_t minValue, std::int64_t maxValue,
                  std::int64_t& value)
{
    // Blanks are skipped only in front; one after the digits is refused as a non-digit.
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The sign comes before the base prefix, so "-$10" is -16.
    int base = 10;
    if (i < text.size() && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Catches empty text and a sign or prefix with no digits behind it, such as "-" or "0x".
    if (i >= text.size())
        return false;
    // Accumulate the magnitude as unsigned so that the most negative value fits.
    const std::uint64_t limit =
        negative ? std::uint64_t(-(minValue + 1)) + 1 : std::uint64_t(maxValue);
    // For the int range the negative limit is 2147483648, one more than the positive one. Adding 1
    // to minValue before negating keeps the 64-bit minimum from overflowing.
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text.at(i), base);
        if (d < 0)
            return false;
        // Tests before multiplying, so the magnitude cannot wrap. With limit 2147483647 and
        // 214748364 read so far, a 7 passes because (limit - 7) / 10 is 214748364, but an 8 gives
        // 214748363 and is refused.
        if (magnitude > (limit - std::uint64_t(d)) / std::uint64_t(base))
            return false;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(d);
    }
    // Negating while still unsigned avoids signed overflow for the magnitude 2^63.
    value = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
    return true;
}

[[noreturn]] void invalid(const QString& text, const char* what)
{
    throw EConvertError("\"" + text.toStdString() + "\" is an invalid " + what);
}

} // namespace

bool TryStrToInt64(const QString& text, std::int64_t& value)
{
    return parseInteger(text, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), value);
}

bool TryStrToInt(const QString& text, int& value)
{
    // Parsed in 64 bits against the limits of int, so the cast below cannot lose anything.
    std::int64_t wide = 0;
    if (!parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), wide))
        return false;
    value = static_cast<int>(wide);
    return true;
}

int StrToInt(const QString& text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        invalid(text, "integer");
    return value;
}

std::int64_t StrToInt64(const QString& text)
{
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        invalid(text, "integer");
    return value;
}

int StrToIntDef(const QString& text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    // Unlike the integer parser, this one accepts blanks on both sides.
    while (end > begin && isBlank(text.at(end - 1)))
        --end;

    // Rebuild the number in the neutral notation, checking the grammar on the way.
    std::string neutral;
    qsizetype i = begin;
    // A plus sign is consumed but not copied, because std::from_chars does not accept one.
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            neutral += '-';
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." and "-" are
    // refused below.
    int mantissaDigits = 0;
    // Leading zeros do not count: "007.5" has one such digit and "0.5" none. The count serves only
    // to judge a range error further down.
    int integerDigits = 0; // significant digits before the point
    bool seenPoint = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            ++mantissaDigits;
            if (!seenPoint && (integerDigits > 0 || c != QLatin1Char('0')))
                ++integerDigits;
            neutral += char(c.unicode());
        } else if (c == settings.DecimalSeparator && !seenPoint) {
            seenPoint = true;
            neutral += '.';
        } else {
            // Ends the mantissa at a second separator, a grouping character or an exponent letter.
            // Only the last can be consumed after this; the others fail the test for leftover
            // text.
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    // A second copy of the exponent, needed because std::from_chars reports a range error without
    // telling which way the number went.
    long exponent = 0;
    if (i < end && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        neutral += 'e';
        ++i;
        if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            neutral += char(text.at(i).unicode());
            ++i;
        }
        const qsizetype exponentStart = i;
        for (; i < end && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            neutral += char(text.at(i).unicode());
            // Stops growing once it reaches 100000, so a long row of digits cannot overflow it;
            // neutral still receives all of them.
            if (exponent < 100000)
                exponent = exponent * 10 + (text.at(i).unicode() - '0');
        }
        if (i == exponentStart)
            return false;
        // A minus sign of the mantissa stands ahead of the digits, so "e-" can only come from the
        // exponent.
        if (neutral.find("e-") != std::string::npos)
            exponent = -exponent;
    }
    if (i != end)
        return false;

    double parsed = 0;
    // The sign is skipped here and put back at the end, which also keeps "-0" a negative zero.
    const char* first = neutral.data();
    if (*first == '-')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, neutral.data() + neutral.size(), parsed);
    // "1e400" gives 1 + 400, above 0, and fails; "1e-400" gives 1 - 400 and is stored as zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is an error.
        if (integerDigits + exponent > 0)
            return false;
        parsed = 0;
    } else if (ec != std::errc() || ptr != neutral.data() + neutral.size()) {
        return false;
    }
    value = neutral.front() == '-' ? -parsed : parsed;
    return true;
}

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    double value = 0;
    if (!TryStrToFloat(text, value, settings))
        invalid(text, "float");
    return value;
}

double StrToFloatDef(const QString& text, double defaultValue, const TFormatSettings& settings)
{
    // Out-of-range text also ends in the default, just like text that is no number.
    double value = 0;
    return TryStrToFloat(text, value, settings) ? value : defaultValue;
}
