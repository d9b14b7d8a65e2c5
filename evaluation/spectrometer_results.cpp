/*
 * Turns a value and its uncertainty into a result with bounds: 10 with 2 gives deviation 0.2 and 8
 * to 12.
 */
#include "evaluation/spectrometer_results.h"

int AppendResult(TComponentResultList& results, double value, double uncertainty,
                 std::int32_t specifier)
{
    TResult r;
    r.MeanValue = value;
    if (uncertainty == -1) {
        r.Specifier = kSpecBelowLimit;
        r.Deviation = 0;
        r.Maximum = value;
        r.Minimum = 0;
    } else {
        r.Specifier = specifier == kSpecPlain ? kSpecWithUncertainty : specifier;
        r.Deviation = value == 0 ? 1.0 : uncertainty / value;
        r.Maximum = value + uncertainty;
        r.Minimum = value - uncertainty;
        // The lower bound stops at zero: 3 with 5 gives 0 to 8.
        if (r.Minimum < 0)
            r.Minimum = 0;
    }
    results.push_back(TComponentResultValue{r, TBasicData{}});
    return int(results.size());
}
