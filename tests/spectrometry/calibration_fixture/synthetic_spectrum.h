#pragma once
// A synthetic gamma spectrum whose answer is known: a linear background and Gaussian lines, each
// binned exactly into its channels (channel i holding the absolute channels [i, i + 1)), placed
// by a known cubic from energy to absolute channel. Written in the calibration tool's three text
// formats, and marked and calibrated back through the tool as a user would.

#include "spectrometry/calibration_tool.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace calibration_test {

struct TSyntheticLine
{
    const char* Name;
    double EnergyKeV;
};

struct TSyntheticSpectrum
{
    TPolynomCoefficients Cubic{}; // absolute channel of an energy
    double Sigma = 3;             // channels
    double Area = 200000;         // counts of each line
    double Background = 400;      // counts of the first channel
    double BackgroundSlope = -1;  // per channel
    std::int32_t Offset = 0;      // absolute channel of the first stored channel
    std::int32_t Channels = 0;
    std::vector<TSyntheticLine> Lines;

    double position(double energyKeV) const { return CubicValue(Cubic, energyKeV); }
    std::vector<std::int32_t> counts() const;
    // `Channels` channels of `fine` narrower channels each (the lines and background stretched
    // by `fine`), as a finer ADC sees the same spectrum.
    std::vector<std::int32_t> finerCounts(int fine) const;
};

// Five lines between 300 and 1500 keV on channels 42 to 188, sigma 3: fits 192 stored channels.
TSyntheticSpectrum FiveLines(std::int32_t offset, std::int32_t channels);

// The own export as the program writes it, with `constantLines` lines of calibration constants
// (1 for the NaI modes, 7 for mode 8): header, the three column headers and one record.
QByteArray OwnExportText(const std::vector<std::int32_t>& counts, std::int32_t offset,
                         std::int32_t adcChannels, int constantLines, std::int32_t sampleTime);
// "[INFO]" file of 256 channels.
QByteArray LumivantText(const std::vector<std::int32_t>& counts);
// "ADR" file; `info` puts an "[INFO]" line first.
QByteArray AdrText(const std::vector<std::int32_t>& counts, std::int32_t lifeTime, bool info);
// The library file of the lines: name, tab, energy, tab, intensity.
QByteArray LibraryText(const TSyntheticSpectrum& spectrum);

// Writes `bytes` to `path`; false when it cannot.
bool WriteFile(const QString& path, const QByteArray& bytes);

// Marks each line of `spectrum` in the tool's spectrum (+-5 sigma, by mouse clicks at the
// tool's zoom) and adds it as a point from library line k. `scale` maps the synthetic channels
// to the tool's (1/2 for a spectrum summed in pairs).
void MarkAndAddLines(TCalibrationTool& tool, const TSyntheticSpectrum& spectrum, double scale = 1);

} // namespace calibration_test
