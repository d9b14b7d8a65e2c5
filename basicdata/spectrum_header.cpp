/*
 * Builds the header as a list of texts with positions and draws nothing itself.
 * SpectrumHeaderTexts starts with four texts common to all modes, then appends the auxiliary
 * counts that the calculation mode gives a meaning to. The same clipboard slots hold different
 * quantities in different modes, so each slot must be read inside its own case. The tailing figure
 * comes from TailingPercent, which falls back to the configured percentage when the sums are
 * unusable.
 */
#include "basicdata/spectrum_header.h"

#include "core/text/float_text.h"
#include "core/text/format.h"

#include <cmath>

namespace {

constexpr std::uint32_t kFirstTailingRevision = 10;
constexpr std::uint32_t kFirstCumulativePeriodRevision = 13;
constexpr std::uint8_t kDetectorWithGammaA = 3;
constexpr std::uint8_t kDetectorWithGammaB = 4;
constexpr double kSecondsPerHour = 3600;

QString counts(const QString& caption, std::int64_t value)
{
    return caption + QString::number(value) + QStringLiteral(" cts");
}

} // namespace

double TailingPercent(const std::array<std::int32_t, kClipBoardCount>& clipBoard, double factor,
                      double fallbackPercent)
{
    const double gross = clipBoard[1];
    const double base = clipBoard[2];
    // The base is the divisor below, so zero must be caught here; a gross sum below 1 also carries
    // no information.
    if (gross < 1 || base == 0)
        return fallbackPercent;
    // With gross 120, base 100 and factor 1, t is 0.2 and the result is 100 * 0.2 / 1.2, about
    // 16.7 percent.
    const double t = (gross - base) / base * factor;
    // A t of -1 would divide by zero in the return, and an infinite or undefined factor would
    // spread into the text.
    if (t + 1 == 0 || !std::isfinite(t))
        return fallbackPercent;
    return 100 * t / (t + 1);
}

std::vector<TPlacedText> SpectrumHeaderTexts(const TSpectrum& spectrum,
                                             const TSpectrometerConfiguration& configuration,
                                             std::uint32_t revision,
                                             const TSpectrumGeometry& geometry, int left, int top)
{
    // Positions derive from the measured margin and header column width, so the columns follow the
    // font. The rows are one text height apart.
    const int x = left + 2 * geometry.l;
    const int row0 = top + geometry.l;
    const int row1 = row0 + geometry.f;
    const int column2 = x + 2 * geometry.m;
    const int column3 = left + 3 * geometry.l + 3 * geometry.m;
    const auto& clip = spectrum.ClipBoard;
    const auto& c = configuration.CalibrationConstants;

    std::vector<TPlacedText> texts = {
        {x, row0, Format(QStringLiteral("Sample Time: %d sec."), {spectrum.SampleTime})},
        {x, row1,
         QStringLiteral("Life Time: ") + FloatToStr(spectrum.LifeTime) + QStringLiteral(" sec.")},
        {x + geometry.m, row0, counts(QStringLiteral("Total Hi-E: "), spectrum.TotalCountsAlpha)},
        {x + geometry.m, row1, counts(QStringLiteral("Total Lo-E: "), spectrum.TotalCountsBeta)},
    };
    switch (configuration.CalculationMode) {
    case smRadonProgeny:
    case smUnattached:
    case smRadioactiveAerosols:
        texts.push_back({column2, row0, counts(QStringLiteral("Po212(n-1): "), clip[0])});
        // The other two modes in this group show just the Po212 count; everything below in this
        // case applies to aerosols.
        if (configuration.CalculationMode != smRadioactiveAerosols)
            break;
        if (revision >= kFirstTailingRevision) {
            // The calibration constants supply the factor at index 6 and the fallback percentage
            // at index 8.
            const double p = TailingPercent(clip, c[6], c[8]);
            texts.push_back({column2, row1,
                             QStringLiteral("Tailing: ") + FloatToStrF(p, ffFixed, 15, 1) +
                                 QStringLiteral(" %")});
        }
        if (configuration.DetectorType == kDetectorWithGammaA ||
            configuration.DetectorType == kDetectorWithGammaB) {
            texts.push_back({column3, row0, counts(QStringLiteral("Gamma background: "), clip[3])});
            // Slot 4 is divided by 3600, so 5400 is printed as 1.50 hrs. Earlier revisions get the
            // gamma background without this line.
            if (revision >= kFirstCumulativePeriodRevision)
                texts.push_back({column3, row1,
                                 QStringLiteral("Commulative Period: ") +
                                     FloatToStrF(clip[4] / kSecondsPerHour, ffFixed, 15, 2) +
                                     QStringLiteral(" hrs")});
        }
        break;
    case smThoriumTherapy:
        texts.push_back({column2, row0, counts(QStringLiteral("Ra223(n-1): "), clip[0])});
        texts.push_back({column2, row1, counts(QStringLiteral("Th227(n-1): "), clip[1])});
        texts.push_back({column3, row0, counts(QStringLiteral("Po212(n-1): "), clip[2])});
        break;
    default:
        break;
    }
    return texts;
}

QString SpectrumValueSuffix(std::uint8_t calculationMode, std::int32_t specifier)
{
    // Both conditions are needed, as the same specifier in another mode gets no suffix.
    if (calculationMode == smRadioactiveAerosols && specifier == kSpecUraniumDose)
        return QStringLiteral("(Unat)");
    return QString();
}
