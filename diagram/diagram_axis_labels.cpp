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

} // namespace

std::vector<QString> ValueMarkLabels(const std::vector<double>& marks, double step,
                                     const TFormatSettings& settings)
{
    std::vector<double> values = marks;
    for (double& v : values) {
        if (std::fabs(v) < std::fabs(step) * kZeroFraction)
            v = 0;
    }
    std::vector<QString> texts(values.size());
    for (int digits = kLeastDigits; digits <= kMostDigits; ++digits) {
        std::transform(values.begin(), values.end(), texts.begin(),
                       [&](double v) { return FloatToStrF(v, ffGeneral, digits, 0, settings); });
        if (neighboursDiffer(texts))
            break;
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
