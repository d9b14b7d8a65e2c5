#pragma once
// The texts of the gamma detector tools: the peak list box, the per-peak result lines with their
// colours, the calibration constants, the dose or count rate and the message for spectra of
// older firmware. Numbers are written with the settings passed (the user's regional format in
// the window).

#include "core/text/format_settings.h"
#include "evaluation/component_result_types.h"
#include "evaluation/spectrometer_configuration.h"
#include "spectrometry/gamma_quantifier_peak.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// BGR colours of the result lines: found peaks red, everything else black.
constexpr std::int32_t kPeakFoundColor = 0x0000FF;
constexpr std::int32_t kPeakOtherColor = 0x000000;

struct TPeakResultLine
{
    QString Text;
    std::int32_t Color = kPeakOtherColor;

    bool operator==(const TPeakResultLine&) const = default;
};

// One line per used peak-list entry: name, "; ", energy, "keV".
QStringList PeakListLines(const TTOVRPeakList& peakList);

// One line per evaluated peak, with the peak's result node (the node after the rate node, then
// the next ones in order); a peak without a node has no activity text. `unit` is the selected
// activity unit text; `peakMode` the peak evaluation method.
std::vector<TPeakResultLine> PeakResultLines(const TGammaQuantifierResultList& peaks,
                                             const TComponentResultList& results,
                                             std::uint8_t peakMode, const QString& unit,
                                             const TFormatSettings& settings);

QStringList CalibrationConstantLines(const TSpectrometerConfiguration& configuration,
                                     const TFormatSettings& settings);

struct TRateText
{
    QString Label;
    QString Value; // empty when the evaluation gave no rate
};
// The first result: a dose rate (specifier 5) in "µSv/h", anything else a count rate in "cps".
TRateText RateText(const TComponentResultList& results, const TFormatSettings& settings);

// Shown instead of results for a spectrum evaluated in another calculation mode.
QString OlderFirmwareMessage();
