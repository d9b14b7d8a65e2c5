#include "diagram/diagram_axis_labels.h"

#include "core/text/float_text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeastDigits = 3;
constexpr int kMostDigits = 15;
// The limits are rounded in single precision, which leaves a mark meant for zero about a
// millionth of a step away from it; real marks lie at least a tenth of a step from zero.
constexpr double kZeroFraction = 1e-3;

bool neighboursDiffer(const std::vector<QString>& texts)
{
    return std::adjacent_find(texts.begin(), texts.end()) == texts.end();
}

qsizetype longest(const std::vector<QString>& texts)
{
    qsizetype length = 0;
    for (const QString& text : texts)
        length = std::max(length, text.size());
    return length;
}

} // namespace

std::vector<QString> ValueMarkLabels(const std::vector<double>& marks, double step,
                                     const TFormatSettings& settings)
{
    std::vector<double> values = marks;
    for (double& v : values) {
        if (std::fabs(v) < std::fabs(step) * kZeroFraction)
            v = 0;
    }
    const auto format = [&](int digits) {
        std::vector<QString> texts(values.size());
        std::transform(values.begin(), values.end(), texts.begin(),
                       [&](double v) { return FloatToStrF(v, ffGeneral, digits, 0, settings); });
        return texts;
    };
    int digits = kLeastDigits;
    std::vector<QString> texts = format(digits);
    while (!neighboursDiffer(texts) && digits < kMostDigits)
        texts = format(++digits);
    // Large numbers that needed more digits read shorter written out (417010, not 4.1701E5).
    double largest = 0;
    for (const double v : values)
        largest = std::max(largest, std::fabs(v));
    const int whole = largest >= 1 ? static_cast<int>(std::floor(std::log10(largest))) + 1 : 0;
    if (digits > kLeastDigits && whole > digits && whole <= kMostDigits) {
        std::vector<QString> written = format(whole);
        if (longest(written) < longest(texts))
            texts = std::move(written);
    }
    return texts;
}

TAxisTitleRoom AxisTitleRoom(const TAxisColumn& column)
{
    const int whole = column.bottom - column.top;
    if (!column.hasMarks)
        return {std::max(whole, 0), std::max(whole, 0)};
    return {std::max(column.marksTop - column.gap - column.top, 0),
            std::max(column.bottom - column.marksBottom - column.gap, 0)};
}
