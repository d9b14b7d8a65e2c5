#pragma once
// The texts above the spectrum: times and totals for every mode, and the auxiliary counts the
// instrument adds in some calculation modes. Also the suffix a value line gets from its spectrum.

#include "basicdata/spectrum_layout.h"
#include "core/model/records.h"
#include "evaluation/spectrometer_configuration.h"
#include "evaluation/spectrum.h"

#include <QString>
#include <vector>

struct TPlacedText
{
    int x = 0; // top-left corner of the text's cell
    int y = 0;
    QString text;
};

// The header of a spectrum drawn into a rectangle starting at (left, top).
std::vector<TPlacedText> SpectrumHeaderTexts(const TSpectrum& spectrum,
                                             const TSpectrometerConfiguration& configuration,
                                             std::uint32_t revision,
                                             const TSpectrumGeometry& geometry, int left, int top);

// Percentage of the Po-218 counts that tail into the long-lived region, from the instrument's
// sums; the configured tailing `fallbackPercent` where the sums give none.
double TailingPercent(const std::array<std::int32_t, kClipBoardCount>& clipBoard, double factor,
                      double fallbackPercent);

// "(Unat)" for an aerosol value computed with the uranium dose coefficient, else empty.
QString SpectrumValueSuffix(std::uint8_t calculationMode, std::int32_t specifier);
