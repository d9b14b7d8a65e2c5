/*
 * Builds the display texts of the gamma tool from the configuration, the peak details and the
 * result chain, changing none of them. The result chain is read by position: its first element is
 * the overall rate shown by RateText, and the element after it belongs to the first peak, and so
 * on. PeakResultLines joins each peak with its element and picks text and colour by the peak's
 * status. Number formats mostly follow the caller's settings.
 */
#include "instrument/gamma_tool_texts.h"

#include "core/i18n/translate.h"
#include "core/text/float_text.h"
#include "evaluation/gamma_quantifier.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

const QString kContext = QStringLiteral("SPEC_GammaCalibration");

QString Fixed(double value, int precision, int digits, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffFixed, precision, digits, settings);
}

QString General(float value, const TFormatSettings& settings)
{
    return FloatToStrF(double(value), ffGeneral, 6, 0, settings);
}

QString ActivityText(const TGammaQuantifierPeak& peak, const TComponentResultValue* node,
                     const QString& unit, const TFormatSettings& settings)
{
    // Without a plain result there is no activity to show, and the empty text lets the caller
    // still append it to its line.
    if (node == nullptr || node->Result.Specifier != kSpecPlain)
        return {};
    // For a peak that was not found, the result's Maximum is shown as an upper bound. With 1.5 and
    // the unit "Bq" the text is "Activity: <1.50Bq"; the unit is appended without a blank, so any
    // gap must come with the unit.
    if (peak.Status != gpsFound)
        return QStringLiteral("Activity: <") + Fixed(node->Result.Maximum, 4, 2, settings) + unit;
    return QStringLiteral("Activity: ") + Fixed(node->Result.MeanValue, 4, 2, settings) + unit;
}

// A peak whose expected width is unknown has no width ratio.
double WidthRatio(const TGammaQuantifierPeak& peak)
{
    // NaN stands for the missing ratio and avoids dividing by zero. A Sigma of 3 against an
    // expected 2 gives 1.5, a peak half as wide again as expected.
    return peak.ExpectedSigma != 0 ? peak.Sigma / peak.ExpectedSigma
                                   : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

QStringList PeakListLines(const TTOVRPeakList& peakList)
{
    QStringList lines;
    for (int i = 0; i < peakList.usedCount(); ++i) {
        const TPeakListEntry& peak = peakList.Peak[std::size_t(i)];
        // QString::number uses the C locale, so a fractional energy has a decimal point whatever
        // separator the format settings name.
        lines << peak.Name + QStringLiteral("; ") + QString::number(peak.Energy) +
                     QStringLiteral("keV");
    }
    return lines;
}

std::vector<TPeakResultLine> PeakResultLines(const TGammaQuantifierResultList& peaks,
                                             const TComponentResultList& results,
                                             std::uint8_t peakMode, const QString& unit,
                                             const TFormatSettings& settings)
{
    // Indexed by peak.Status, so the order of the texts must follow the status values. A new
    // status needs its text here, or its peak gets no line.
    static const char* const kStatusTexts[] = {nullptr,
                                               "ROI outside spectrum! ",
                                               "No maximum found! ",
                                               "No inflection point found! ",
                                               "Sigma mismatch! ",
                                               "Not significant! "};
    std::vector<TPeakResultLine> lines;
    // Size is clamped so that a negative or too large count cannot index outside the peak array.
    const int count = std::clamp(peaks.Size, 0, kQuantifierMaxPeaks);
    for (int i = 0; i < count; ++i) {
        const TGammaQuantifierPeak& peak = peaks.Peak[std::size_t(i)];
        // Element 0 of the chain is the rate, so peak 0 takes results[1]. When the chain is too
        // short the node is null, and a found peak then shows its area without an activity.
        const std::size_t nodeIndex = std::size_t(i) + 1;
        const TComponentResultValue* node =
            nodeIndex < results.size() ? &results[nodeIndex] : nullptr;
        const QString activity = ActivityText(peak, node, unit, settings);
        const QString area = QStringLiteral("Area: ") + QString::number(peak.NetArea) +
                             QStringLiteral("cts; ") + activity;
        // The width ratio R is shown only in peak shape mode; in other modes a found peak gets
        // area and activity alone.
        if (peak.Status == gpsFound && peakMode == qpmPeakShape) {
            lines.push_back({QStringLiteral("R: ") + Fixed(WidthRatio(peak), 4, 2, settings) +
                                 QStringLiteral("; ") + area,
                             kPeakFoundColor});
        } else if (peak.Status == gpsFound) {
            lines.push_back({area, kPeakFoundColor});
        } else if (peak.Status < std::size(kStatusTexts)) {
            // These lines leave out the area. A status beyond the table adds nothing, so the list
            // can be shorter than the peak count and a line's position need not equal the peak's
            // index.
            lines.push_back(
                {QString::fromLatin1(kStatusTexts[peak.Status]) + activity, kPeakOtherColor});
        }
    }
    return lines;
}

QStringList CalibrationConstantLines(const TSpectrometerConfiguration& configuration,
                                     const TFormatSettings& settings)
{
    const QString stars = QStringLiteral("******************");
    // The constants are shared out by position: 0 to 2 are the width terms and 3 to 6 the
    // efficiency parameters, the same layout TGammaCalibrationTool writes. The energy terms come
    // from fields of their own.
    const TCalibrationConstants& c = configuration.CalibrationConstants;
    return {QStringLiteral("Energy Calibration"),
            stars,
            QStringLiteral("C0 = ") + General(configuration.EnergyOffset, settings),
            QStringLiteral("C1 = ") + General(configuration.EnergyGain, settings),
            QStringLiteral("C2 = ") + General(configuration.ECal2, settings),
            QStringLiteral("C3 = ") + General(configuration.Ecal3, settings),
            QString(),
            translate(kContext, "Peak Width Calibration"),
            stars,
            QStringLiteral("W0 = ") + General(c[0], settings),
            QStringLiteral("W1 = ") + General(c[1], settings),
            QStringLiteral("W2 = ") + General(c[2], settings),
            QString(),
            translate(kContext, "Efficiency Calibration"),
            stars,
            QStringLiteral("A0 = ") + General(c[3], settings),
            QStringLiteral("B0 = ") + General(c[4], settings),
            QStringLiteral("E cut = ") + General(c[5], settings),
            QStringLiteral("m = ") + General(c[6], settings)};
}

TRateText RateText(const TComponentResultList& results, const TFormatSettings& settings)
{
    // The chain is empty after Load until Quantify has run; the label then stands with an empty
    // value, and front() is not called on an empty list.
    if (results.empty())
        return {translate(kContext, "Dose rate"), QString()};
    const TResult& rate = results.front().Result;
    // Any specifier other than kSpecDoseRate is labelled as a count rate in cps. A dose rate of
    // 0.25 reads "0.250" followed directly by the unit.
    const bool dose = rate.Specifier == kSpecDoseRate;
    const QString label =
        dose ? translate(kContext, "Dose rate") : translate(kContext, "Count rate");
    const QString unit = dose ? translate(kContext, "µSv/h") : QStringLiteral("cps");
    return {label, Fixed(rate.MeanValue, 12, 3, settings) + unit};
}

QString OlderFirmwareMessage()
{
    return QStringLiteral("Data had been generated with an older firmware version!\n\n"
                          "To apply the \"Tools for Gamma Detectors\" to this spectrum do "
                          "following:\n"
                          "- Create a new peaklist\n"
                          "- Perform energy and peak width calibration\n"
                          "- Perform efficiency calteibration");
}
