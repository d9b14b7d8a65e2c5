#pragma once
// What the energy and peak-width calibration tool does, without its window. The user marks a
// peak of a spectrum with a region (`MARKER1`..`MARKER2`-1), the region's linear background is
// removed and the peak's median and width measured; a nuclide line of the library assigned to
// it makes a calibration point; from two points on six polynomials are fitted. The state lives
// for the run: spectrum, markers, library and points stay from one calibration to the next.
//
// Markers are -1 until set and otherwise lie within 0..Size of the spectrum; only a region
// 0 <= MARKER1 < MARKER2 <= Size is analysed. Results are valid only while every polynomial of
// the last fit could be computed; a failed fit keeps no part of its coefficients.

#include "spectrometry/calibration_fit.h"
#include "spectrometry/calibration_spectrum_text.h"
#include "spectrometry/calibration_tool_math.h"
#include "spectrometry/nuclide_library.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>

class TCalibrationTool
{
public:
    // Takes a spectrum to calibrate: the zoom by its size (1 up to 1024 channels, 2 up to 512,
    // 4 up to 256, 8 up to 128; a larger one keeps the zoom), the markers kept inside it, the
    // region analysed again when it is one.
    void setSpectrum(const TCalSpectrum& ThisSpectrum);

    // Asks for a spectrum text file and reads it; reports a file that cannot be opened or read,
    // and channels that had to be cut. A file that is not read keeps the previous spectrum.
    bool openSpectrumFile();
    // Reads a spectrum text file (without asking); the same reports.
    bool ReadSpectrumTextFile(const QString& FileName);
    // The window caption after a file was read; empty while none was.
    const QString& caption() const { return caption_; }

    // A left click at pixel x sets MARKER1, a right click MARKER2, to the channel Round(x / ZOOM)
    // kept within 0..Size; a marker that would put MARKER2 below MARKER1 leaves both. True when
    // a marker changed.
    bool SpectrumPaintBoxMouseDown(Qt::MouseButton button, double x);
    bool RoiShiftLeft();  // both down by one while MARKER1 > 0
    bool RoiShiftRight(); // both up by one while MARKER2 < Size - 1
    bool BiggerRoi();     // MARKER2 up by one while below Size - 1
    bool SmallerRoi();    // MARKER1 up by one while below MARKER2 - 1
    // Copies the region, removes its background and measures the peak; false, nothing changed,
    // when the markers give no region of the spectrum.
    bool AnalyseRoi();

    // Asks for a nuclide library and reads it; a file that cannot be opened changes nothing.
    bool openLibrary();
    void setLibrary(TNuclideLines library) { NUCLIDELIST = std::move(library); }
    // "name - (energy keV)" per library line.
    QStringList libraryLines() const;

    // Appends the library line as a point at the last analysed peak, then recalculates. Refused
    // (and said so) when the last analysed region measured no peak: fewer than three channels
    // or no net counts.
    bool addCalibrationPoint(int libraryIndex);
    bool removeCalibrationPoint(int pointIndex);
    void clearCalibrationPoints();
    // The highlighted point; -1 none.
    void selectPoint(int pointIndex) { selectedPoint_ = pointIndex; }
    int selectedPoint() const { return selectedPoint_; }

    // Fits the points (two or more) into a fresh set of coefficients. Only when every fit gives
    // finite values do they replace the old ones and the results become valid; otherwise the
    // error is shown and the results are invalid.
    void CalculateCalibration();

    // Set 1: channel vs energy and sigma (channels) vs channel; set 2: pulse height vs energy
    // and sigma (keV) vs energy; any other set leaves both. False, both unchanged, while the
    // results are not valid.
    bool coefficientsFor(std::uint8_t CoeffSet, TPolynomCoefficients& EnergyCoeff,
                         TPolynomCoefficients& SigmaCoeff) const;

    const TCalSpectrum& spectrum() const { return SPECTRUM; }
    const TCalSpectrum& roi() const { return ROI; }
    const TCalSpectrum& netRoi() const { return NETROI; }
    std::int32_t marker1() const { return MARKER1; }
    std::int32_t marker2() const { return MARKER2; }
    double zoom() const { return ZOOM; }
    double mean() const { return MEAN; }
    double sigma() const { return SIGMA; }
    const TNuclideLines& library() const { return NUCLIDELIST; }
    const TCalibrationPoints& points() const { return points_; }
    bool resultsValid() const { return RESULTS_VALID; }
    const TCalibrationCoefficients& coefficients() const { return coefficients_; }
    const QStringList& resultsText() const { return resultsText_; }

private:
    void takeSpectrum(const TCalSpectrum& spectrum);
    bool setMarkers(std::int32_t first, std::int32_t end);

    TCalSpectrum SPECTRUM;
    std::int32_t MARKER1 = -1;
    std::int32_t MARKER2 = -1;
    double ZOOM = 1;
    TCalSpectrum ROI;
    TCalSpectrum NETROI;
    double MEAN = 1;
    double SIGMA = 1;
    TNuclideLines NUCLIDELIST;
    TCalibrationPoints points_;
    int selectedPoint_ = -1;
    bool analysed_ = false;     // a region was analysed
    bool peakMeasured_ = false; // ... and MEAN and SIGMA are its own
    bool RESULTS_VALID = false;
    TCalibrationCoefficients coefficients_;
    QStringList resultsText_;
    QString caption_;
};

// The zoom for a spectrum of `size` channels, or `current` for one above 1024 channels.
double ZoomForSize(std::int32_t size, double current);

// The texts of the peak edits: position (channel), sigma (channels) and FWHM in percent of the
// position (empty at position 0).
struct TPeakTexts
{
    QString Position;
    QString Sigma;
    QString FWHM;
};
TPeakTexts PeakTexts(const TCalibrationTool& tool);

// FWHM = 2.355 sigma, in percent of the position.
constexpr double kFwhmPercentPerSigma = 235.5;
