/*
 * Paints a stored spectrum with its header, region bands, bars and axis labels, or just refreshes
 * the read-out under the cursor. DrawSpectrum decodes the value, sets the font and then drives a
 * short-lived SpectrumDrawing, which measures its text and computes its geometry once on
 * construction. The cursor position selects the path: 0 draws everything, any other value repaints
 * the bars and the read-out over the picture already there. Both paths use the same scale and bar
 * functions, so the second fits exactly onto the first.
 */
#include "basicdata/spectrum_painter.h"

#include "basicdata/spectrum_header.h"
#include "basicdata/spectrum_layout.h"
#include "basicdata/spectrum_source.h"
#include "core/text/float_text.h"
#include "core/text/format.h"
#include "core/text/rounding.h"
#include "diagram/diagram_renderer.h"
#include "diagram/diagram_text.h"
#include "evaluation/spectrometer_evaluation.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

// A box covering left..right-1 and top..bottom-1, in whatever order the corners come.
void drawBox(QPainter& painter, int x1, int y1, int x2, int y2)
{
    // A one-pixel outline reaches one pixel beyond the size given to drawRect, hence the
    // subtraction: corners 10 and 20 paint pixels 10 to 19. Bars pass their bottom edge first,
    // which is why the corners are sorted.
    painter.drawRect(std::min(x1, x2), std::min(y1, y2), std::max(std::abs(x2 - x1) - 1, 0),
                     std::max(std::abs(y2 - y1) - 1, 0));
}

void setColors(QPainter& painter, const QColor& pen, const QBrush& brush)
{
    painter.setPen(QPen(pen, 1));
    painter.setBrush(brush);
}

// A rounded whole number, or the value's own text where it has none (not a number).
QString roundedText(double value)
{
    std::int64_t rounded = 0;
    return TryRound(value, rounded) ? QString::number(rounded) : FloatToStr(value);
}

// The read-out's %d fields need an integer, so a value that cannot be rounded is shown as 0 there,
// whereas the axis labels use roundedText.
std::int64_t roundedOrZero(double value)
{
    std::int64_t rounded = 0;
    return TryRound(value, rounded) ? rounded : 0;
}

} // namespace

QFont SpectrumFont(const QString& family, int dpi)
{
    QFont font(family);
    // The size is set in pixels worked out from the target's own resolution, so text and layout
    // grow together on a printer.
    font.setPixelSize(FontPixelHeight(kSpectrumPointSize, dpi));
    return font;
}

// Sample texts are measured instead of the real ones, so the layout depends on the font alone and
// does not move when counts or times change.
TSpectrumTextMetrics MeasureSpectrumText(const QFontMetrics& metrics)
{
    TSpectrumTextMetrics m;
    m.TextHeight = metrics.height();
    m.HeaderColumn = metrics.horizontalAdvance(QStringLiteral("SampleTime: 9999999999999 sec."));
    m.LabelColumn = metrics.horizontalAdvance(QStringLiteral("ZZZZZZZZ"));
    m.EnergyLabel = metrics.horizontalAdvance(QStringLiteral("10000 keV"));
    m.VoltageLabel = metrics.horizontalAdvance(QStringLiteral("9999 mV"));
    m.ChannelLabel = metrics.horizontalAdvance(QStringLiteral("16384"));
    m.ChannelNumber = metrics.horizontalAdvance(QStringLiteral("99999"));
    return m;
}

namespace {

// One drawing pass over one spectrum. It keeps references to the painter and the source, so both
// must outlive it. The painter's font must be set before construction, since the metrics and the
// whole geometry are taken from it there.
class SpectrumDrawing
{
public:
    SpectrumDrawing(QPainter& painter, const QRect& rect, const TSpectrumSource& source)
        : painter_(painter), metrics_(painter.font(), painter.device()), source_(source),
          left_(rect.left()), top_(rect.top()), right_(rect.left() + rect.width()),
          bottom_(rect.top() + rect.height()), textMetrics_(MeasureSpectrumText(metrics_)),
          geometry_(
              SpectrumGeometry(left_, top_, right_, bottom_, textMetrics_, source.ChannelCount))
    {
    }

    const TSpectrumGeometry& geometry() const { return geometry_; }

    void frame() { drawBox(painter_, left_, top_, right_, bottom_); }

    void header()
    {
        painter_.setPen(Qt::black);
        for (const TPlacedText& text : SpectrumHeaderTexts(
                 spectrum(), source_.Configuration, source_.Revision, geometry_, left_, top_))
            TextOutTopLeft(painter_, text.x, text.y, text.text);
    }

    void plotFrame()
    {
        setColors(painter_, Qt::black, Qt::white);
        drawBox(painter_, geometry_.X0, geometry_.Y0, geometry_.X0 + geometry_.V, geometry_.Y1);
    }

    void regionBands()
    {
        // The comparison relies on the order of the mode values: modes from this one upwards are
        // drawn without bands.
        if (source_.Configuration.CalculationMode >= smCoreGammaLog)
            return;
        TROIList rois;
        try {
            GetROIList(source_.FormatWord, source_.Revision, source_.Configuration, rois);
        } catch (const EInvalidOp&) {
            return; // a calibration without pulse heights has no regions to show
        }
        const TSpectrumGeometry& g = geometry_;
        // The reported count is capped at the list's capacity so that the loop cannot read past
        // its end.
        for (int i = 0; i < std::min<int>(rois.RoiCount, kMaxRois); ++i) {
            const TROI& roi = rois.List[static_cast<std::size_t>(i)];
            // Bands are stacked downwards from the top of the plot, one per region, so overlapping
            // channel ranges do not hide each other's labels.
            const int y = g.Y0 + i * (g.h + g.g);
            setColors(painter_, Qt::black, Qt::NoBrush);
            drawBox(painter_, left_ + 2 * g.l, y, g.X0 + g.V, y + g.h);
            TextOutTopLeft(painter_, left_ + 3 * g.l, y + g.l, roi.RoiLabel);
            const int x0 = g.X0 + static_cast<int>(Round(roi.SpecChannelLo * g.w));
            // One is added so that the band reaches the upper edge of its last channel: channels
            // 10 to 19 at a width of 4 span 40 to 80 pixels from X0.
            const int x1 = g.X0 + static_cast<int>(Round((roi.SpecChannelHi + 1) * g.w));
            setColors(painter_, kGrey, kSilver);
            drawBox(painter_, x0, y, x1, y + g.h);
            // The two lines carry the band's limits down to the axis, where the bars stand.
            painter_.drawLine(x0, y + g.h, x0, g.Y1);
            painter_.drawLine(x1, y + g.h, x1, g.Y1);
            painter_.setPen(Qt::red);
            TextOutTopLeft(
                painter_, x0 + g.l, y + g.l,
                QString::number(SumChannels(roi.SpecChannelLo, roi.SpecChannelHi, spectrum())));
        }
    }

    // Draws the bars from firstChannel on, without clearing the area first. Repainting with an
    // unchanged scale therefore puts the same pixels back, including those a read-out outline had
    // coloured.
    void bars(const TSpectrumScale& scale, int firstChannel)
    {
        setColors(painter_, kGrey, kSilver);
        const int d = BarHalfWidth(geometry_.w);
        for (int i = firstChannel; i < source_.ChannelCount; ++i) {
            const int q = BarHeight(scale, spectrum().Channel[static_cast<std::size_t>(i)]);
            // Zero heights are skipped, because drawBox would still draw a line on the axis for
            // them.
            if (q > 0) {
                const int x = ChannelCentre(geometry_, i);
                drawBox(painter_, x - d, geometry_.Y1, x + d, geometry_.Y1 - q);
            }
        }
    }

    void axisLabels()
    {
        const TSpectrumGeometry& g = geometry_;
        painter_.setPen(Qt::black);
        const int step = LabelStep(g.f, g.w);
        for (int i = 0; i < source_.ChannelCount; i += step) {
            // The window offset turns the stored index into the channel number shown to the user;
            // with an offset of 100, index 5 is labelled 105.
            const QString channel =
                QString::number(i + static_cast<int>(source_.Configuration.WindowOffset));
            // Turned text is anchored at its lower end, so its own width is added to make each
            // label end one margin below the axis. Half the text height centres it on the channel.
            TextOutRotated(painter_, ChannelCentre(g, i) - g.f / 2,
                           g.Y1 + g.l + metrics_.horizontalAdvance(channel), channel);
            // Voltage and energy belong to the channel's upper edge, not its centre, so they stand
            // beside the channel number.
            const int r = ChannelUpperEdge(g, i) - g.f / 2;
            const double millivolts = pulseHeight(i);
            const QString voltage = roundedText(millivolts) + QStringLiteral(" mV");
            // The width reserved for a channel number is added to the offset, which puts the
            // voltages in a second row below the numbers.
            TextOutRotated(painter_, r,
                           g.Y1 + g.l + textMetrics_.ChannelNumber +
                               metrics_.horizontalAdvance(voltage),
                           voltage);
            TextOutRotated(painter_, r, g.Y0 - g.l,
                           roundedText(energyOf(millivolts)) + QStringLiteral(" keV"));
        }
    }

    void readOut(const TSpectrumScale& scale, int mouseX)
    {
        const TSpectrumGeometry& g = geometry_;
        // With no channel selected the method ends before it clears anything, so the previous
        // read-out text stays.
        const std::optional<int> selected = CursorChannel(g, source_.ChannelCount, mouseX);
        if (!selected)
            return;
        const int a = *selected;
        const int x = left_ + 4 * g.l + 4 * g.m;
        // The old text must be wiped before new text is drawn over it. The rectangle's corners are
        // inclusive, so ending at right_ - 2 spares the outer frame at right_ - 1.
        painter_.fillRect(
            QRect(QPoint(x, top_ + g.l), QPoint(right_ - 2, top_ + 2 * g.f + 2 * g.l + 2)),
            Qt::white);
        // The pulse height and energy of the axis mark the cursor stands on.
        const double millivolts = pulseHeight(a - 1);
        // CursorChannel returns at least 1 and at most the last channel, so both this index and a
        // - 1 are within range.
        const std::int32_t count = spectrum().Channel[static_cast<std::size_t>(a)];
        painter_.setPen(Qt::red);
        TextOutTopLeft(painter_, x + g.l, top_ + g.l,
                       Format(QStringLiteral("Selected: (%d) %d mv / %d keV"),
                              {a, roundedOrZero(millivolts), roundedOrZero(energyOf(millivolts))}));
        TextOutTopLeft(painter_, x + g.l, top_ + g.l + g.f,
                       Format(QStringLiteral("Counts: %d cts"), {count}));
        const int centre = ChannelCentre(g, a);
        const int d = BarHalfWidth(g.w);
        setColors(painter_, Qt::red, Qt::NoBrush);
        // Centre, half width and height are the ones bars() uses, so the outline lies exactly on
        // the bar's border and the next call of bars() paints over it.
        drawBox(painter_, centre - d, g.Y1, centre + d, g.Y1 - BarHeight(scale, count));
    }

private:
    // Requires a decoded spectrum; DrawSpectrum returns before calling a method that reads it when
    // there is none.
    const TSpectrum& spectrum() const { return *source_.Spectrum; }

    double pulseHeight(int channel) const
    {
        // The resolution code is converted to a full channel count, and the offset is added
        // because the stored channels may be a window that starts higher up.
        return ChannelToVoltage(channel + source_.Configuration.WindowOffset,
                                ChannelCountFromCode(source_.Configuration.ADCResolution),
                                source_.Format.RefVoltage, true);
    }
    double energyOf(double millivolts) const
    {
        return VoltageToEnergy(source_.Revision, source_.Format.RefVoltage, millivolts,
                               source_.Configuration);
    }

    QPainter& painter_;
    // The declaration order matters: the metrics are initialized before the text sizes, and those
    // before the geometry computed from them.
    QFontMetrics metrics_;
    const TSpectrumSource& source_;
    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    TSpectrumTextMetrics textMetrics_;
    TSpectrumGeometry geometry_;
};

} // namespace

// Draws one value into the rectangle. The suffix and the largest count are outputs, both set even
// when the value has no spectrum. A mouseX other than 0 expects an earlier full drawing in the
// same place with the same scale.
void DrawSpectrum(QPainter& painter, const QRect& rect, const TTOVR_ModuleID& module,
                  const TComponentInformation& component, const TTrackValue& value, QString& suffix,
                  std::int32_t viewFlags, std::int32_t& maximum, std::int32_t zoom, int mouseX,
                  const QString& fontFamily)
{
    const TSpectrumSource source = DecodeSpectrumSource(module, component, value);
    suffix = SpectrumValueSuffix(source.Configuration.CalculationMode, value.Result.Specifier);

    painter.save();
    // This has to come before the drawing object, whose constructor measures the current font.
    painter.setFont(SpectrumFont(fontFamily, painter.device()->logicalDpiY()));
    SpectrumDrawing drawing(painter, rect, source);
    const bool fullDrawing = mouseX == 0;
    if (fullDrawing) {
        setColors(painter, Qt::black, Qt::white);
        drawing.frame();
    }
    maximum = source.Spectrum ? LargestCount(*source.Spectrum, source.ChannelCount) : 0;
    if (!source.Spectrum) {
        // The early return needs its own restore to match the save above; the caller gets an empty
        // frame on a full drawing.
        painter.restore();
        return;
    }
    if (fullDrawing) {
        drawing.header();
        drawing.plotFrame();
    }
    if (drawing.geometry().hasPlot()) {
        // The scale is built after the largest count is known and is shared by the bars and the
        // read-out, so their heights agree.
        const TSpectrumScale scale =
            SpectrumScale((viewFlags & kLogViewFlag) != 0, maximum, zoom, drawing.geometry().H);
        if (fullDrawing) {
            // Bands come first so that the bars cover their vertical lines.
            drawing.regionBands();
            drawing.bars(scale, 0);
            drawing.axisLabels();
        } else {
            // Channel 0 never carries a read-out outline, so it needs no repair.
            drawing.bars(scale, 1);
            drawing.readOut(scale, mouseX);
        }
    }
    painter.restore();
}
