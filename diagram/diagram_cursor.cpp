/*
 * Builds a snapshot of the crosshair, box and texts for one mouse position, then paints it without
 * consulting the renderer again. CursorReadout fixes the geometry, colours and font,
 * DrawCursorReadout paints exactly those, and area derives the touched region from the same
 * fields, so the three must change together.
 */
#include "diagram/diagram_cursor.h"

#include "core/text/float_text.h"
#include "diagram/diagram_interaction.h"
#include "diagram/diagram_text.h"

#include <QFontMetrics>

namespace {

constexpr int kBoxWidth = 65;
constexpr int kBoxHeight = 50;
constexpr int kBoxGap = 5;    // between the cursor and the box
constexpr int kTextInset = 5; // between the box's corner and its first text

} // namespace

QRegion TCursorReadout::area() const
{
    if (!shown)
        return QRegion();
    // The corners of this QRect are inclusive, so a vertical line becomes a rectangle one pixel
    // wide.
    QRegion region(QRect(vertical.p1(), vertical.p2()).normalized());
    region += QRect(horizontal.p1(), horizontal.p2()).normalized();
    region += box;
    // A long value text can run past the box, so the text extents are added separately.
    for (const QRect& rect : textRects)
        region += rect;
    return region;
}

TCursorReadout CursorReadout(const TDiagramRenderer& renderer, TDateTime t, int X, int Y)
{
    TCursorReadout readout;
    const TDiagramRect& r = renderer.DiagramRect;
    if (!TDiagramInteraction::InsidePlot(r, X, Y))
        return readout;
    const TDiagramState& state = renderer.state;
    readout.shown = true;
    readout.vertical = QLine(X, r.top, X, r.bottom - 1);
    readout.horizontal = QLine(r.left, Y, r.right - 1, Y);

    int x1 = X + kBoxGap;
    // The box may overhang the plot's right edge by up to 10 pixels before it flips. With r.right
    // = 500, X = 440 keeps it at 445, while X = 441 moves it left to 371.
    if (X + kBoxGap + kBoxWidth > r.right + 10)
        x1 = X - kBoxGap - kBoxWidth;
    // The box sits above the cursor unless that would put it over the top of the image: Y = 55
    // gives 0, so it drops to 60.
    int y1 = Y - kBoxGap - kBoxHeight;
    if (y1 < 1)
        y1 = Y + kBoxGap;
    readout.box = QRect(x1, y1, kBoxWidth, kBoxHeight);

    // Number, unit and colour of one track: the one whose scale the value grid shows.
    QString unit;
    const auto reference = static_cast<std::size_t>(state.ClickedIndex);
    // Without a valid reference track the unit stays empty and the colour 0, but the value is
    // still shown.
    if (state.ClickedIndex >= 0 && reference < state.views.size()) {
        unit = state.views[reference].TrackUnit;
        if (state.content.Tracks && reference < state.content.Tracks->size())
            readout.color = (*state.content.Tracks)[reference]->Style.LineColor;
    }
    // Rows grow downward, so r.bottom maps to the scale's minimum. With top 100, bottom 300 and a
    // scale of 0 to 10, Y = 250 reads 2.5. InsidePlot has already excluded a plot of zero height.
    const double v = renderer.ActualYScaleMin -
                     static_cast<double>(Y - r.bottom) *
                         (renderer.ActualYScaleMax - renderer.ActualYScaleMin) / (r.bottom - r.top);
    const auto [date, time] = TimeMarkLabels(t, state.FormatSettings);
    readout.texts = {date, time,
                     FloatToStrF(v, ffGeneral, 3, 0, state.FormatSettings) + QLatin1Char(' ') +
                         unit};
    readout.background = state.BackgroundColor;
    readout.font = QFont(state.FontFamily);
    readout.font.setPixelSize(kReadoutFontHeight);
    const QFontMetrics metrics(readout.font);
    for (std::size_t i = 0; i < readout.texts.size(); ++i)
        readout.textRects[i] =
            QRect(x1 + kTextInset, y1 + kTextInset + static_cast<int>(i) * kReadoutFontHeight,
                  metrics.horizontalAdvance(readout.texts[i]), metrics.height());
    return readout;
}

void DrawCursorReadout(QPainter& painter, const TCursorReadout& readout)
{
    if (!readout.shown)
        return;
    painter.save();
    // Antialiasing could spread the lines beyond the one-pixel strips that area reports.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Inverted, so that the crosshair shows on either sheet and over every track.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(readout.vertical);
    painter.drawLine(readout.horizontal);
    // The box and texts need normal painting again, or they would be combined with the drawing
    // beneath.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(readout.box, ColorFromBgr(readout.background));
    painter.setFont(readout.font);
    painter.setPen(ColorFromBgr(readout.color));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ColorFromBgr(readout.background));
    for (std::size_t i = 0; i < readout.texts.size(); ++i)
        TextOutTopLeft(painter, readout.textRects[i].left(), readout.textRects[i].top(),
                       readout.texts[i]);
    painter.restore();
}
