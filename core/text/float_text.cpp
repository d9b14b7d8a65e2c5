#include "core/text/float_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Precision cap of the general and exponent formats.
constexpr int kMaxPrecision = 17;
constexpr int kMaxFixedDigits = 18;
// Longest fixed-format text the run-time library writes; a longer one comes out in the exponent
// format with two digits instead.
constexpr qsizetype kMaxFixedLength = 255;
// Significant digits generated before rounding: a double argument and an extended one.
constexpr int kDoubleDigits = 17;
constexpr int kExtendedDigits = 21;

// |value| = 0.d[0]d[1]...d[count-1] x 10^dotPos, i.e. dotPos digits stand before the point.
struct DecimalDigits
{
    std::array<std::uint8_t, 32> d{};
    int count = 0;
    int dotPos = 1;
    bool negative = false;
};

// Cuts the digits to `keep` and rounds; returns 1 when the carry ran out of the first digit
// (the digits are then "1" and the caller moves the point). halfEven is used once, to reduce
// the exact expansion to the generated digits; the visible rounding is half away from zero,
// with the run-time library's allowance for a tail such as 4999...98 that only misses the half
// through the binary representation.
int roundDigits(DecimalDigits& g, int keep, bool halfEven)
{
    const int n = g.count;
    g.count = keep;
    int roundDigit = g.d[static_cast<std::size_t>(keep)];
    if (!halfEven && roundDigit == 4 && keep < n - 3 && g.d[static_cast<std::size_t>(n - 2)] >= 8) {
        bool allNines = true;
        for (int i = n - 3; i > keep; --i)
            allNines = allNines && g.d[static_cast<std::size_t>(i)] == 9;
        if (allNines)
            roundDigit = 9;
    }
    if (roundDigit < 5)
        return 0;
    if (roundDigit == 5 && halfEven &&
        (keep == 0 || g.d[static_cast<std::size_t>(keep - 1)] % 2 == 0)) {
        bool beyondHalf = false;
        for (int i = keep + 1; i < n; ++i)
            beyondHalf = beyondHalf || g.d[static_cast<std::size_t>(i)] != 0;
        if (!beyondHalf)
            return 0;
    }
    while (keep > 0) {
        --keep;
        if (++g.d[static_cast<std::size_t>(keep)] < 10) {
            g.count = keep + 1;
            return 0;
        }
    }
    g.d[0] = 1;
    g.count = 1;
    return 1;
}

// The first `significant` digits of a finite value, correctly rounded. Zero gives no digits.
DecimalDigits generateDigits(double value, int significant)
{
    DecimalDigits g;
    g.negative = std::signbit(value);
    if (value == 0.0)
        return g;

    // 61 digits of the expansion: enough to know the digits kept and whether anything follows.
    // to_chars writes what "%.60e" writes, several times faster than printf's multiprecision.
    char text[96];
    const auto written = std::to_chars(text, text + sizeof text - 1, std::fabs(value),
                                       std::chars_format::scientific, 60);
    *written.ptr = '\0';
    const char* exponent = std::strchr(text, 'e');
    std::array<std::uint8_t, 64> all{};
    int length = 0;
    for (const char* p = text; p != exponent; ++p) {
        if (*p >= '0' && *p <= '9')
            all[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(*p - '0');
    }
    while (length > 1 && all[static_cast<std::size_t>(length - 1)] == 0)
        --length;
    g.dotPos = std::atoi(exponent + 1) + 1;

    const int generated = significant + 1;
    const int take = std::min(length, generated);
    for (int i = 0; i < take; ++i)
        g.d[static_cast<std::size_t>(i)] = all[static_cast<std::size_t>(i)];
    g.count = take;
    if (length > generated) {
        // Only "something non-zero follows" matters for rounding.
        g.d[static_cast<std::size_t>(generated)] = 1;
        g.count = generated + 1;
    }
    if (g.count > significant)
        g.dotPos += roundDigits(g, significant, true);
    return g;
}

QString specialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    return value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
}

// "-ddd.fff" with '.' as the point; `frac` decimals.
QString fixedText(DecimalDigits g, int frac)
{
    const int cut = g.dotPos + frac;
    if (cut < 0)
        g.count = 0;
    else if (cut < g.count)
        g.dotPos += roundDigits(g, cut, false);

    QString text;
    if (g.negative)
        text += QLatin1Char('-');
    int used = 0;
    if (g.dotPos <= 0 || g.count == 0) {
        text += QLatin1Char('0');
    } else {
        used = std::min(g.dotPos, g.count);
        for (int i = 0; i < used; ++i)
            text += QLatin1Char(static_cast<char>('0' + g.d[static_cast<std::size_t>(i)]));
        text += QString(g.dotPos - used, QLatin1Char('0'));
    }
    if (frac > 0) {
        text += QLatin1Char('.');
        const int leadingZeros = g.dotPos < 0 ? std::min(-g.dotPos, frac) : 0;
        text += QString(leadingZeros, QLatin1Char('0'));
        for (int i = used; i < g.count; ++i)
            text += QLatin1Char(static_cast<char>('0' + g.d[static_cast<std::size_t>(i)]));
        text += QString(frac - leadingZeros - (g.count - used), QLatin1Char('0'));
    }
    return text;
}

struct ScientificParts
{
    QString mantissa; // "-d.ddd", exactly the requested digits
    int exponent = 0;
};

ScientificParts scientific(DecimalDigits g, int significant)
{
    if (g.count > significant)
        g.dotPos += roundDigits(g, significant, false);
    ScientificParts parts;
    if (g.negative)
        parts.mantissa += QLatin1Char('-');
    parts.mantissa += QLatin1Char(static_cast<char>('0' + (g.count > 0 ? g.d[0] : 0)));
    parts.mantissa += QLatin1Char('.');
    for (int i = 1; i < significant; ++i)
        parts.mantissa += QLatin1Char(
            static_cast<char>('0' + (i < g.count ? g.d[static_cast<std::size_t>(i)] : 0)));
    parts.exponent = g.count > 0 ? g.dotPos - 1 : 0;
    return parts;
}

QString exponentText(int exponent, int minDigits, bool plusSign)
{
    QString text = QLatin1String(exponent < 0 ? "E-" : (plusSign ? "E+" : "E"));
    const QString number = QString::number(std::abs(exponent));
    return text + QString(std::max(0, minDigits - int(number.size())), QLatin1Char('0')) + number;
}

// Built in a character buffer: exports write millions of these, and a QString grown piece by
// piece costs an allocation per piece.
QString generalText(DecimalDigits g, int precision)
{
    if (g.count > precision)
        g.dotPos += roundDigits(g, precision, false);
    const int e = g.count > 0 ? g.dotPos - 1 : 0;
    std::array<char, 2 * kMaxPrecision + 16> out{};
    std::size_t n = 0;
    const auto digit = [&g](int i) {
        return static_cast<char>('0' + (i < g.count ? g.d[static_cast<std::size_t>(i)] : 0));
    };
    // Drops trailing zeros after the point, then a point left alone.
    const auto trimFrom = [&out, &n](std::size_t point) {
        while (n > point + 1 && out[n - 1] == '0')
            --n;
        if (n == point + 1)
            --n;
    };
    if (g.negative)
        out[n++] = '-';
    const std::size_t first = n;
    if (e < precision && e > -6) {
        std::size_t point = 0;
        if (e >= 0) {
            for (int i = 0; i <= e; ++i)
                out[n++] = digit(i);
            point = n;
            out[n++] = '.';
            for (int i = e + 1; i < precision; ++i)
                out[n++] = digit(i);
        } else {
            out[n++] = '0';
            point = n;
            out[n++] = '.';
            for (int i = 0; i < -e - 1; ++i)
                out[n++] = '0';
            for (int i = 0; i < precision; ++i)
                out[n++] = digit(i);
        }
        trimFrom(point);
        if (n == first + 1 && out[first] == '0')
            return QStringLiteral("0");
        return QString::fromLatin1(out.data(), static_cast<qsizetype>(n));
    }
    out[n++] = digit(0);
    const std::size_t point = n;
    out[n++] = '.';
    for (int i = 1; i < precision; ++i)
        out[n++] = digit(i);
    trimFrom(point);
    out[n++] = 'E';
    const auto exponent = std::to_chars(out.data() + n, out.data() + out.size(), e);
    n = static_cast<std::size_t>(exponent.ptr - out.data());
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(n));
}

// `point` is the index of the decimal separator (the length when there is none).
QString groupThousands(QString text, qsizetype point, QChar separator)
{
    if (separator.isNull())
        return text;
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = point - 3; at > start; at -= 3)
        text.insert(at, separator);
    return text;
}

// The run-time library drops the sign of a result that shows no non-zero digit ("-0.00").
QString withoutNegativeZero(const QString& text, const TFormatSettings& settings)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('0') && c != settings.DecimalSeparator && c != QLatin1Char('E') &&
            c != QLatin1Char('+') && c != settings.ThousandSeparator)
            return text;
    }
    return text.mid(1);
}

QString floatText(double value, TFloatFormat format, int precision, int digits,
                  const TFormatSettings& settings, int generated)
{
    if (!std::isfinite(value))
        return specialText(value);

    const DecimalDigits g = generateDigits(value, generated);
    QString text;
    switch (format) {
    case ffGeneral:
        if (precision == -1 || precision > kMaxPrecision)
            precision = kMaxPrecision;
        text = generalText(g, std::max(precision, 2));
        break;
    case ffExponent: {
        if (precision == -1 || precision > kMaxPrecision)
            precision = kMaxPrecision;
        const ScientificParts parts = scientific(g, std::max(precision, 2));
        const int exponentDigits = std::min(digits, 4);
        text = parts.mantissa;
        if (parts.exponent != 0 || exponentDigits > 0)
            text += exponentText(parts.exponent, exponentDigits, true);
        break;
    }
    case ffFixed:
        text = fixedText(g, digits < 0 ? 2 : std::min(digits, kMaxFixedDigits));
        break;
    case ffNumber:
        text = fixedText(g, digits < 0 ? 2 : std::min(digits, kMaxPrecision));
        break;
    }
    if ((format == ffFixed || format == ffNumber) && text.size() > kMaxFixedLength) {
        const ScientificParts parts = scientific(g, 2);
        text = parts.mantissa + exponentText(parts.exponent, 3, true);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = settings.DecimalSeparator;
    if (format == ffNumber)
        text = groupThousands(text, point >= 0 ? point : text.size(), settings.ThousandSeparator);
    return withoutNegativeZero(text, settings);
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings)
{
    return floatText(value, format, precision, digits, settings, kDoubleDigits);
}

QString FloatToStrFExtended(double value, TFloatFormat format, int precision, int digits,
                            const TFormatSettings& settings)
{
    return floatText(value, format, precision, digits, settings, kExtendedDigits);
}

QString FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}
