// Whole diagrams compared pixel for pixel with checked-in images. After a deliberate change of
// the drawing, look at the new images and write them with:
//   MKESTRA_UPDATE_GOLDEN=1 build/test/bin/test_diagram --gtest_filter='DiagramGolden.*'
// A failing comparison writes the drawn image and a difference image (differing pixels red)
// into the temporary folder and names them.

#include "diagram_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace diagram_test;

namespace {

// The source folder is a macro joined to the path at compile time, so the binary looks for its
// images in the tree it was built from.
QString goldenPath(const QString& name)
{
    return QStringLiteral(MKESTRA_BUILD_SOURCE_DIR "/tests/diagram/golden/") + name +
           QStringLiteral(".png");
}

// The ASSERT macros return from this function only, and a caller would carry on after a failure.
// Both tests therefore make this call their last statement.
void compareWithGolden(const QImage& drawn, const QString& name)
{
    const QString path = goldenPath(name);
    // The variable only has to exist, even an empty value counts. Nothing is compared in this
    // mode, so a test passes as soon as its image is saved.
    if (qEnvironmentVariableIsSet("MKESTRA_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(drawn.save(path));
        return;
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    // A PNG may load in another pixel format than the drawing has; both are brought to one format
    // before their pixels are compared.
    golden = golden.convertToFormat(drawn.format());
    // Must hold before the loops, which read the golden image at every position of the drawn one.
    ASSERT_EQ(golden.size(), drawn.size());
    QImage diff(drawn.size(), QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const bool same = drawn.pixel(x, y) == golden.pixel(x, y);
            differing += same ? 0 : 1;
            diff.setPixel(x, y, same ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
        }
    }
    if (differing > 0) {
        const QString stem = QDir::temp().filePath(name);
        drawn.save(stem + QStringLiteral("-drawn.png"));
        diff.save(stem + QStringLiteral("-diff.png"));
        ADD_FAILURE() << differing << " pixels differ from " << path.toStdString() << "; see "
                      << stem.toStdString() << "-drawn.png and -diff.png";
    }
}

// Four tracks, one per line style, two axes on each side, with title, subtitle and integral.
void fillStyles(DiagramFixture& f)
{
    // The order of adding gives the indices that SelectedLine and ClickedIndex refer to: 0 line, 1
    // marks, 2 error bars, 3 minimum and maximum.
    TrackSpec line{QStringLiteral("Radon"), QStringLiteral("Bq/m3"), 0xFF0000, 0, 0, 400};
    line.integral = true;
    TrackSpec marks{QStringLiteral("Temperature"), QStringLiteral("C"), 0x0000FF, 1, -5, 25};
    marks.lineStyle = kLineStyleMarks;
    TrackSpec bars{QStringLiteral("Thoron"), QStringLiteral("Bq/m3"), 0x008000, 0, 0, 120};
    bars.lineStyle = kLineStyleErrorBars;
    bars.lineWidth = 2;
    TrackSpec minMax{QStringLiteral("Pressure"), QStringLiteral("hPa"), 0x800080, 1, 990, 1010};
    minMax.lineStyle = kLineStyleMinMax;
    minMax.smoothRange = 1;
    TTrack& a = f.addTrack(line);
    TTrack& b = f.addTrack(marks);
    TTrack& c = f.addTrack(bars);
    TTrack& d = f.addTrack(minMax);
    // Fixed formulas give the same data on each run, and the values stay inside their scales: the
    // first track lies within 50 .. 250 of 0 .. 400, the last with its spread within 995 .. 1005
    // of 990 .. 1010.
    for (int i = 0; i <= 24; ++i) {
        const TDateTime t = kStart + i * kHour;
        DiagramFixture::addValue(a, t, 150 + 100 * std::sin(i / 4.0));
        DiagramFixture::addValue(b, t, 10 + (i % 7) * 2);
        DiagramFixture::addValue(c, t, 60 + 30 * std::cos(i / 3.0), 0.15, kSpecWithUncertainty);
        DiagramFixture::addValue(d, t, 1000 + (i % 5) - 2, 0, kSpecPlain, 3);
    }
    f.finish();
    f.renderer.state.SelectedLine = 0;
    f.renderer.state.DiagramTitle = QStringLiteral("Cellar, March");
    f.renderer.state.DiagramSubTitle = QStringLiteral("Probe 7 / 123");
}

} // namespace

TEST(DiagramGolden, LightSheetWithEveryLineStyle)
{
    DiagramFixture f;
    fillStyles(f);
    compareWithGolden(f.draw(800, 500), QStringLiteral("light_sheet"));
}

TEST(DiagramGolden, DarkSheetWithoutTimeGrid)
{
    DiagramFixture f;
    fillStyles(f);
    // The sheet flag and the two colours are separate fields of the state, so all three are set
    // together.
    f.renderer.state.DarkSheet = true;
    f.renderer.state.BackgroundColor = kDarkBackground;
    f.renderer.state.LabelColor = kDarkLabel;
    f.renderer.state.TimeGrid = false;
    // Makes the fourth track the reference, so the value grid follows its scale of 990 .. 1010.
    f.renderer.state.ClickedIndex = 3;
    compareWithGolden(f.draw(800, 500), QStringLiteral("dark_sheet"));
}
