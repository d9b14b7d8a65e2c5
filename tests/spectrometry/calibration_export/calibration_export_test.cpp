// The program's own spectrum text export, read back by the energy calibration tool: a synthetic
// spectrum stored as a spectrometer's raw data, exported in a NaI mode (one constant line) and
// in mode 8 (seven), calibrates back to the cubic that placed its lines.

#include "core/text/cp1252.h"
#include "spectrometry/calibration_tool.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/exports/fixture/export_fixture.h"
#include "tests/exports/fixture/spectrum_fixture.h"
#include "tests/spectrometry/calibration_fixture/synthetic_spectrum.h"
#include "tests/support/mkb/mkb_builder.h"
#include "tests/support/scripted_dialog_service.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace calibration_test;
using namespace export_test;

namespace {

// Sends a synthetic spectrum through a full round trip: counts are packed into a spectrometer's
// raw data, exported as text, written to a temporary file, read by the calibration tool and
// fitted. The result is compared with the cubic that placed the lines, so an error in the export,
// the reader or the fit shows up as a shifted position. A second test repeats export and reading
// for the four pairings of English and German number formats.
constexpr std::int32_t kWindowOffset = 16; // of the export fixture's spectrometer

QByteArray ExportOf(std::uint8_t mode, const std::vector<std::int32_t>& counts,
                    const TFormatSettings& numbers = EnglishSettings())
{
    TSpectrometerSet set(mode);
    // The exported value lies at 10:00, inside the range from 9:00 to 11:00 passed to the export
    // below.
    set.track().TrackOrigin = QStringLiteral("TOVR V4, SN:1234, SV:3, Module, Gamma, NaI 3x3");
    MkbSpectrum spectrum;
    // Comes back from the file as the LifeTime of 900 that the first test checks.
    spectrum.SampleTime = 900;
    spectrum.Channels = counts;
    TTrackValue value = Value(At(10, 0), 0.1);
    // The counts go in as encoded raw data, so the export has to decode them as it would a
    // module's record.
    value.BasicData = MakeBasicData(MkbSpectrumData(1, spectrum));
    set.track().Values = {value};
    return Written([&](QIODevice& device) {
        EXPECT_EQ(ExportSpectrumText(set.input(At(9, 0), At(11, 0)), Formats(numbers), device),
                  kResultOk);
    });
}

// Gives the number, counted from 1, of the first line in which the reader's own column search
// finds the spectrum, or -1 if there is none. Index 19 gives 20.
int HeaderLine(const QByteArray& bytes)
{
    const QStringList lines = Cp1252ToString(bytes).split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i)
        if (FindSpectrumColumn(lines[i]) >= 0)
            return i + 1;
    return -1;
}

} // namespace

TEST(CalibrationFromExport, SyntheticSpectrumCalibratesBack)
{
    const TSyntheticSpectrum synthetic = FiveLines(kWindowOffset, kStoredChannels);
    const struct
    {
        const char* name;
        std::uint8_t mode;
        int headerLine;
    } cases[] = {{"NaI mode", 5, 20}, {"mode 8, seven constant lines", 8, 26}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the check for no messages concerns this file alone.
        ScriptedDialogService dialogs;
        const QByteArray bytes = ExportOf(c.mode, synthetic.counts());
        ASSERT_EQ(HeaderLine(bytes), c.headerLine);
        const QString path = dir.filePath(QStringLiteral("export.txt"));
        ASSERT_TRUE(WriteFile(path, bytes));

        TCalibrationTool tool;
        ASSERT_TRUE(tool.ReadSpectrumTextFile(path));
        EXPECT_TRUE(dialogs.messages().empty());
        const TCalSpectrum& s = tool.spectrum();
        EXPECT_EQ(s.Size, kStoredChannels);
        EXPECT_EQ(s.Offset, kWindowOffset);
        EXPECT_EQ(s.AdcResolution, 256);
        EXPECT_EQ(s.RefVoltage, 2000);
        EXPECT_EQ(s.LifeTime, 900);
        EXPECT_EQ(tool.zoom(), 4);

        // The library comes from the same synthetic spectrum, so its energies are those of the
        // lines marked next. The spectrum has to be loaded before lines can be marked in it.
        tool.setLibrary(ReadCalibrationLibrary(LibraryText(synthetic)));
        MarkAndAddLines(tool, synthetic);
        ASSERT_TRUE(tool.resultsValid());
        for (const TCalibrationPoint& p : tool.points())
            EXPECT_NEAR(p.Position, synthetic.position(p.Energy), 0.05) << p.Name.toStdString();
        // Then the curve itself at 13 energies from 300 to 1500 keV, also between the lines, where
        // a wrong cubic could still pass through the points.
        for (double energy = 300; energy <= 1500; energy += 100)
            EXPECT_NEAR(CubicValue(tool.coefficients().COEF_ChvsE, energy),
                        synthetic.position(energy), 0.1)
                << energy << " keV";
    }
}

TEST(CalibrationFromExport, FilesOfEitherDecimalSeparatorLoadUnderEither)
{
    const TSyntheticSpectrum synthetic = FiveLines(kWindowOffset, kStoredChannels);
    const struct
    {
        const char* name;
        TFormatSettings written;
        TFormatSettings read;
    } cases[] = {
        {"English file, English user", EnglishSettings(), EnglishSettings()},
        {"German file, German user", GermanSettings(), GermanSettings()},
        {"German file, English user", GermanSettings(), EnglishSettings()},
        {"English file, German user", EnglishSettings(), GermanSettings()},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogService dialogs;
        const QByteArray bytes = ExportOf(8, synthetic.counts(), c.written);
        // The header writes the cubic's terms in the user's format.
        const QStringList lines = Cp1252ToString(bytes).split(QStringLiteral("\r\n"));
        // Guards the access to the tenth line below.
        ASSERT_GT(lines.size(), 12);
        EXPECT_TRUE(lines[9].startsWith(QStringLiteral("A1:\t")));
        // Shows that the file really was written with the separator of this case; otherwise the
        // mixed cases would test nothing new.
        EXPECT_TRUE(lines[9].contains(c.written.DecimalSeparator)) << lines[9].toStdString();
        ASSERT_TRUE(WriteFile(path, bytes));

        // The reader takes the user's format from this global setting, not from a parameter.
        SetRegionalFormatSettings(c.read);
        TCalibrationTool tool;
        const bool loaded = tool.ReadSpectrumTextFile(path);
        // The default goes back before the ASSERT, which would leave the test on failure and pass
        // the foreign format on to later tests. That is why the result is held in a variable
        // first.
        SetRegionalFormatSettings(TFormatSettings());
        ASSERT_TRUE(loaded) << dialogs.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(tool.spectrum().Size, kStoredChannels);
        EXPECT_EQ(tool.spectrum().RefVoltage, 2000);
    }
}
