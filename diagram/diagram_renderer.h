#pragma once
// The time diagram of one data set: one routine that paints it into a rectangle of any painter
// (screen, image, printer), with a cached copy for repaints of an unchanged size.

#include "core/model/track_holder.h"
#include "core/text/format_settings.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_scales.h"
#include "diagram/diagram_value_axis.h"
#include "evaluation/result_uncertainty.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The map button of the panel and the map window; the diagram only shows, hides and closes.
class TDiagramMapLink
{
public:
    virtual ~TDiagramMapLink() = default;
    virtual void setMapButtonVisible(bool visible) = 0;
    virtual void hideMap() = 0;
};

// Sheet colours (BGR).
constexpr std::int32_t kLightBackground = 0xFFFFFF;
constexpr std::int32_t kLightLabel = 0x000000;
constexpr std::int32_t kDarkBackground = 0x4F4F2F;
constexpr std::int32_t kDarkLabel = 0xFFFFFF;

// How one view shows a track. The track list is shared by every copy of a data set, so what
// one card shows differently (a track hidden, a name in the user's language) lives here.
struct TTrackView
{
    bool Visible = false;
    QString TrackValue; // the name, translated for display
    QString TrackUnit;  // translated for display
    // The value axis: the style's, or the extent of the shown values where the track scales
    // automatically (each card its own range).
    double ScaleMinimum = 0;
    double ScaleMaximum = 0;
};

// The tracks as their stored flags and names show them.
std::vector<TTrackView> StoredTrackViews(const TTrackList& tracks);

// The scale of the Deviation of the track's results (its component's).
TDeviationScale TrackDeviationScale(const TTOVR_FileContent& content, const TTrack& track);

// What the diagram shows; the panel keeps it in step with its controls.
struct TDiagramState
{
    TTOVR_FileContent content;
    // One per line of the track list, in list order (the panel's check list carries them).
    std::vector<std::unique_ptr<TTrackHolder>> holders;
    // One per track, in list order; a track without one is not shown.
    std::vector<TTrackView> views;
    TDateTime SelectedStartTime = 0;
    TDateTime SelectedEndTime = 0;
    bool TimeGrid = true;
    bool ValueGrid = true;
    bool DarkSheet = false;
    std::int32_t BackgroundColor = kLightBackground;
    std::int32_t LabelColor = kLightLabel;
    std::int32_t ClickedIndex = 0; // track whose scale the value grid follows
    int SelectedLine = -1;         // selected list line, -1 for none
    QString DiagramTitle;
    QString DiagramSubTitle;
    QString FontFamily;
    QString IntegralPattern = QStringLiteral("Integral: %0:f (%1:s) * %2:s");
    TFormatSettings FormatSettings = RegionalFormatSettings();
    // Merge the strokes of points sharing a pixel column where the image stays the same.
    bool Decimate = true;
};

class TDiagramRenderer
{
public:
    TDiagramState state;

    // Not owned; nullptr for none (nothing to show or hide then).
    void setMapLink(TDiagramMapLink* link) { mapLink_ = link; }

    // Paints the diagram into `rect`. Without `force`, a rectangle of the size of the last such
    // drawing only gets the cached copy. A drawing into a QImage leaves a copy in SaveRect.
    void DrawDiagram(QPainter& painter, const QRect& rect, bool force);
    // Paints the diagram in full onto a page (a printer), leaving the screen's cached drawing and
    // the results the mouse reads (plot, reference scale, time scale) as they were.
    void DrawPage(QPainter& painter, const QRect& rect);
    // True when a drawing without force would only copy the cached drawing.
    bool hasCacheFor(const QSize& size) const
    {
        return lastDrawn_ && *lastDrawn_ == size && !SaveRect.isNull();
    }
    // The next DrawDiagram paints in full.
    void dropCache() { lastDrawn_.reset(); }

    // Results of the last drawing.
    TDiagramRect DiagramRect;
    double ActualYScaleMin = 0;
    double ActualYScaleMax = 0;
    QImage SaveRect;
    bool DiagramRefreshed = false;
    TTimeScaleDefinition TimeScale;

    // True when the track at `index` of the list is shown.
    bool isVisible(std::size_t index) const
    {
        return index < state.views.size() && state.views[index].Visible;
    }

private:
    void paint(QPainter& painter, const QRect& rect);
    void showMapButton();

    TDiagramMapLink* mapLink_ = nullptr;
    std::optional<QSize> lastDrawn_;
};

// The two labels of a time mark: the date (short date format) and the time (long time format)
// in the given regional format; empty for a time outside the calendar.
std::pair<QString, QString> TimeMarkLabels(TDateTime t, const TFormatSettings& settings);

// Pixel height of a font of `pointSize` points on a device of `dpi`.
int FontPixelHeight(int pointSize, int dpi);

// The image a screen drawing of `size` logical pixels is painted into: `ratio` device pixels per
// logical pixel, so that a high-density screen gets a sharp drawing, and `dpi` logical dots per
// inch, on which the diagram's lengths depend.
QImage DiagramBackingImage(const QSize& size, qreal ratio, int dpi);
