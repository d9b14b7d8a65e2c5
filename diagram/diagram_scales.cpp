#include "diagram/diagram_scales.h"

#include "core/model/track_holder.h"
#include "core/text/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// 10^Digits as the scale limits compute it: in single precision.
double singlePowerOfTen(std::int32_t Digits)
{
    return static_cast<double>(std::pow(10.0f, static_cast<float>(Digits)));
}

// 10^Digits in double precision, a negative exponent as the reciprocal of the positive power:
// the step rounds like the run-time library's RoundTo, so 0.55 at Digits -1 gives 6 x 0.1.
double doublePowerOfTen(std::int32_t Digits)
{
    double power = 1;
    for (std::int32_t i = 0; i < std::abs(Digits); ++i)
        power *= 10;
    return Digits < 0 ? 1 / power : power;
}

constexpr int kScaleDigitsLimit = 20;
// Equal limits of a huge value open by this many of its double spacings at least.
constexpr double kEqualLimitsSpacings = 64;
// More marks than any device has pixels for: a bound for degenerate scales.
constexpr std::size_t kMaxMarks = 100000;

TScaleDefinition fallbackScale()
{
    return TScaleDefinition{2, -10, 10, -10, true};
}

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

// The start of the unit after the one holding `ms` (or of the one holding it for `cutDown`).
std::int64_t alignMs(std::int64_t ms, std::int64_t unit, bool cutDown)
{
    std::int64_t units = ms / unit;
    if (ms < 0 && ms % unit != 0)
        --units; // floor
    return (cutDown ? units : units + 1) * unit;
}

// first, first + step, ... while <= last, each added to the one before; ends where adding the
// step no longer changes the value.
std::vector<double> marksFrom(double first, double step, double last)
{
    std::vector<double> marks;
    if (!(step > 0))
        return marks;
    for (double v = first; v <= last && marks.size() < kMaxMarks;) {
        marks.push_back(v);
        const double next = v + step;
        if (next == v)
            break;
        v = next;
    }
    return marks;
}

} // namespace

int ScaleToDpi(int dpi, int n)
{
    return static_cast<int>(Round(static_cast<double>(n) * dpi / 96.0));
}

double RoundUpTo(double value, std::int32_t Digits)
{
    const double power = singlePowerOfTen(Digits);
    return std::isfinite(value) ? std::ceil(value / power) * power : value;
}

double RoundDownTo(double value, std::int32_t Digits)
{
    const double power = singlePowerOfTen(Digits);
    return std::isfinite(value) ? std::floor(value / power) * power : value;
}

TScaleDefinition GetScaleDivision(double min, double max, std::uint8_t SubDivs, bool Align)
{
    if (!std::isfinite(min) || !std::isfinite(max) || SubDivs == 0)
        return fallbackScale();
    if (max == min) {
        // Opened by 1 each way; where 1 is lost in the value's precision (from about 7E13 on)
        // by enough of its own spacing that the steps still move from mark to mark.
        const double spacing = std::nextafter(std::fabs(max), HUGE_VAL) - std::fabs(max);
        const double half = std::max(1.0, kEqualLimitsSpacings * spacing);
        max = max + half;
        min = min - half;
    }
    const double step = std::fabs(max - min) / SubDivs;
    std::int32_t Digits = 0;
    double probe = step;
    if (probe > 1) {
        Digits = -1;
        while (probe > 1 && Digits <= kScaleDigitsLimit) {
            ++Digits;
            probe /= 10;
        }
    } else {
        while (probe < 1 && Digits >= -kScaleDigitsLimit) {
            --Digits;
            probe *= 10;
        }
    }
    if (Digits <= -kScaleDigitsLimit || Digits >= kScaleDigitsLimit)
        return fallbackScale();

    const double power = doublePowerOfTen(Digits);
    TScaleDefinition scale;
    scale.SubDivision = static_cast<double>(Round(step / power)) * power;
    if (Align) {
        scale.LowerLimit = RoundDownTo(min, Digits);
        scale.UpperLimit = RoundUpTo(max, Digits);
        scale.AlignedMark = scale.LowerLimit;
        scale.Aligned = true;
    } else {
        scale.LowerLimit = min;
        scale.UpperLimit = max;
        scale.AlignedMark = RoundUpTo(min, Digits);
        scale.Aligned = false;
    }
    return scale;
}

std::vector<double> ScaleMarks(const TScaleDefinition& scale)
{
    return marksFrom(scale.AlignedMark, scale.SubDivision, scale.UpperLimit);
}

TTimeScaleDefinition GetTimeScale(TDateTime StartTime, TDateTime EndTime,
                                  std::uint8_t NumberOfSubDivs, bool Align)
{
    const double span = EndTime - StartTime;
    if (span == 0)
        EndTime = StartTime + kTrackGapTolerance;

    const std::int64_t seconds = Round(span * kSecondsPerDay);
    const std::int64_t stepSeconds =
        Round(static_cast<double>(seconds) / std::max<int>(NumberOfSubDivs, 1));
    std::int64_t step = 0;
    std::int64_t unitMs = 0;
    constexpr std::int64_t kDay = 86400, kHour = 3600, kMinute = 60;
    if (stepSeconds > kDay) {
        step = Round(static_cast<double>(stepSeconds) / kDay) * kDay;
        unitMs = kMsPerDay;
    } else if (stepSeconds > kHour) {
        step = Round(static_cast<double>(stepSeconds) / kHour) * kHour;
        unitMs = kMsPerHour;
    } else if (stepSeconds > kMinute) {
        step = Round(static_cast<double>(stepSeconds) / kMinute) * kMinute;
        unitMs = kMsPerMinute;
    } else {
        step = stepSeconds == 0 ? 1 : std::llabs(stepSeconds);
        unitMs = kMsPerSecond;
    }

    TTimeScaleDefinition scale;
    scale.SubDivision = static_cast<double>(step) / kSecondsPerDay;
    scale.StartTime = StartTime;
    scale.EndTime = EndTime;
    if (Align) {
        // On whole milliseconds, so that a start stored a hair below a full minute still counts
        // as that minute.
        const std::int64_t startMs = Round(StartTime * kMSecsPerDay);
        const std::int64_t aligned = alignMs(startMs, unitMs, unitMs == kMsPerSecond);
        scale.AlignedTime = static_cast<double>(aligned) / kMSecsPerDay;
        scale.Aligned = true;
    } else {
        scale.AlignedTime = StartTime;
        scale.Aligned = false;
    }
    return scale;
}

std::vector<TDateTime> TimeScaleMarks(const TTimeScaleDefinition& scale)
{
    return marksFrom(scale.AlignedTime, scale.SubDivision, scale.EndTime);
}

std::uint8_t TimeSubDivisions(int plotWidth, int fontHeight)
{
    const std::int64_t n = Round(static_cast<double>(plotWidth) / (4.0 * std::max(fontHeight, 12)));
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(n, 1, 255));
}
