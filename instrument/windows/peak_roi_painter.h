#pragma once
// Paints the region of one evaluated peak (TPeakRoiPlan) into a rectangle of any painter: the
// tools window, tests and images alike. Without a peak only the white, framed box is painted.

#include "spectrometry/gamma_quantifier_peak.h"

class QPainter;
class QRect;

void DrawPeakRoi(QPainter& painter, const QRect& rect, const TGammaQuantifierPeak* peak);
