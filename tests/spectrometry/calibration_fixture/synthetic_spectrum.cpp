/*
 * Builds gamma spectra whose line positions, widths and areas are known, writes them as text files
 * and drives the calibration tool over them. Counts come from integrating each Gaussian over a
 * channel on top of a sloping background; the three text builders then lay those counts out at the
 * line and field positions the tests rely on. LibraryText and MarkAndAddLines both walk Lines in
 * the same order, so library line k belongs to peak k. A tool must hold the spectrum and that
 * library before MarkAndAddLines is called.
 */
#include "tests/spectrometry/calibration_fixture/synthetic_spectrum.h"

#include "core/text/cp1252.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace calibration_test {

namespace {

// The standard normal distribution function, written with erfc so that far below the centre the
// small tail keeps its precision instead of vanishing in a subtraction from 1. NormalBelow(0) is
// 0.5.
double NormalBelow(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// Ends the last line as well, so an empty list still gives one line end. The conversion to code
// page 1252 makes the µ of the export header a single byte.
QByteArray CrLfLines(const QStringList& lines)
{
    return StringToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList Numbers(const std::vector<std::int32_t>& counts)
{
    QStringList texts;
    for (const std::int32_t count : counts)
        texts << QString::number(count);
    return texts;
}

} // namespace

std::vector<std::int32_t> TSyntheticSpectrum::counts() const
{
    return finerCounts(1);
}

std::vector<std::int32_t> TSyntheticSpectrum::finerCounts(int fine) const
{
    std::vector<std::int32_t> result;
    // Width, offset and centre are all stretched by the same factor, so a line keeps its Area
    // while it spreads over more channels.
    const double sigma = Sigma * fine;
    for (std::int32_t i = 0; i < Channels * fine; ++i) {
        // The lines are placed by absolute channel, while the background below runs on the stored
        // index i: the first channel starts from Background whatever Offset is.
        const double absolute = Offset * fine + i;
        // Dividing by fine shares one channel's background among its narrow channels. With fine 8,
        // index 8 gets (400 - 1) / 8 = 49.875.
        double count = (Background + BackgroundSlope * i / fine) / fine;
        for (const TSyntheticLine& line : Lines) {
            const double centre = position(line.EnergyKeV) * fine;
            // The share of the Gaussian between the channel's two edges, not its height at the
            // middle. Neighbouring channels share an edge, so the shares of a line add up to Area
            // unless the spectrum ends inside it.
            count += Area * (NormalBelow((absolute + 1 - centre) / sigma) -
                             NormalBelow((absolute - centre) / sigma));
        }
        result.push_back(static_cast<std::int32_t>(std::lround(count)));
    }
    return result;
}

TSyntheticSpectrum FiveLines(std::int32_t offset, std::int32_t channels)
{
    TSyntheticSpectrum s;
    // Coefficients in rising powers of the energy. For 300 keV: 10 + 30 + 1.8 - 0.135 = 41.665;
    // for 1500 keV: 10 + 150 + 45 - 16.875 = 188.125.
    s.Cubic = {10, 0.1, 2e-5, -5e-9, 0};
    s.Offset = offset;
    s.Channels = channels;
    // Rising energies, as MarkAndAddLines needs. The closest pair lies about 34 channels apart,
    // more than the 30 channels of a 10 sigma window, so no window reaches into the next.
    s.Lines = {{"Pb212", 300}, {"Cs137", 600}, {"Bi214", 900}, {"Co60", 1200}, {"K40", 1500}};
    return s;
}

QByteArray OwnExportText(const std::vector<std::int32_t>& counts, std::int32_t offset,
                         std::int32_t adcChannels, int constantLines, std::int32_t sampleTime)
{
    QStringList lines = {
        QStringLiteral("TOVR V4, SN:1234, SV:3, Module, Configuration, NaI 3x3"),
        QString(),
        QStringLiteral("NaI 3x3: Dose rate [µSv/h]"),
        QString(),
        QStringLiteral("ADC Ref.-Voltage [mV]:\t2000"),
        QStringLiteral("ADC resolution:\t%1 channels").arg(adcChannels),
        QStringLiteral("Window offset [channels]:\t%1").arg(offset),
        QStringLiteral("Time to peak [µs]:\t2"),
        QStringLiteral("A0:\t5.000000E+000"),
        QStringLiteral("A1:\t6.000000E-001"),
        QStringLiteral("A2:\t2.500000E-006"),
        QStringLiteral("A3:\t0.000000E+000"),
        QStringLiteral("Peak threshold [keV]:\t30.5"),
        QStringLiteral("Beta threshold [keV]:\t20"),
        QStringLiteral("Calculation mode:\tNaI"),
        QStringLiteral("Unit scheme:\tSI conform (Bq etc.)"),
    };
    for (int k = 0; k < constantLines; ++k)
        lines << QStringLiteral("Constant %1 [cps]: \t%2").arg(k).arg(1.5 * (k + 1));
    // This row, the two header rows after it and the record each have eight leading fields, so the
    // counts start at field index 8, right after the title SPECTRUM in the channel row.
    QStringList pulse = {QStringLiteral("Pulse height [mV]"), QStringLiteral("Sample Time [s]"),
                         QStringLiteral("Latitude"),          QStringLiteral("Longitude"),
                         QStringLiteral("Lo-E counts"),       QStringLiteral("0 - 2000"),
                         QStringLiteral("Comp. Det."),        QString()};
    QStringList channel = {QStringLiteral("Channel"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("Total [0:255]"),
                           QString(),
                           QStringLiteral("SPECTRUM")};
    QStringList energy = {QStringLiteral("Energy [keV]"),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QStringLiteral("0 - 3000"),
                          QString(),
                          QStringLiteral("[counts]")};
    QStringList record = {QStringLiteral("05/03/2024 10:00:00"),
                          QString::number(sampleTime),
                          QString(),
                          QString(),
                          QStringLiteral("50000"),
                          QStringLiteral("12345"),
                          QStringLiteral("4001"),
                          QString()};
    for (std::size_t j = 0; j < counts.size(); ++j) {
        pulse << QString::number(std::lround(2000.0 * double(j + 1) / adcChannels));
        // Absolute channel numbers: with offset 16 the first count stands under 16.
        channel << QString::number(std::int64_t(j) + offset);
        energy << QString::number(j * 3);
    }
    record << Numbers(counts);
    lines << QString() << pulse.join(u'\t') << channel.join(u'\t') << energy.join(u'\t')
          << QString() << record.join(u'\t');
    return CrLfLines(lines);
}

// Writes as many count lines as it is given, which lets tests make files shorter or longer than
// 256 channels.
QByteArray LumivantText(const std::vector<std::int32_t>& counts)
{
    QStringList lines = {QStringLiteral("[INFO]"), QStringLiteral("Device\tLumivant 256"),
                         QStringLiteral("Date\t2024-03-05"), QStringLiteral("[CHANNELDATA]")};
    return CrLfLines(lines << Numbers(counts));
}

QByteArray AdrText(const std::vector<std::int32_t>& counts, std::int32_t lifeTime, bool info)
{
    QStringList lines;
    if (info)
        lines << QStringLiteral("[INFO]");
    lines << QStringLiteral("ADR spectrum");
    // Padding to six lines keeps the later fields in place with or without "[INFO]": LifeTime at
    // index 8, Channels at 9, the first count at 13.
    while (lines.size() < 6)
        lines << QStringLiteral("Comment\tnone");
    lines << QStringLiteral("Gain\t3") << QStringLiteral("Threshold\t12")
          << QStringLiteral("LifeTime\t%1").arg(lifeTime)
          << QStringLiteral("Channels\t%1").arg(counts.size()) << QStringLiteral("Unit\tcounts")
          << QStringLiteral("Start\t0") << QStringLiteral("Data");
    return CrLfLines(lines << Numbers(counts));
}

QByteArray LibraryText(const TSyntheticSpectrum& spectrum)
{
    QStringList lines;
    for (const TSyntheticLine& line : spectrum.Lines)
        lines
            << QStringLiteral("%1\t%2\t50").arg(QString::fromLatin1(line.Name)).arg(line.EnergyKeV);
    return CrLfLines(lines);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write or an error (-1) differs from the size and gives false. Opening replaces an
    // existing file, and the destructor closes it before the caller reads the path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void MarkAndAddLines(TCalibrationTool& tool, const TSyntheticSpectrum& spectrum, double scale)
{
    for (std::size_t k = 0; k < spectrum.Lines.size(); ++k) {
        // From absolute synthetic channel to index in the tool's spectrum: Cs137 lies at 76.12,
        // which with offset 16 is index 60.12.
        const double centre =
            spectrum.position(spectrum.Lines[k].EnergyKeV) * scale - tool.spectrum().Offset;
        const double halfWidth = 5 * spectrum.Sigma * scale;
        // Rounded outward and kept inside the spectrum; the end is exclusive. Around 60.12 with
        // half width 15 this gives 45 and 76.
        const double first = std::max(0.0, std::floor(centre - halfWidth));
        const double end = std::min<double>(tool.spectrum().Size, std::ceil(centre + halfWidth));
        // Lines come in rising order: the end marker moves first, then the start follows.
        ASSERT_TRUE(tool.SpectrumPaintBoxMouseDown(Qt::RightButton, end * tool.zoom()))
            << spectrum.Lines[k].Name;
        ASSERT_TRUE(tool.SpectrumPaintBoxMouseDown(Qt::LeftButton, first * tool.zoom()))
            << spectrum.Lines[k].Name;
        // Whole channels times the zoom must come back as the same channels. A failing ASSERT
        // leaves only this function, so the caller has to check the result itself.
        ASSERT_EQ(tool.marker1(), first);
        ASSERT_EQ(tool.marker2(), end);
        ASSERT_TRUE(tool.addCalibrationPoint(static_cast<int>(k)));
    }
}

} // namespace calibration_test
