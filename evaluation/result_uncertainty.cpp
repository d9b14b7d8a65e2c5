#include "evaluation/result_uncertainty.h"

namespace {

// Calculation modes whose results carry a percentage: the spectrometer aerosol mode 2, the net
// peak area and NaI modes 3, 5 and 6, and the gamma quantifier 8 together with mode 11, which
// reshapes the quantifier's results.
bool isPercentageMode(std::uint8_t mode)
{
    switch (mode) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 11:
        return true;
    default:
        return false;
    }
}

} // namespace

TDeviationScale DeviationScaleOf(const TComponentInformation& component)
{
    if (component.ComponentType == ctSpectrometer &&
        isPercentageMode(component.ComponentConfiguration[kSpectrometerCalculationModeOffset]))
        return TDeviationScale::Percentage;
    return TDeviationScale::Fraction;
}

double RelativeUncertainty(const TResult& result, TDeviationScale scale)
{
    if (!(result.Deviation > 0))
        return 0;
    return scale == TDeviationScale::Percentage ? result.Deviation / 100 : result.Deviation;
}
