/*
 * Shows a real map form and feeds it tracks, single values and input events, then compares
 * markers, titles, zoom and pixel positions with worked-out numbers. The fixture shows the form
 * and waits for its window before each test body, so projections and grabs work on a widget with
 * its final size. Mouse, wheel and tooltip events go straight to the map widget, and the checks
 * convert between geographic positions and pixels under the view of that moment. One test uses the
 * map widget alone to watch its start-up signal.
 */
#include "map/windows/map_widget.h"
#include "map/windows/maps_form.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

constexpr TDateTime kDay = 45352; // 2024-03-01
// Times count in days, so an hour is a fraction of one: kDay + 0.5 * kHour is half past midnight.
constexpr double kHour = 1.0 / 24;

// Makes one value per position, an hour apart from kDay on, with the mean value 100 plus the hour.
// The value at index 1 therefore lies at 01:00 and reads 101, which lets a test tell from a
// marker's title which value it came from.
TTrack radonTrack(std::initializer_list<TGeoPoint> positions, std::uint8_t firstStatus = 1)
{
    TTrack track;
    track.TrackValue = QStringLiteral("Rn-222");
    track.TrackUnit = QStringLiteral("Bq/m³");
    double hour = 0;
    for (const TGeoPoint& position : positions) {
        TTrackValue value;
        value.TimeStamp = kDay + hour * kHour;
        // The list is still empty on the first turn only, so firstStatus reaches the first value
        // and the others get 1.
        value.GlobalPosition.GPS_Status = track.Values.empty() ? firstStatus : 1;
        value.GlobalPosition.Lattitude = position.Lattitude;
        value.GlobalPosition.Longitude = position.Longitude;
        value.Result.MeanValue = 100 + hour;
        track.Values.push_back(value);
        hour += 1;
    }
    return track;
}

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

class MapsFormTest : public testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test measures pixels on a window
    // that never appeared.
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Goes through the current centre, zoom and widget size, so a result is stale once the view
    // changes. Rounding to a whole pixel suits grabs and events, not the exact comparisons.
    QPoint pixel(const TGeoPoint& position) const { return form.map1->pixelOf(position).toPoint(); }

    TMapsForm form;
    // Five values at hours 0 to 4; those at hours 2 and 4 have the position 0, 0, which yields no
    // marker.
    const TTrack track =
        radonTrack({{47.370, 8.540}, {47.376, 8.548}, {0, 0}, {47.381, 8.530}, {0, 0}});
};

TEST_F(MapsFormTest, OpensWithItsCaptionAndSize)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Map"));
    EXPECT_EQ(form.size(), QSize(608, 437));
    EXPECT_EQ(form.map1->zoomLevel(), 12);
    EXPECT_EQ(form.map1->headLinkCount(), 0);
}

TEST_F(MapsFormTest, DrawsMarkersAtTheirPixels)
{
    form.map1->setCenter({0, 0});
    form.map1->setZoomLevel(2);
    form.map1->addMarker({0, 90}, QStringLiteral("east"));
    form.map1->addMarker({kMaxMercatorLatitude, 0}, QStringLiteral("north"));
    const QSizeF size = form.map1->size();
    const QPointF middle(size.width() / 2, size.height() / 2);
    // At zoom 2 the world is 1024 pixels square: a quarter turn east is 256 pixels.
    expectNear(form.map1->pixelOf({0, 90}), middle + QPointF(256, 0), 1e-6);
    // The northern edge lies half of the 1024 pixels above the middle, and y grows downwards,
    // hence minus 512.
    expectNear(form.map1->pixelOf({kMaxMercatorLatitude, 0}), middle - QPointF(0, 512), 1e-6);

    const QImage image = form.map1->grab().toImage();
    const QColor east = image.pixelColor(pixel({0, 90}));
    EXPECT_GT(east.red(), 180);
    EXPECT_LT(east.green(), 90);
    // Longitude 45 is 128 pixels away from the east marker, so the light map must show here, not
    // the marker's red.
    const QColor between = image.pixelColor(pixel({0, 45}));
    EXPECT_GT(between.green(), 180);
}

TEST_F(MapsFormTest, DrawDataFitsTheTrackAndNamesTheRange)
{
    // The range starts after the value at hour 0, and hours 2 and 4 have no position. That leaves
    // hours 1 and 3, so two markers, the first reading 100 + 1.
    form.drawData(nullptr, &track, kDay + 0.5 * kHour, kDay + 4 * kHour);
    const auto& markers = form.map1->markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].Title, QStringLiteral("Rn-222: 101.00Bq/m³"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rn-222 1-3-24 00:30:00 - 1-3-24 04:00:00"));
    // Corner A (before the range) and the last value with a position lie inside the map, not at 0,
    // 0.
    const QRect inside = form.map1->rect().adjusted(10, 10, -10, -10);
    for (const TGeoPoint corner : {TGeoPoint{47.370, 8.540}, TGeoPoint{47.381, 8.530}})
        EXPECT_TRUE(inside.contains(pixel(corner)));
    EXPECT_FALSE(form.map1->rect().contains(pixel({0, 0})));
    // The form opens at zoom 12, so at least 13 proves that the fit zoomed in on the track.
    EXPECT_GE(form.map1->zoomLevel(), 13);
    EXPECT_LE(form.map1->zoomLevel(), kMaxFitZoom);
}

TEST_F(MapsFormTest, FitFollowsAResizeUntilTheUserMovesTheMap)
{
    form.drawData(nullptr, &track, kDay, kDay + 4 * kHour);
    const double fitted = form.map1->zoomLevel();
    form.resize(1400, 1000);
    // The resize has to be delivered before the zoom is read, or the old fit would still be seen.
    QApplication::processEvents();
    EXPECT_GT(form.map1->zoomLevel(), fitted);
    // Setting the zoom directly counts as moving the map: the next resize must leave 3 alone
    // instead of fitting again.
    form.map1->setZoomLevel(3);
    form.resize(608, 437);
    QApplication::processEvents();
    EXPECT_EQ(form.map1->zoomLevel(), 3);
}

TEST_F(MapsFormTest, TrackWithoutFirstFixHidesTheForm)
{
    // Draws a good track first, so that the form is visible and has markers which the second call
    // must remove.
    form.drawData(nullptr, &track, kDay, kDay + 4 * kHour);
    // Only the first value has status 0. The second has a status and a position, yet the form is
    // still hidden.
    const TTrack noFix = radonTrack({{47.370, 8.540}, {47.376, 8.548}}, 0);
    form.drawData(nullptr, &noFix, kDay, kDay + 4 * kHour);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.map1->markers().empty());
}

TEST_F(MapsFormTest, AddValueCentresOneMarkerAtZoom15)
{
    form.addValue(46.95, 7.44, QStringLiteral("Rn"), QStringLiteral("42 Bq/m³"));
    ASSERT_EQ(form.map1->markers().size(), 1u);
    EXPECT_EQ(form.map1->markers()[0].Title, QStringLiteral("Rn: 42 Bq/m³"));
    EXPECT_EQ(form.map1->zoomLevel(), 15);
    const QSizeF size = form.map1->size();
    expectNear(form.map1->pixelOf({46.95, 7.44}), QPointF(size.width() / 2, size.height() / 2),
               1e-6);
    // The position 0, 0 counts as none: it adds no marker and also clears the earlier one.
    form.addValue(0, 0, QStringLiteral("Rn"), QStringLiteral("1"));
    EXPECT_TRUE(form.map1->markers().empty());
}

TEST_F(MapsFormTest, DragMovesTheMapWithThePointer)
{
    form.addValue(46.95, 7.44, QStringLiteral("Rn"), QStringLiteral("42"));
    const TGeoPoint place{46.951, 7.442};
    const QPointF before = form.map1->pixelOf(place);
    const QPoint from(200, 150);
    QTest::mousePress(form.map1, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(form.map1, from + QPoint(20, -10));
    // Both moves are measured from the press point. The map must end 60, -35 away, not at the sum
    // of both offsets, 80, -45.
    QTest::mouseMove(form.map1, from + QPoint(60, -35));
    QTest::mouseRelease(form.map1, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, -35));
    expectNear(form.map1->pixelOf(place), before + QPointF(60, -35), 1e-6);
    // Moving without a button held no longer pans.
    QTest::mouseMove(form.map1, from);
    expectNear(form.map1->pixelOf(place), before + QPointF(60, -35), 1e-6);
}

TEST_F(MapsFormTest, WheelZoomsAboutThePointer)
{
    form.addValue(46.95, 7.44, QStringLiteral("Rn"), QStringLiteral("42"));
    struct Case
    {
        QPoint at;
        int angle;
        double zoom;
    };
    // The cases build on each other from zoom 15, with 120 angle units to a level: 15 + 1 = 16, 16
    // - 2 = 14, 14 + 1 = 15. Reordering them changes the expected zooms.
    const Case cases[] = {{{120, 80}, 120, 16}, {{450, 300}, -240, 14}, {{30, 390}, 120, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Must be read before the event, as it is the place that has to stay under the pointer.
        const TGeoPoint under = form.map1->positionAt(c.at);
        QWheelEvent wheel(c.at, form.map1->mapToGlobal(c.at), QPoint(), QPoint(0, c.angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.map1, &wheel);
        EXPECT_EQ(form.map1->zoomLevel(), c.zoom);
        expectNear(form.map1->pixelOf(under), QPointF(c.at), 1e-6);
    }
}

TEST_F(MapsFormTest, MarkerTitleIsItsTooltip)
{
    form.addValue(46.95, 7.44, QStringLiteral("Rn"), QStringLiteral("42 Bq/m³"));
    const QPoint at = pixel({46.95, 7.44});
    QHelpEvent onMarker(QEvent::ToolTip, at + QPoint(2, 1), form.map1->mapToGlobal(at));
    QApplication::sendEvent(form.map1, &onMarker);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Rn: 42 Bq/m³"));
    QHelpEvent away(QEvent::ToolTip, at + QPoint(40, 40), form.map1->mapToGlobal(at));
    QApplication::sendEvent(form.map1, &away);
    // The text may vanish with a delay, so it is polled rather than read at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 2000));
}

TEST(MapWidget, ReportsInitialisedOnceWhenFirstShown)
{
    TMapWidget map;
    QSignalSpy initialized(&map, &TMapWidget::mapInitialized);
    map.show();
    // The spy counts only signals that come during the wait, so this also requires the signal to
    // arrive from the event loop after show() has returned.
    EXPECT_TRUE(initialized.wait(2000));
    map.hide();
    map.show();
    QApplication::processEvents();
    EXPECT_EQ(initialized.count(), 1);
}

TEST_F(MapsFormTest, ScreenshotWithThreeMarkers)
{
    const TTrack three = radonTrack({{47.370, 8.540}, {47.376, 8.548}, {47.381, 8.530}});
    form.drawData(nullptr, &three, kDay, kDay + 4 * kHour);
    ASSERT_EQ(form.map1->markers().size(), 3u);
    const QString path = qEnvironmentVariable("MKESTRA_MAP_SCREENSHOT");
    // Without the variable the test checks the marker count only and writes no picture.
    if (!path.isEmpty()) {
        EXPECT_TRUE(form.grab().save(path));
    }
}

} // namespace
