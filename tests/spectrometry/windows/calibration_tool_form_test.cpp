// The energy calibration window offscreen: a synthetic spectrum marked with the mouse, library
// lines double-clicked into points, OK only with valid results, the coefficient sets returned,
// and the pictures saved for a look (calibration_*.png beside the test).

#include "spectrometry/windows/calibration_tool_form.h"
#include "spectrometry/windows/calibration_views.h"
#include "tests/spectrometry/calibration_fixture/synthetic_spectrum.h"
#include "tests/support/scripted_dialog_service.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace calibration_test;

namespace {

constexpr std::int32_t kOffset = 16;

TCalSpectrum SpectrumOf(const TSyntheticSpectrum& synthetic)
{
    TCalSpectrum s;
    const std::vector<std::int32_t> counts = synthetic.counts();
    s.Size = static_cast<std::int32_t>(counts.size());
    s.Offset = synthetic.Offset;
    s.AdcResolution = 256;
    s.RefVoltage = 2000;
    s.LifeTime = 600;
    std::copy(counts.begin(), counts.end(), s.Channels.begin());
    return s;
}

class CalibrationWindow : public ::testing::Test
{
protected:
    CalibrationWindow()
    {
        library = dir.filePath(QStringLiteral("NaI_Library.txt"));
        EXPECT_TRUE(WriteFile(library, LibraryText(synthetic)));
    }

    template <typename Widget> Widget* find(const char* name)
    {
        return form.findChild<Widget*>(QString::fromLatin1(name));
    }
    QWidget* spectrumBox() { return find<QWidget>("SpectrumPaintBox"); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QTableWidget* grid() { return find<QTableWidget>("CalPointsStringGrid"); }
    QListWidget* libraryList() { return find<QListWidget>("LibListBox"); }

    // Runs Calibrate with `user` acting while the window is shown.
    bool run(const TCalSpectrum& spectrum, std::uint8_t set, const std::function<void()>& user)
    {
        QTimer::singleShot(0, &form, [this, user] {
            if (form.isVisible())
                user();
            if (form.isVisible())
                form.reject();
        });
        return form.Calibrate(spectrum, set, energy, sigma);
    }

    void openLibrary()
    {
        dialogs.queueFileName(library);
        button("OpenLibButton")->click();
    }

    void click(Qt::MouseButton mouse, double channel)
    {
        QTest::mouseClick(spectrumBox(), mouse, {},
                          QPoint(int(channel * form.tool().zoom()), spectrumBox()->height() / 2));
    }

    // Marks channels first..end-1 with the mouse, end first.
    void mark(double first, double end)
    {
        click(Qt::RightButton, end);
        click(Qt::LeftButton, first);
    }

    void doubleClickLibrary(int row)
    {
        libraryList()->setCurrentRow(row);
        const QRect item = libraryList()->visualItemRect(libraryList()->item(row));
        // An item view takes a double click for an item only after a press on it.
        QTest::mouseClick(libraryList()->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(libraryList()->viewport(), Qt::LeftButton, {}, item.center());
    }

    void doubleClickGrid(int row)
    {
        const QRect cell = grid()->visualItemRect(grid()->item(row, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Marks every line of the synthetic spectrum and adds it from the library.
    void markAllLines()
    {
        for (std::size_t k = 0; k < synthetic.Lines.size(); ++k) {
            const double centre = synthetic.position(synthetic.Lines[k].EnergyKeV) - kOffset;
            mark(std::floor(centre - 15), std::ceil(centre + 15));
            doubleClickLibrary(static_cast<int>(k));
        }
    }

    void save(QWidget* widget, const char* name)
    {
        EXPECT_TRUE(widget->grab().save(QDir::current().filePath(QString::fromLatin1(name))));
    }

    ScriptedDialogService dialogs;
    QTemporaryDir dir;
    QString library;
    const TSyntheticSpectrum synthetic = FiveLines(kOffset, 192);
    TCalibrationToolForm form;
    TPolynomCoefficients energy{};
    TPolynomCoefficients sigma{};
};

} // namespace

TEST_F(CalibrationWindow, MarkedLinesCalibrateAndOKReturnsTheChosenSet)
{
    const bool ok = run(SpectrumOf(synthetic), 1, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("pMeridon V1.0 beta"));
        EXPECT_FALSE(button("ApplyButton")->isEnabled());
        openLibrary();
        ASSERT_EQ(libraryList()->count(), 5);
        EXPECT_EQ(libraryList()->item(1)->text(), QStringLiteral("Cs137 - (600keV)"));
        markAllLines();
        ASSERT_EQ(grid()->rowCount(), 5);
        EXPECT_EQ(grid()->item(1, 0)->text(), QStringLiteral("Cs137"));
        EXPECT_TRUE(button("ApplyButton")->isEnabled());
        EXPECT_TRUE(find<QPlainTextEdit>("ResultsMemo")
                        ->toPlainText()
                        .startsWith(QStringLiteral("ADC:256ch; Vref:2000mV;")));
        // The peak view shows the last line, K40 at channel 188 - 16.
        EXPECT_NEAR(find<QLineEdit>("PeakPositionEdit")->text().toDouble(),
                    synthetic.position(1500), 0.05);

        // A click on a row highlights its point in red.
        const QRect cell = grid()->visualItemRect(grid()->item(1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(form.tool().selectedPoint(), 1);
        const QImage picture = spectrumBox()->grab().toImage();
        const int x = int((form.tool().points()[1].Position - kOffset) * form.tool().zoom());
        EXPECT_EQ(picture.pixelColor(x, 5), QColor(Qt::red));
        save(&form, "calibration_form.png");
        save(spectrumBox(), "calibration_spectrum.png");
        save(find<QWidget>("PeakPaintBox"), "calibration_peak.png");
        save(find<QWidget>("RegressionPaintBox"), "calibration_regression.png");
        button("ApplyButton")->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(energy, form.tool().coefficients().COEF_ChvsE);
    EXPECT_EQ(sigma, form.tool().coefficients().COEF_SvsCh);
    for (double e = 300; e <= 1500; e += 300)
        EXPECT_NEAR(CubicValue(energy, e), synthetic.position(e), 0.1) << e;
    EXPECT_TRUE(dialogs.messages().empty());

    // The next call keeps library, points and markers; set 2 gives the voltage scale.
    ASSERT_TRUE(run(SpectrumOf(synthetic), 2, [&] {
        EXPECT_EQ(grid()->rowCount(), 5);
        EXPECT_EQ(libraryList()->count(), 5);
        button("ApplyButton")->click();
    }));
    EXPECT_EQ(energy, form.tool().coefficients().COEF_VvsE);
    EXPECT_EQ(sigma, form.tool().coefficients().COEF_SvsE);
}

TEST_F(CalibrationWindow, OKOnlyWhileEveryCurveIsFitted)
{
    const TPolynomCoefficients untouched = {1, 2, 3, 4, 5};
    energy = sigma = untouched;
    EXPECT_FALSE(run(SpectrumOf(synthetic), 1, [&] {
        openLibrary();
        markAllLines();
        ASSERT_TRUE(button("ApplyButton")->isEnabled());
        // Double-clicking points away: the last one, on the marked peak, is not enough.
        for (int i = 0; i < 4; ++i)
            doubleClickGrid(0);
        ASSERT_EQ(form.tool().points()[0].Name, QStringLiteral("K40"));
        EXPECT_EQ(grid()->rowCount(), 1);
        EXPECT_FALSE(button("ApplyButton")->isEnabled());
        EXPECT_TRUE(find<QPlainTextEdit>("ResultsMemo")->toPlainText().isEmpty());
        // The same peak twice under two names: no line through one place.
        doubleClickLibrary(3);
        EXPECT_FALSE(button("ApplyButton")->isEnabled());
        EXPECT_EQ(dialogs.messages().size(), 1u);
        button("ClearCalPointsButton")->click();
        EXPECT_EQ(grid()->rowCount(), 0);
    }));
    EXPECT_EQ(energy, untouched);
}

TEST_F(CalibrationWindow, RegionButtonsAndAShorterSpectrumKeepTheMarkersInside)
{
    run(SpectrumOf(synthetic), 1, [&] {
        mark(150, 180);
        button("RoiShiftRightButton")->click();
        button("BiggerRoiButton")->click();
        EXPECT_EQ(form.tool().marker1(), 151);
        EXPECT_EQ(form.tool().marker2(), 182);
        // Past the right end: the end marker stops at the spectrum's end.
        click(Qt::RightButton, 500);
        EXPECT_EQ(form.tool().marker2(), 192);
    });
    TSyntheticSpectrum shorter = synthetic;
    shorter.Channels = 160;
    run(SpectrumOf(shorter), 1, [&] {
        EXPECT_EQ(form.tool().marker1(), 151);
        EXPECT_EQ(form.tool().marker2(), 160);
        EXPECT_EQ(form.tool().roi().Size, 9);
        save(&form, "calibration_form_shorter.png");
    });
}

TEST(CalibrationViews, LogarithmicSpectrumAndEmptyViewsDraw)
{
    // A fresh tool draws frames only; a spectrum in log view draws its bars.
    TCalibrationTool tool;
    QImage image(400, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRect rect(0, 0, 400, 200);
    DrawPeakView(painter, rect, tool);
    DrawRegression(painter, rect, tool);
    DrawCalibrationSpectrum(painter, rect, tool, true);
    EXPECT_EQ(image.pixelColor(200, 100), QColor(Qt::white));
    tool.setSpectrum(SpectrumOf(FiveLines(0, 256)));
    DrawCalibrationSpectrum(painter, rect, tool, true);
    painter.end();
    // Background counts of about 300 reach 300/log scale: the lower half is drawn.
    EXPECT_NE(image.pixelColor(10 * 4 + 1, 190), QColor(Qt::white));
    image.save(QDir::current().filePath(QStringLiteral("calibration_spectrum_log.png")));
}

TEST_F(CalibrationWindow, OpenedSpectrumFileScrollsWhenWiderThanTheWindow)
{
    const TSyntheticSpectrum wide = [] {
        TSyntheticSpectrum s = FiveLines(0, 3000);
        s.BackgroundSlope = 0;
        return s;
    }();
    const QString path = dir.filePath(QStringLiteral("wide.txt"));
    ASSERT_TRUE(WriteFile(path, OwnExportText(wide.counts(), 0, 4096, 1, 600)));
    run(SpectrumOf(synthetic), 1, [&] {
        dialogs.queueFileName(path);
        button("OpenSpectrumButton")->click();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Calibration - TOVR"));
        EXPECT_EQ(form.tool().spectrum().Size, 3000);
        // 192 channels set zoom 4 before; 3000 channels keep it.
        EXPECT_EQ(form.tool().zoom(), 4);
        EXPECT_GE(spectrumBox()->width(), 4 * 3000);
        click(Qt::RightButton, 2990);
        EXPECT_EQ(form.tool().marker2(), 2990);
        save(&form, "calibration_form_wide.png");
    });
    EXPECT_TRUE(dialogs.messages().empty());
}
