/*
 * Builds a renderer with one data set in memory and paints it into an image, so that tests can
 * check single pixels. A test adds tracks with addTrack(), fills them with addValue(), calls
 * finish() to derive the holders, the views and the shown time range, and then draws. What
 * finish() derives is a snapshot, so tracks or values added later need another call.
 */
#pragma once
// Data sets and 96-dpi images for the diagram tests, painted with a font the tests load
// themselves (DejaVu Sans from Debian's fonts-dejavu-core), so that no system font setting
// changes a pixel.

#include "diagram/diagram_renderer.h"
#include "diagram/diagram_text.h"
#include "tests/support/painted_image.h"

#include <QImage>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace diagram_test {

// Times count in days with the time of day as the fraction, so .5 is noon.
constexpr TDateTime kStart = 45356.5; // 5 March 2024 12:00
constexpr double kHour = 1.0 / 24;

using painted_image::makeImage;
using painted_image::testFontFamily;

struct TrackSpec
{
    QString name;
    QString unit;
    std::int32_t color = 0;
    std::uint8_t axis = 0; // YAxisPosition
    double scaleMin = 0;
    double scaleMax = 100;
    std::uint8_t lineStyle = kLineStyleLine;
    std::uint8_t lineWidth = 1;
    std::int32_t smoothRange = 0;
    bool integral = false;
    bool visible = true;
};

// A renderer with one data set; values are added to its tracks afterwards.
class DiagramFixture
{
public:
    TDiagramRenderer renderer;

    DiagramFixture()
    {
        renderer.state.content = NewFileContent();
        renderer.state.content.ShortID = QStringLiteral("4-123-1");
        renderer.state.FontFamily = testFontFamily();
        renderer.state.FormatSettings = DefaultFormatSettings();
    }

    // The returned reference stays valid while more tracks are added, because the vector holds
    // pointers and each track has its own allocation. It ends when the track is removed from the
    // data set.
    TTrack& addTrack(const TrackSpec& spec)
    {
        auto track = std::make_unique<TTrack>();
        track->TrackValue = spec.name;
        track->TrackUnit = spec.unit;
        track->Visible = spec.visible;
        TTrackStyle& s = track->Style;
        s.Valid = true;
        s.Visible = spec.visible;
        s.LineColor = spec.color;
        s.LineWidth = spec.lineWidth;
        s.LineStyle = spec.lineStyle;
        s.YAxisPosition = spec.axis;
        s.ScaleMinimum = spec.scaleMin;
        s.ScaleMaximum = spec.scaleMax;
        s.SmoothRange = spec.smoothRange;
        s.CalculateIntegral = spec.integral;
        TTrack& ref = *track;
        renderer.state.content.Tracks->push_back(std::move(track));
        return ref;
    }

    static void addValue(TTrack& track, TDateTime time, double mean, double deviation = 0,
                         std::int32_t specifier = kSpecPlain, double spread = 0)
    {
        TTrackValue v;
        v.TimeStamp = time;
        // Minimum and maximum lie `spread` to either side of the mean; with a spread of 0 both
        // equal it.
        v.Result = TResult{mean, deviation, mean - spread, mean + spread, specifier};
        if (track.Values.empty())
            track.FirstTimeStamp = time;
        track.LastTimeStamp = time;
        track.Values.push_back(v);
    }

    // One holder per track, the range over all values.
    void finish()
    {
        renderer.state.holders.clear();
        // Only the first and the last value of each track are looked at, which gives the full
        // range when times ascend. Without any values the range stays reversed, from 1e9 to -1e9.
        TDateTime first = 1e9, last = -1e9;
        for (const auto& track : *renderer.state.content.Tracks) {
            renderer.state.holders.push_back(std::make_unique<TTrackHolder>(track.get()));
            if (!track->Values.empty()) {
                first = std::min(first, track->Values.front().TimeStamp);
                last = std::max(last, track->Values.back().TimeStamp);
            }
        }
        renderer.state.views = StoredTrackViews(*renderer.state.content.Tracks);
        renderer.state.SelectedStartTime = first;
        renderer.state.SelectedEndTime = last;
    }

    QImage draw(int width, int height)
    {
        QImage image = makeImage(width, height);
        QPainter painter(&image);
        // Forced, so that a changed state shows even when the size is the same as before.
        renderer.DrawDiagram(painter, QRect(0, 0, width, height), true);
        painter.end();
        return image;
    }
};

// Red is the lowest byte of the argument: 0x0000FF gives pure red.
inline QRgb rgbOf(std::int32_t bgr)
{
    return ColorFromBgr(bgr).rgb();
}

} // namespace diagram_test
