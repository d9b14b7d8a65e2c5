/*
 * Paints the time diagram with one routine for screen, image and printer. DrawDiagram either
 * copies the cached image or runs paint, which takes its geometry from ComputeDiagramLayout and
 * draws value axes, grid, time axis, tracks and titles in that order, so curves lie over the grid.
 * On the way paint leaves the plot rectangle, the reference scale and the time scale in members
 * that outlive the drawing. DrawPage takes the same path but puts those members back afterwards.
 */
#include "diagram/diagram_renderer.h"

#include "core/text/datetime_text.h"
#include "core/text/float_text.h"
#include "core/text/format.h"
#include "core/text/rounding.h"
#include "diagram/diagram_stroke.h"
#include "diagram/diagram_text.h"
#include "diagram/diagram_track.h"
#include "diagram/diagram_value_axis.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kGrey = 0x808080;
constexpr std::int32_t kSilver = 0xC0C0C0;
constexpr int kLabelPointSize = 9;
constexpr int kTitlePointSize = 12;

// Holds the font used for measuring and hands the same one to the painter, so sizes must change
// through setPointSize. Measuring against the painter's device makes widths and heights fit a
// printer as well as the screen.
struct TextFont
{
    QPainter& painter;
    QFont font;

    void setPointSize(int points, int dpi)
    {
        font.setPixelSize(FontPixelHeight(points, dpi));
        painter.setFont(font);
    }
    int width(const QString& text) const
    {
        return QFontMetrics(font, painter.device()).horizontalAdvance(text);
    }
    int height() const { return QFontMetrics(font, painter.device()).height(); }
};

void setPen(QPainter& painter, std::int32_t bgr, int width)
{
    QPen pen(ColorFromBgr(bgr));
    pen.setWidth(width);
    painter.setPen(pen);
}

} // namespace

std::pair<QString, QString> TimeMarkLabels(TDateTime t, const TFormatSettings& settings)
{
    // A time that is out of range yields two empty labels instead of ending the drawing; paint
    // still draws the line of that mark.
    try {
        return {DateToStr(t, settings), TimeToStr(t, settings)};
    } catch (const std::out_of_range&) {
        return {};
    }
}

int FontPixelHeight(int pointSize, int dpi)
{
    // A point is 1/72 inch: 9 points give 12 pixels at 96 dpi and 18 at 144.
    return static_cast<int>(Round(static_cast<double>(pointSize) * dpi / 72.0));
}

QImage DiagramBackingImage(const QSize& size, qreal ratio, int dpi)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // QImage keeps its resolution per metre: 96 dpi is stored as 3780, which paint gets back as 96
    // from logicalDpiY.
    const int dotsPerMeter = static_cast<int>(Round(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

std::vector<TTrackView> StoredTrackViews(const TTrackList& tracks)
{
    std::vector<TTrackView> views;
    views.reserve(tracks.size());
    for (const auto& track : tracks)
        views.push_back(TTrackView{track->Visible, track->TrackValue, track->TrackUnit,
                                   track->Style.ScaleMinimum, track->Style.ScaleMaximum});
    return views;
}

TDeviationScale TrackDeviationScale(const TTOVR_FileContent& content, const TTrack& track)
{
    if (content.ModuleConfiguration && track.ComponentIndex < kComponentSlots)
        return DeviationScaleOf(content.ModuleConfiguration->TOVR_Components[track.ComponentIndex]);
    return TDeviationScale::Fraction;
}

void TDiagramRenderer::showMapButton()
{
    // Only the first value of the root track decides; a data set without one counts as having no
    // position.
    const PTrack first = state.content.RootTrack();
    const bool gps = first != nullptr && !first->Values.empty() &&
                     first->Values.front().GlobalPosition.GPS_Status == kGpsValid;
    if (mapLink_ == nullptr)
        return;
    mapLink_->setMapButtonVisible(gps);
    if (!gps)
        mapLink_->hideMap();
}

void TDiagramRenderer::DrawDiagram(QPainter& painter, const QRect& rect, bool force)
{
    // Comes before the cache test, so the button also follows the data when the drawing is merely
    // copied.
    showMapButton();
    if (!force && hasCacheFor(rect.size())) {
        painter.drawImage(rect.topLeft(), SaveRect);
        return;
    }
    if (!force)
        lastDrawn_ = rect.size();
    if (state.content.ShortID.isEmpty())
        return;
    paint(painter, rect);
    if (auto* image = dynamic_cast<QImage*>(painter.device())) {
        // `rect` is in logical pixels, the copy in the image's own. A drawing that fills the
        // image is kept by sharing it, which copies nothing.
        const qreal ratio = image->devicePixelRatio();
        const QRect drawn =
            QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
        SaveRect = drawn == image->rect() ? *image : image->copy(drawn);
        SaveRect.setDevicePixelRatio(ratio);
    }
    DiagramRefreshed = true;
}

void TDiagramRenderer::DrawPage(QPainter& painter, const QRect& rect)
{
    // paint overwrites these members, so they are saved around it. SaveRect and lastDrawn_ need no
    // saving for a printer: it is no QImage, and a forced drawing does not set lastDrawn_.
    const TDiagramRect plot = DiagramRect;
    const double low = ActualYScaleMin;
    const double high = ActualYScaleMax;
    const TTimeScaleDefinition timeScale = TimeScale;
    const bool refreshed = DiagramRefreshed;
    DrawDiagram(painter, rect, true);
    DiagramRect = plot;
    ActualYScaleMin = low;
    ActualYScaleMax = high;
    TimeScale = timeScale;
    DiagramRefreshed = refreshed;
}

void TDiagramRenderer::paint(QPainter& painter, const QRect& qrect)
{
    // Written back to the state, so later readers find the range in order too; the time scale
    // needs a start that is not after the end.
    if (state.SelectedEndTime <= state.SelectedStartTime)
        std::swap(state.SelectedStartTime, state.SelectedEndTime);

    const int dpi = painter.device()->logicalDpiY();
    const auto S = [dpi](int n) { return ScaleToDpi(dpi, n); };
    // Built from width and height because QRect::right() and bottom() name the last pixel inside:
    // a width of 800 from 0 gives 799 there, 800 here.
    const TDiagramRect rect{qrect.left(), qrect.top(), qrect.left() + qrect.width(),
                            qrect.top() + qrect.height()};

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    TextFont text{painter, QFont(state.FontFamily)};
    text.setPointSize(kLabelPointSize, dpi);
    const int fontHeight = FontPixelHeight(kLabelPointSize, dpi);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ColorFromBgr(state.BackgroundColor));
    painter.setBrush(ColorFromBgr(state.BackgroundColor));
    painter.fillRect(qrect, ColorFromBgr(state.BackgroundColor));
    setPen(painter, 0, 1);
    painter.drawRect(QRect(rect.left + 1, rect.top + 1, rect.width() - 2, rect.height() - 2));

    const TTrackList empty;
    const TTrackList& tracks = state.content.Tracks ? *state.content.Tracks : empty;
    std::vector<std::uint8_t> axisPositions;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (isVisible(i))
            axisPositions.push_back(tracks[i]->Style.YAxisPosition);
    }
    const TDiagramLayout layout = ComputeDiagramLayout(rect, fontHeight, dpi, axisPositions);

    // Value axes.
    std::size_t axisIndex = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!isVisible(i))
            continue;
        const TTrackView& view = state.views[i];
        // The axes were laid out for visible tracks only, so this index advances separately: with
        // tracks 0 and 2 shown, track 2 takes axes[1]. Both loops must skip the same tracks.
        const TAxisPlacement& placement = layout.axes[axisIndex++];
        const TValueAxisInput input{
            placement,
            GetScaleDivision(view.ScaleMinimum, view.ScaleMaximum, layout.SubDivs, true),
            view.TrackUnit,
            view.TrackValue,
            tracks[i]->Style.LineColor,
            state.BackgroundColor};
        DrawValueAxis(
            painter,
            LayOutValueAxis(input, layout, rect, text.font, painter.device(), state.FormatSettings),
            placement.x);
    }

    // Reference scale and value grid.
    const bool dark = state.DarkSheet;
    std::optional<TScaleDefinition> reference;
    // The clicked track lends its scale even while hidden. An index outside the views leaves no
    // reference: no value grid is drawn and the previous ActualYScale limits stay.
    if (state.ClickedIndex >= 0 &&
        static_cast<std::size_t>(state.ClickedIndex) < state.views.size()) {
        const TTrackView& view = state.views[static_cast<std::size_t>(state.ClickedIndex)];
        // The same division call serves axes and tracks, so labels, grid lines and curves share
        // the rounded limits: 0 to 97 in 5 divisions becomes 0 to 100 in steps of 20.
        reference = GetScaleDivision(view.ScaleMinimum, view.ScaleMaximum, layout.SubDivs, true);
        ActualYScaleMax = reference->UpperLimit;
        ActualYScaleMin = reference->LowerLimit;
        if (ActualYScaleMax == ActualYScaleMin)
            ActualYScaleMax = ActualYScaleMax + 1;
    }
    if (state.ValueGrid && reference) {
        setPen(painter, dark ? kGrey : kSilver, 1);
        for (const double v : ScaleMarks(*reference)) {
            int y = 0;
            if (ValueMarkY(v, *reference, layout, y))
                painter.drawLine(layout.plotLeft, y, layout.plotRight, y);
        }
    }

    // Time axis.
    const int y0 = layout.axisY;
    setPen(painter, state.LabelColor, S(3));
    painter.drawLine(layout.plotLeft, y0, layout.plotRight, y0);
    const int plotWidth = layout.plotRight - layout.plotLeft;
    // A 960-pixel plot with a 12-pixel font asks for 20 divisions; over one day that is 4320
    // seconds each, rounded to one hour, so the marks stand 40 pixels apart.
    TimeScale = GetTimeScale(state.SelectedStartTime, state.SelectedEndTime,
                             TimeSubDivisions(plotWidth, fontHeight), true);
    const double pixelsPerDay = plotWidth / (TimeScale.EndTime - TimeScale.StartTime);
    for (const TDateTime t : TimeScaleMarks(TimeScale)) {
        const double offset = (t - TimeScale.StartTime) * pixelsPerDay;
        // Tested before the cast below, since converting a double beyond the range of int is
        // undefined.
        if (!std::isfinite(offset) || std::fabs(offset) > kMaxDiagramPixel)
            continue;
        const int x = layout.plotLeft + static_cast<int>(Round(offset));
        setPen(painter, dark ? kGrey : kSilver, 1);
        painter.drawLine(x, y0 - S(3), x, state.TimeGrid ? layout.plotTop : y0);
        setPen(painter, state.LabelColor, 1);
        const auto [date, time] = TimeMarkLabels(t, state.FormatSettings);
        TextOutRotated(painter, x - text.height(), y0 + S(7) + text.width(date) + S(4), date);
        TextOutRotated(painter, x, y0 + S(7) + text.width(time) + S(4), time);
    }
    DiagramRect = TDiagramRect{layout.plotLeft, layout.plotTop, layout.plotRight, y0};

    // Tracks.
    for (std::size_t i = 0; i < state.holders.size(); ++i) {
        const auto& holder = state.holders[i];
        if (!holder || !isVisible(i))
            continue;
        const TTrack& track = *holder->Track;
        const TScaleDefinition scale = GetScaleDivision(
            state.views[i].ScaleMinimum, state.views[i].ScaleMaximum, layout.SubDivs, true);
        TTrackPlotInput input;
        input.space = DiagramRect;
        // Taken from TimeScale and not from the selection, because GetTimeScale moves the end when
        // start and end coincide; curves and time marks thus share one mapping.
        input.StartTime = TimeScale.StartTime;
        input.EndTime = TimeScale.EndTime;
        input.LowerScale = scale.LowerLimit;
        input.UpperScale = scale.UpperLimit;
        input.deviationScale = TrackDeviationScale(state.content, track);
        DrawTrack(painter, *holder, input, S(std::max<int>(track.Style.LineWidth, 0)),
                  state.Decimate);
    }

    // Title, integral, subtitle.
    painter.setBrush(ColorFromBgr(state.BackgroundColor));
    setPen(painter, state.LabelColor, 1);
    text.setPointSize(kTitlePointSize, dpi);
    const int titleY = rect.top + layout.TopMargin / 2 - text.height() / 2;
    TextOutTopLeft(painter, layout.plotLeft + plotWidth / 2 - text.width(state.DiagramTitle) / 2,
                   titleY, state.DiagramTitle);
    // A selection of -1 becomes a huge index here, but the condition below tests the sign before
    // using it.
    const auto selected = static_cast<std::size_t>(state.SelectedLine);
    if (state.SelectedLine >= 0 && selected < state.holders.size() && state.holders[selected] &&
        selected < state.views.size()) {
        const TTrackHolder& holder = *state.holders[selected];
        if (holder.Track->Style.CalculateIntegral) {
            setPen(painter, holder.Track->Style.LineColor, 1);
            // The arguments follow the numbering of the default pattern: %0 the integral, %1 the
            // unit, %2 the letter h.
            const QString integral = Format(
                state.IntegralPattern,
                {holder.current_integral, state.views[selected].TrackUnit, QStringLiteral("h")},
                state.FormatSettings);
            TextOutTopLeft(painter, layout.plotRight - text.width(integral) - 5, titleY, integral);
            setPen(painter, state.LabelColor, 1);
        }
    }
    // Back to the label size before the subtitle is measured, or it would be centred by its width
    // in the title size.
    text.setPointSize(kLabelPointSize, dpi);
    TextOutTopLeft(painter, layout.plotLeft + plotWidth / 2 - text.width(state.DiagramSubTitle) / 2,
                   rect.bottom - text.height() - S(7), state.DiagramSubTitle);
    // Gives the caller back its own font, pen, brush, render hint and background mode.
    painter.restore();
}
