/*
 * Converts between numbers and the text of the editors' fields in both directions. Showing a
 * number means trying ever more digits until NumberOfText reads the text back as the same value,
 * so the parser that reads a field also proves what is shown in it. Reading first requires digits
 * where a number needs them and then leaves the syntax to NumberOfText.
 */
#include "modules/number_texts.h"

#include "core/text/float_text.h"
#include "core/text/format_settings.h"
#include "modules/edit_validation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Nine significant digits tell every single apart.
constexpr int kSingleDigits = 9;
// Seventeen significant digits tell every double apart.
constexpr int kDoubleDigits = 17;

// In "1e" the mantissa has a digit but the power is empty, so the text counts as partial; "1e5"
// passes. Without an exponent the power is taken as "0", so the mantissa alone decides.
bool isComplete(const QString& text)
{
    const qsizetype exponent = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = exponent < 0 ? text : text.left(exponent);
    const QString power = exponent < 0 ? QStringLiteral("0") : text.mid(exponent + 1);
    const auto hasDigit = [](const QString& part) {
        for (const QChar c : part)
            if (c.isDigit())
                return true;
        return false;
    };
    return hasDigit(mantissa) && hasDigit(power);
}

} // namespace

QString ShortestSingleText(float value)
{
    const TFormatSettings& settings = RegionalFormatSettings();
    // Never fewer digits than the whole part has, so that 1100 stays "1100", not "1.1E3".
    const double magnitude = std::fabs(double(value));
    // For 1100 the logarithm is about 3.04, so the search starts at 4 digits. Values below 1 and
    // non-finite ones start at 1.
    const int wholeDigits =
        std::isfinite(magnitude) && magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    QString text;
    for (int digits = std::min(wholeDigits, kSingleDigits); digits <= kSingleDigits; ++digits) {
        text = FloatToStrF(double(value), ffGeneral, digits, 0, settings);
        double read = 0;
        if (NumberOfText(TNumberKind::Real, text, read) && float(read) == value)
            return text;
    }
    // Reached when no attempt read back equal, as with NaN, which never equals itself; the
    // nine-digit text is then the result.
    return text;
}

bool ReadRealText(const QString& text, double& value)
{
    return isComplete(text) && NumberOfText(TNumberKind::Real, text, value);
}

bool ReadIntegerText(const QString& text, double& value)
{
    return isComplete(text) && NumberOfText(TNumberKind::Integer, text, value);
}

bool ReadSingleText(const QString& text, float& value)
{
    // The limit is tested on the double, because converting a number beyond the single's range is
    // undefined. On failure value keeps what it had.
    double wide = 0;
    if (!ReadRealText(text, wide) || std::fabs(wide) > double(std::numeric_limits<float>::max()))
        return false;
    value = float(wide);
    return true;
}

QString ShortestRealText(double value)
{
    // The single nearest 0.1, widened to a double, would need a text like 0.10000000149011612;
    // searched as a single it shows as 0.1.
    if (double(float(value)) == value)
        return ShortestSingleText(float(value));
    const TFormatSettings& settings = RegionalFormatSettings();
    QString text;
    for (int digits = kSingleDigits; digits <= kDoubleDigits; ++digits) {
        text = FloatToStrF(value, ffGeneral, digits, 0, settings);
        double read = 0;
        if (NumberOfText(TNumberKind::Real, text, read) && read == value)
            return text;
    }
    return text;
}
