#pragma once
// What the region view of the gamma detector tools draws for one evaluated peak, in pixels of a
// box W x H (origin top left): a silver bar per resampled value, the smoothed values as red
// stems, the second derivative as blue stems around its zero line, and the peak centre and its
// +-1.25 sigma edges in green. A box that cannot show the values (no spread in them, fewer
// pixels than values) shows "No valid ROI" instead.

#include "spectrometry/gamma_quantifier_peak.h"

#include <QLine>
#include <QRect>
#include <vector>

struct TPeakRoiPlan
{
    bool Valid = false; // false: draw the crossed box with "No valid ROI"
    std::vector<QRect> Bars;
    std::vector<QLine> Smoothed;   // red, width 2
    bool HasDerivative = false;    // false when the derivative is flat: nothing blue
    QLine ZeroLine;                // blue, width 1
    std::vector<QLine> Derivative; // blue, width 2
    QLine Centre;                  // green, width 2
    QLine LowerEdge;               // green, width 1
    QLine UpperEdge;
};

TPeakRoiPlan PlanPeakRoi(const TGammaQuantifierPeak& peak, int width, int height);
