#pragma once
// The three pictures of the energy calibration tool, each one routine over a painter and a
// rectangle, used by the window and by tests alike:
//   the spectrum with the marked region (silver band) and a line per calibration point (the
//   selected one red), in linear or logarithmic scale;
//   the marked region, gross counts grey and net counts blue, with the peak's median and the
//   Gaussian of its width;
//   the calibration points (energy as circles, FWHM in percent as squares) with the fitted
//   energy and FWHM curves over the spectrum's channels.

#include "spectrometry/calibration_tool.h"

class QPainter;
class QRect;

void DrawCalibrationSpectrum(QPainter& painter, const QRect& rect, const TCalibrationTool& tool,
                             bool logView);
void DrawPeakView(QPainter& painter, const QRect& rect, const TCalibrationTool& tool);
void DrawRegression(QPainter& painter, const QRect& rect, const TCalibrationTool& tool);
