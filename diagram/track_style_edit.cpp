/*
 * Converts between a stored track style and what a dialog can list, show and edit. The functions
 * keep no state: each works from its arguments, and the entry functions answer out-of-range values
 * with a fallback entry. ScaleLimitText checks its own output through ScaleLimitValue, so writing
 * and reading a limit follow one parser. AcceptTrackStyle comes last in the path and settles the
 * edited copy against the track it belongs to.
 */
#include "diagram/track_style_edit.h"

#include "core/i18n/translate.h"
#include "core/text/float_text.h"
#include "core/text/format.h"
#include "core/text/number_parse.h"

#include <cmath>
#include <utility>

namespace {

const QString kContext = QStringLiteral("TTrackStyleDialog");

constexpr std::int32_t kLargestListedSmoothRange = 5;

// The edits show what the program's fixed format writes: precision 5, five decimals.
constexpr int kLimitPrecision = 5;
constexpr int kLimitDecimals = 5;
// Enough significant digits for every double to read back as itself.
constexpr int kRoundTripDigits = 17;

bool readsBackAs(const QString& text, double limit)
{
    const std::optional<double> value = ScaleLimitValue(text);
    return value && *value == limit;
}

} // namespace

std::vector<TNamedColor> StandardColors()
{
    // The lowest byte is red, so 0x0000FF is Red and 0xFF0000 is Blue. Names are translated on
    // each call and follow the language set at that moment.
    return {
        {0x000000, translate(kContext, "Black")},  {0x000080, translate(kContext, "Maroon")},
        {0x008000, translate(kContext, "Green")},  {0x008080, translate(kContext, "Olive")},
        {0x800000, translate(kContext, "Navy")},   {0x800080, translate(kContext, "Purple")},
        {0x808000, translate(kContext, "Teal")},   {0x808080, translate(kContext, "Gray")},
        {0xC0C0C0, translate(kContext, "Silver")}, {0x0000FF, translate(kContext, "Red")},
        {0x00FF00, translate(kContext, "Lime")},   {0x00FFFF, translate(kContext, "Yellow")},
        {0xFF0000, translate(kContext, "Blue")},   {0xFF00FF, translate(kContext, "Fuchsia")},
        {0xFFFF00, translate(kContext, "Aqua")},   {0xFFFFFF, translate(kContext, "White")},
    };
}

QString CustomColorName(std::int32_t bgr)
{
    const auto value = static_cast<std::uint32_t>(bgr);
    // Swaps the outer bytes and keeps green: 0x123456 becomes 0x563412, shown as "#563412".
    const std::uint32_t rgb = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

int LineWidthEntry(std::uint8_t LineWidth)
{
    // Width 3 gives entry 2, while 0 and 6 both give entry 0.
    return LineWidth >= 1 && LineWidth <= kLineWidthEntries ? LineWidth - 1 : 0;
}

int LineStyleEntry(std::uint8_t LineStyle)
{
    return LineStyle < kLineStyleEntries ? LineStyle : 0;
}

std::vector<std::int32_t> SmoothingRanges(std::int32_t stored)
{
    std::vector<std::int32_t> ranges;
    for (std::int32_t k = 0; k <= kLargestListedSmoothRange; ++k)
        ranges.push_back(k);
    if (stored > kLargestListedSmoothRange)
        ranges.push_back(stored);
    return ranges;
}

QString SmoothingText(std::int32_t range)
{
    if (range <= 0)
        return translate(kContext, "No Smoothing");
    // 64 bits: a range read from a foreign defaults file may be as large as it likes.
    const std::int64_t values = 2 * static_cast<std::int64_t>(range) + 1;
    return Format(translate(kContext, "Smoothing over %0:d values"), {values});
}

QString ScaleLimitText(double limit)
{
    const QString fixed = FloatToStrF(limit, ffFixed, kLimitPrecision, kLimitDecimals);
    // A NaN or an infinity never passes the read-back test, so it leaves here instead of trying
    // every precision below.
    if (readsBackAs(fixed, limit) || !std::isfinite(limit))
        return fixed;
    // For 0.1234567 the fixed text 0.12346 reads back as another number, so the digits grow until
    // seven of them give the limit exactly.
    for (int precision = 1; precision < kRoundTripDigits; ++precision) {
        QString general = FloatToStrF(limit, ffGeneral, precision, 0);
        if (readsBackAs(general, limit))
            return general;
    }
    return FloatToStrF(limit, ffGeneral, kRoundTripDigits, 0);
}

std::optional<double> ScaleLimitValue(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

TTrackStyle AcceptTrackStyle(TTrackStyle edited, const TTrack& track, std::int32_t SmoothRange,
                             bool CalculateIntegral)
{
    // The order matters: swapping first means that raising the maximum can only separate equal
    // limits. Limits 5 and 2 become 2 and 5, and 3 and 3 become 3 and 4. Auto-scaling then
    // replaces both, whatever was typed.
    if (edited.ScaleMinimum > edited.ScaleMaximum)
        std::swap(edited.ScaleMinimum, edited.ScaleMaximum);
    if (edited.ScaleMinimum == edited.ScaleMaximum)
        edited.ScaleMaximum = edited.ScaleMaximum + 1;
    // Equal totals stay equal: the scale widens them when it is drawn.
    if (edited.AutoScale) {
        edited.ScaleMinimum = track.TotalMinimum;
        edited.ScaleMaximum = track.TotalMaximum;
    }
    edited.SmoothRange = SmoothRange;
    edited.CalculateIntegral = CalculateIntegral;
    edited.Visible = track.Visible;
    return edited;
}
