/*
 * Carries a calibration from spectrum to fitted coefficients. A new spectrum or a marker move
 * leads to AnalyseRoi, which cuts out the region, removes its background and leaves the peak's
 * place and width in MEAN and SIGMA. addCalibrationPoint copies these numbers into a point, so
 * later marker moves do not alter points already taken. Adding, removing or clearing points ends
 * in CalculateCalibration, which drops the old results before it tries a new fit. Loading another
 * spectrum does not refit; the fit uses whichever spectrum is current when it runs.
 */
#include "spectrometry/calibration_tool.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/float_text.h"
#include "core/text/format.h"
#include "core/text/rounding.h"

#include <QFile>
#include <algorithm>

namespace {

const QString kContext = QStringLiteral("TCalibrationToolForm");

constexpr double kLumivantZoom = 5;
constexpr double kAdrZoomWidth = 1024;

void Report(const QString& text)
{
    showMessageText(text, MessageIcon::Error);
}

QString CaptionOf(TSpectrumTextFormat format)
{
    switch (format) {
    case stfOwnExport:
        return QStringLiteral("Calibration - TOVR");
    case stfLumivant:
        return QStringLiteral("Calibration - Lumivant");
    case stfAdr:
        return QStringLiteral("Calibration - ORVELLO40xx");
    case stfUnknown:
        break;
    }
    return QString();
}

} // namespace

double ZoomForSize(std::int32_t size, double current)
{
    // Tested in this order; the last test that holds wins.
    const struct
    {
        std::int32_t MaxSize;
        double Zoom;
    } steps[] = {{1024, 1}, {512, 2}, {256, 4}, {128, 8}};
    // The steps must stay in falling order: a size of 200 passes 1024, 512 and 256 and ends at 4,
    // while 2048 passes none and keeps `current`.
    double zoom = current;
    for (const auto& step : steps)
        if (size <= step.MaxSize)
            zoom = step.Zoom;
    return zoom;
}

void TCalibrationTool::setSpectrum(const TCalSpectrum& ThisSpectrum)
{
    // Chosen here and not in takeSpectrum, because a file read picks its zoom by format before it
    // calls the same helper.
    ZOOM = ZoomForSize(ThisSpectrum.Size, ZOOM);
    takeSpectrum(ThisSpectrum);
}

void TCalibrationTool::takeSpectrum(const TCalSpectrum& spectrum)
{
    SPECTRUM = spectrum;
    // A Size of -1 counts as 0, so markers already set fall to 0 and give no region.
    const std::int32_t last = std::max(SPECTRUM.Size, 0);
    const auto inside = [last](std::int32_t marker) {
        // Unset markers stay -1. With 256 channels, markers 100 and 400 become 100 and 256, while
        // 300 and 400 both become 256, an empty region.
        return marker < 0 ? marker : std::min(marker, last);
    };
    MARKER1 = inside(MARKER1);
    MARKER2 = inside(MARKER2);
    AnalyseRoi();
}

bool TCalibrationTool::openSpectrumFile()
{
    FileRequest request;
    request.filter = translate(kContext, "Spectrum text files (*.txt)|*.txt|All files (*)|*");
    const std::optional<QString> path = dialogService().askFileName(request);
    return path && ReadSpectrumTextFile(*path);
}

bool TCalibrationTool::ReadSpectrumTextFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Report(Format(translate(kContext, "The file \"%s\" cannot be opened."), {FileName}));
        return false;
    }
    // Reading goes into a copy, so a failure below leaves SPECTRUM alone. It starts from the
    // current spectrum because a format without a live time keeps the `LifeTime` it finds.
    TCalSpectrum spectrum = SPECTRUM;
    const TSpectrumTextRead read =
        ReadSpectrumText(file.readAll(), RegionalFormatSettings(), spectrum);
    // loaded() is false for an unknown format too, so this case has to be sorted out before the
    // test that reports read.Error.
    if (read.Format == stfUnknown) {
        Report(Format(translate(kContext, "\"%s\" is not a spectrum text file."), {FileName}));
        return false;
    }
    if (!read.loaded()) {
        Report(Format(translate(kContext, "\"%s\" cannot be read: %s"), {FileName, read.Error}));
        return false;
    }
    // Cut channels only cause a warning; the channels that were kept are still taken over below.
    if (read.cut())
        showMessageText(Format(translate(kContext, "\"%s\" holds %d channels; only the first %d "
                                                   "were read."),
                               {FileName, read.ChannelsInFile, kCalSpectrumChannels}),
                        MessageIcon::Warning);
    caption_ = CaptionOf(read.Format);
    switch (read.Format) {
    case stfOwnExport:
        ZOOM = ZoomForSize(spectrum.Size, ZOOM);
        break;
    case stfLumivant:
        // ZoomForSize would give 4 for the 256 channels of this format; 5 spreads them over 1280
        // pixels.
        ZOOM = kLumivantZoom;
        break;
    case stfAdr:
        // Fits the spectrum into 1024 pixels whatever its size: 512 channels give a zoom of 2. The
        // constant is a double, so the division keeps its fraction.
        ZOOM = kAdrZoomWidth / spectrum.Size;
        break;
    case stfUnknown:
        break;
    }
    takeSpectrum(spectrum);
    return true;
}

bool TCalibrationTool::setMarkers(std::int32_t first, std::int32_t end)
{
    if (first == MARKER1 && end == MARKER2)
        return false;
    // Both markers are stored before the analysis, which reads them from the members. The result
    // reports the move, even where the new markers enclose no region.
    MARKER1 = first;
    MARKER2 = end;
    AnalyseRoi();
    return true;
}

bool TCalibrationTool::SpectrumPaintBoxMouseDown(Qt::MouseButton button, double x)
{
    if (SPECTRUM.Size <= 0 || ZOOM <= 0)
        return false;
    std::int64_t channel = 0;
    if (!TryRound(x / ZOOM, channel))
        return false;
    // Clamped while still 64 bits wide, so that narrowing cannot wrap a distant click. The upper
    // limit is Size and not Size - 1 because MARKER2 lies one past the region's last channel.
    const auto marker =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(channel, 0, SPECTRUM.Size));
    switch (button) {
    case Qt::LeftButton:
        // While MARKER2 is -1 this refuses any channel, so the first marker of a session has to
        // come from a right click.
        return MARKER2 >= marker && setMarkers(marker, MARKER2);
    case Qt::RightButton:
        return marker >= MARKER1 && setMarkers(MARKER1, marker);
    default:
        return false;
    }
}

bool TCalibrationTool::RoiShiftLeft()
{
    return MARKER1 > 0 && setMarkers(MARKER1 - 1, MARKER2 - 1);
}

bool TCalibrationTool::RoiShiftRight()
{
    // With 256 channels the last step takes MARKER2 from 254 to 255. Moving both markers keeps the
    // region's width.
    return MARKER2 < SPECTRUM.Size - 1 && setMarkers(MARKER1 + 1, MARKER2 + 1);
}

bool TCalibrationTool::BiggerRoi()
{
    return MARKER2 < SPECTRUM.Size - 1 && setMarkers(MARKER1, MARKER2 + 1);
}

bool TCalibrationTool::SmallerRoi()
{
    // The region shrinks from its left side and keeps at least one channel: 10..12 becomes 11..12,
    // and the next call is refused.
    return MARKER1 < MARKER2 - 1 && setMarkers(MARKER1 + 1, MARKER2);
}

bool TCalibrationTool::AnalyseRoi()
{
    // Unset or equal markers stop here, before CopyChannelRange, which throws for a negative
    // start.
    if (MARKER1 < 0 || MARKER1 >= MARKER2 || MARKER2 > SPECTRUM.Size)
        return false;
    CopyChannelRange(MARKER1, MARKER2, SPECTRUM, ROI);
    SubtractLinearBackground(ROI, NETROI);
    // Below three channels NETROI stays as it was; without net counts there is no median.
    peakMeasured_ = MedianAndSigma(NETROI, MEAN, SIGMA) && ROI.Size >= 3;
    // Set even if no peak was measured; addCalibrationPoint refuses a point when this is true and
    // peakMeasured_ is false.
    analysed_ = true;
    return true;
}

bool TCalibrationTool::openLibrary()
{
    FileRequest request;
    request.filter = translate(kContext, "NaI library files (*.txt)|*.txt");
    request.defaultSuffix = QStringLiteral("txt");
    request.initialName = QStringLiteral("NaI_Library.txt");
    const std::optional<QString> path = dialogService().askFileName(request);
    if (!path)
        return false;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    NUCLIDELIST = ReadCalibrationLibrary(file.readAll());
    return true;
}

QStringList TCalibrationTool::libraryLines() const
{
    QStringList lines;
    for (const TNuclide& nuclide : NUCLIDELIST)
        lines << nuclide.Name + QStringLiteral(" - (") + QString::number(nuclide.Energy) +
                     translate(kContext, "keV)");
    return lines;
}

bool TCalibrationTool::addCalibrationPoint(int libraryIndex)
{
    if (libraryIndex < 0 || libraryIndex >= static_cast<int>(NUCLIDELIST.size()))
        return false;
    if (analysed_ && !peakMeasured_) {
        // The median and width shown belong to an earlier region: no point from them.
        Report(translate(kContext, "The marked region holds no peak: mark a peak of at least "
                                   "three channels."));
        return false;
    }
    const TNuclide& nuclide = NUCLIDELIST[std::size_t(libraryIndex)];
    // MEAN counts from the region's first channel, so the offset makes it absolute: a median of
    // 12.3 in a region starting at channel 100 is stored as 112.3.
    points_.push_back({nuclide.Name, double(nuclide.Energy), ROI.Offset + MEAN, SIGMA});
    CalculateCalibration();
    return true;
}

bool TCalibrationTool::removeCalibrationPoint(int pointIndex)
{
    if (pointIndex < 0 || pointIndex >= static_cast<int>(points_.size()))
        return false;
    points_.erase(points_.begin() + pointIndex);
    // Erasing shifts the later points down by one, so a kept index could highlight a different
    // point.
    selectedPoint_ = -1;
    CalculateCalibration();
    return true;
}

void TCalibrationTool::clearCalibrationPoints()
{
    points_.clear();
    selectedPoint_ = -1;
    CalculateCalibration();
}

void TCalibrationTool::CalculateCalibration()
{
    // Results are dropped before anything can fail, so fewer than two points or a failed fit leave
    // none valid.
    resultsText_.clear();
    RESULTS_VALID = false;
    if (points_.size() < 2)
        return;
    const TCalibrationFit fit = FitCalibration(points_, SPECTRUM);
    if (!fit.Error.isEmpty()) {
        Report(
            Format(translate(kContext, "The calibration cannot be calculated: %s"), {fit.Error}));
        return;
    }
    coefficients_ = fit.Coefficients;
    resultsText_ = fit.ResultsText;
    RESULTS_VALID = true;
}

bool TCalibrationTool::coefficientsFor(std::uint8_t CoeffSet, TPolynomCoefficients& EnergyCoeff,
                                       TPolynomCoefficients& SigmaCoeff) const
{
    if (!RESULTS_VALID)
        return false;
    switch (CoeffSet) {
    case 1:
        EnergyCoeff = coefficients_.COEF_ChvsE;
        SigmaCoeff = coefficients_.COEF_SvsCh;
        break;
    case 2:
        EnergyCoeff = coefficients_.COEF_VvsE;
        SigmaCoeff = coefficients_.COEF_SvsE;
        break;
    // An unknown set still returns true: the result says that the coefficients are valid, not that
    // any were copied.
    default:
        break;
    }
    return true;
}

TPeakTexts PeakTexts(const TCalibrationTool& tool)
{
    const double position = tool.roi().Offset + tool.mean();
    TPeakTexts texts;
    texts.Position = FloatToStr(position);
    texts.Sigma = FloatToStr(tool.sigma());
    // A sigma of 4 channels at position 200 gives 4 * 235.5 / 200 = 4.71 percent; the test avoids
    // dividing by 0.
    if (position != 0)
        texts.FWHM = FloatToStr(tool.sigma() * kFwhmPercentPerSigma / position);
    return texts;
}
