/*
 * Turns one stored value and its track into display strings, and the view state into slider ranges
 * and a zoom. BasicDataTexts picks the texts by the result's specifier, while PrintedValueLine
 * builds its line separately and does not round the mean first. ResizedScaleBar and ZoomOfScaleBar
 * belong together: the first sets the range and position, the second reads the painter's zoom back
 * from them. Nothing is kept between calls, so the caller holds the bar state and passes it in
 * again.
 */
#include "basicdata/basic_data_view.h"

#include "basicdata/spectrum_source.h"
#include "core/i18n/translate.h"
#include "core/text/datetime_text.h"
#include "core/text/float_text.h"
#include "core/text/rounding.h"
#include "evaluation/result_uncertainty.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLogBaseMinimum = 2;
constexpr std::int32_t kLogBaseMaximum = 20;
constexpr double kPrintSideMargin = 0.1;
constexpr double kPrintTopMargin = 0.15;

// Halves of a hundredth go to the even neighbour; a value too large to scale stays as it is.
double roundedToHundredths(double value)
{
    std::int64_t hundredths = 0;
    // With 0.125 the scaled value is 12.5, which rounds to 12 and gives 0.12.
    return TryRound(value * 100, hundredths) ? static_cast<double>(hundredths) / 100 : value;
}

QString valueText(double value, const QString& unit)
{
    return FloatToStrF(roundedToHundredths(value), ffGeneral, 8, 3) + QLatin1Char(' ') + unit;
}

int roundToInt(double value)
{
    return static_cast<int>(Round(value));
}

// Decides whether the window offers calibration; a spectrometer in another mode still gets the
// print controls.
bool isCalibratedGammaMode(std::uint8_t mode)
{
    return mode == smNetPeakArea || mode == smNaIIdea || mode == smNaITrapez ||
           mode == smGammaQuantifier;
}

} // namespace

TBasicDataTexts BasicDataTexts(const TTrack& track, const TTrackValue& value,
                               const TComponentInformation& component,
                               const TFormatSettings& regional)
{
    TBasicDataTexts texts;
    texts.Caption = track.TrackOrigin;
    texts.Value = track.TrackValue;
    texts.Time = FormatDateTime(regional.ShortDateFormat, value.TimeStamp, regional) +
                 QLatin1Char(' ') +
                 FormatDateTime(regional.LongTimeFormat, value.TimeStamp, regional);

    const TResult& result = value.Result;
    const QString mean = valueText(result.MeanValue, track.TrackUnit);
    const QString none = QStringLiteral("-");
    texts.Average = mean;
    texts.Error = none;
    texts.Minimum = valueText(result.Minimum, track.TrackUnit);
    texts.Maximum = valueText(result.Maximum, track.TrackUnit);
    // The error starts as "-" and the extremes as numbers, so each case changes just what differs.
    // A specifier without a case keeps the mean, both extremes and no error.
    switch (result.Specifier) {
    case kSpecWithUncertainty:
    case kSpecUraniumDose: {
        // RelativeUncertainty is scaled by 100 here, so a ratio of 0.125 is shown as 12.5 %.
        const double percent = 100 * RelativeUncertainty(result, DeviationScaleOf(component));
        texts.Error =
            FloatToStrF(roundedToHundredths(percent), ffGeneral, 3, 0) + QStringLiteral(" %");
        break;
    }
    case kSpecBelowLimit:
    case kSpecAboveLimit:
        // The mean stands for the limit itself here, so it gets a sign in front and the extremes
        // are replaced by "-".
        texts.Average =
            (result.Specifier == kSpecBelowLimit ? QStringLiteral("< ") : QStringLiteral("> ")) +
            mean;
        texts.Minimum = none;
        texts.Maximum = none;
        break;
    default:
        break;
    }

    const TGlobalPosition& gps = value.GlobalPosition;
    // With any other status the three position texts stay empty and the flag tells the window to
    // hide their labels.
    texts.PositionVisible = gps.GPS_Status == 1;
    if (texts.PositionVisible) {
        const QString context = QStringLiteral("BasicDataView");
        const QString degrees = QStringLiteral("°");
        texts.Position = translate(context, QStringLiteral("Latitude")) + QStringLiteral(": ") +
                         FloatToStrF(gps.Lattitude, ffFixed, 9, 6) + degrees +
                         QStringLiteral(" / ") + translate(context, QStringLiteral("Longitude")) +
                         QStringLiteral(": ") + FloatToStrF(gps.Longitude, ffFixed, 9, 6) + degrees;
        texts.Altitude = FloatToStrF(gps.Altitude, ffFixed, 5, 0) + gps.Unit_Indicator;
        texts.Deviation = QStringLiteral("(") + translate(context, QStringLiteral("Dev.")) +
                          QLatin1Char(' ') + FloatToStrF(gps.Deviation, ffFixed, 3, 1) +
                          gps.Unit_Indicator + QStringLiteral(")");
    }
    return texts;
}

bool HasSpectrumToShow(const TComponentInformation& component, const TTrackValue& value)
{
    // An empty data block counts as no spectrum, although SpectrumControls, which does not look at
    // the data, still offers its controls for such a value.
    return component.ComponentType == ctSpectrometer && value.BasicData.Size() != 0;
}

TSpectrumControls SpectrumControls(const TTOVR_ModuleID& module,
                                   const TComponentInformation& component)
{
    // The component type is tested first, so that the configuration of another kind of component
    // is never decoded as a spectrometer's.
    if (component.ComponentType != ctSpectrometer)
        return {};
    const TSpectrometerConfiguration configuration = DecodedConfiguration(module, component);
    return {true, isCalibratedGammaMode(configuration.CalculationMode)};
}

TScaleBarState ResizedScaleBar(bool logView, std::int32_t maximum, const TScaleBarState& bar)
{
    // In log view the position is the logarithm's base, so it is forced into 2..20: a position of
    // 0 becomes 2, and 35 becomes 20.
    if (logView)
        return {kLogBaseMinimum, kLogBaseMaximum,
                std::clamp(bar.Position, kLogBaseMinimum, kLogBaseMaximum)};
    // An unchanged largest count keeps the user's position. A new one puts the bar at 1, which
    // ZoomOfScaleBar turns into the largest count, so the whole spectrum fits the height.
    if (maximum == bar.Maximum)
        return bar;
    // A range never ends below its start: no counts leave the bar at 1..1.
    return {1, std::max(maximum, 1), 1};
}

std::int32_t ZoomOfScaleBar(bool logView, const TScaleBarState& bar)
{
    // The linear bar runs backwards: in the range 1..500, position 1 gives a zoom of 500 and
    // position 500 gives a zoom of 1.
    return logView ? bar.Position : bar.Maximum + bar.Minimum - bar.Position;
}

TPrintFrame PrintFrame(int pageWidth, int pageHeight)
{
    // A page of 1000 by 2000 gives left 100, top 300, right 900 and bottom 1700.
    return {roundToInt(pageWidth * kPrintSideMargin), roundToInt(pageHeight * kPrintTopMargin),
            roundToInt(pageWidth - pageWidth * kPrintSideMargin),
            roundToInt(pageHeight - pageHeight * kPrintTopMargin)};
}

QString PrintedValueLine(const TTrack& track, const TTrackValue& value,
                         const TFormatSettings& regional)
{
    return track.TrackValue + QLatin1Char(' ') + DateToStr(value.TimeStamp, regional) +
           QStringLiteral(": ") + FloatToStrF(value.Result.MeanValue, ffGeneral, 8, 3) +
           QLatin1Char(' ') + track.TrackUnit;
}
