/*
 * Draws the three pictures of the calibration window from the tool's current state, without
 * changing it. The drawing routines share one pattern: save the painter, move the origin to the
 * rectangle's corner, paint the frame, draw in local pixels and restore the painter. Values become
 * pixels through Pixel() and Height(); since y grows downwards, a height is subtracted from the
 * picture's height. Later drawing covers earlier, so the order of the steps decides what stays
 * visible.
 */
#include "spectrometry/windows/calibration_views.h"

#include "core/text/rounding.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

const QColor kFrame(128, 128, 128);
const QColor kSilver(192, 192, 192);
constexpr int kMarkRadius = 3;
// Bars narrower than this are outlined in their own colour, since a black outline would leave
// little of the fill.
constexpr int kNarrowBar = 4;
constexpr double kGaussHalfWidth = 2.5; // sigmas
// The steps run from -2.5 to +2.4 sigma, as step 49 gives -2.5 + 4.9.
constexpr int kGaussSteps = 50;         // of 0.1 sigma
// Puts the highest point at two thirds of the picture: 1000 keV gives a top of 1500 and, at height
// 200, a mark at 133. The factor 1.2 puts the widest peak at five sixths.
constexpr double kEnergyHeadroom = 1.5;
constexpr double kFwhmHeadroom = 1.2;

// A pixel coordinate of a value; values far outside the picture stay a little outside it.
int Pixel(double value)
{
    // The limit fits an int, so the conversion is defined even where a fitted cubic runs far off.
    constexpr double kLimit = 1e6;
    return static_cast<int>(Round(std::clamp(value, -kLimit, kLimit)));
}

// Height of `value` on a scale whose `top` reaches the full `height`.
int Height(double value, double top, int height)
{
    return top > 0 ? Pixel(value * height / top) : 0;
}

// Leaves the grey pen and an empty brush set, so callers choose their own before drawing.
void Frame(QPainter& painter, int width, int height)
{
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the given size, hence the minus 1.
    painter.drawRect(0, 0, width - 1, height - 1);
}

QPen PointPen(bool selected)
{
    return selected ? QPen(Qt::red, 2) : QPen(Qt::blue, 1);
}

double FwhmPercent(const TCalibrationPoint& point)
{
    // A point at position 0 has no relative width and is shown as 0 instead of dividing by it.
    return point.Position != 0 ? point.Sigma * kFwhmPercentPerSigma / point.Position : 0;
}

} // namespace

void DrawCalibrationSpectrum(QPainter& painter, const QRect& rect, const TCalibrationTool& tool,
                             bool logView)
{
    painter.save();
    painter.translate(rect.topLeft());
    const int width = rect.width();
    const int height = rect.height();
    Frame(painter, width, height);
    const double zoom = tool.zoom();
    // A negative marker means there is no region to show. The band is painted first so that the
    // spectrum lies over it.
    if (tool.marker1() >= 0 && tool.marker2() >= 0) {
        const int left = Pixel(tool.marker1() * zoom);
        painter.fillRect(left, 0, Pixel(tool.marker2() * zoom) - left, height, kSilver);
    }

    const TCalSpectrum& spectrum = tool.spectrum();
    std::int32_t maxIndex = -1;
    std::int32_t maxCount = 0;
    FindMaximum(spectrum, maxIndex, maxCount);
    // Without a positive count there is no scale, and the point lines are left out too.
    if (maxCount > 0) {
        // In the log view a maximum of 1000 gives a top of 3, so a count of 100 reaches two thirds
        // of the height. Counts below 2 are drawn with no height, as log10(1) is 0 and smaller
        // counts have no usable logarithm.
        const double top = logView ? (maxCount >= 1 ? std::log10(double(maxCount)) : 1) : maxCount;
        painter.setPen(Qt::black);
        painter.setBrush(kSilver);
        for (std::int32_t i = 0; i < spectrum.Size; ++i) {
            const std::int32_t count = spectrum.Channels[std::size_t(i)];
            const int h = logView
                              ? (count >= 2 ? Height(std::log10(double(count)), top, height) : 0)
                              : Height(count, top, height);
            const int x = Pixel(i * zoom);
            // Above zoom 1 a channel becomes a bar: at zoom 4, channel 10 starts at x 40 and is 4
            // wide. Otherwise it is a single line, and where channels share a pixel column the
            // tallest shows.
            if (zoom > 1)
                painter.drawRect(x, height - h, Pixel(x + zoom) - x, h);
            else
                painter.drawLine(x, height, x, height - h);
        }
        const TCalibrationPoints& points = tool.points();
        for (std::size_t k = 0; k < points.size(); ++k) {
            painter.setPen(PointPen(static_cast<int>(k) == tool.selectedPoint()));
            // Positions include the spectrum's offset while the picture starts at index 0:
            // position 510 with offset 10 at zoom 2 lies at x 1000.
            const int x = Pixel((points[k].Position - spectrum.Offset) * zoom);
            painter.drawLine(x, 0, x, height);
        }
    }
    painter.restore();
}

void DrawPeakView(QPainter& painter, const QRect& rect, const TCalibrationTool& tool)
{
    painter.save();
    painter.translate(rect.topLeft());
    const int width = rect.width();
    const int height = rect.height();
    Frame(painter, width, height);
    const TCalSpectrum& roi = tool.roi();
    const TCalSpectrum& net = tool.netRoi();
    std::int32_t index = -1;
    std::int32_t netMax = 0;
    FindMaximum(net, index, netMax);
    std::int32_t grossMax = 0;
    FindMaximum(roi, index, grossMax);
    // The size test also protects the division below.
    if (netMax > 0 && roi.Size > 0) {
        // Whole pixels per channel keep the bars equally wide: 50 channels in 320 pixels get 6
        // each, leaving 20 unused at the right.
        const int w = width / roi.Size;
        const auto bar = [&](int k, std::int32_t count, double top, const QColor& fill) {
            painter.setPen(w < kNarrowBar ? fill : QColor(Qt::black));
            painter.setBrush(fill);
            // Net counts can fall below zero once the background is taken off; they are drawn as
            // empty bars.
            const int h = Height(std::max(count, 0), top, height);
            painter.drawRect(k * w, height - h, w, h);
        };
        // Gross and net are scaled to their own maximum, so both reach the top and their heights
        // cannot be compared. The net bar comes second and covers the gross bar of its channel.
        for (std::int32_t k = 0; k < roi.Size; ++k) {
            bar(k, roi.Channels[std::size_t(k)], grossMax, kFrame);
            if (k < net.Size)
                bar(k, net.Channels[std::size_t(k)], netMax, Qt::blue);
        }
        const double mean = tool.mean();
        const double sigma = tool.sigma();
        painter.setPen(Qt::red);
        const int centre = Pixel(mean * w);
        painter.drawLine(centre, 0, centre, height);
        // Dividing by the density at the mean makes the curve fill the full height, like the
        // highest net bar.
        double peak = GaussDensity(mean, sigma, mean);
        if (peak == 0)
            peak = 1;
        QPolygon gauss;
        for (int step = 0; step < kGaussSteps; ++step) {
            // For mean 20, sigma 4 and 6 pixels per channel, x runs from channel 10 to 29.6, which
            // is pixel 60 to 178.
            const double x = mean + (-kGaussHalfWidth + step * 0.1) * sigma;
            gauss << QPoint(Pixel(x * w),
                            height - Height(GaussDensity(mean, sigma, x), peak, height));
        }
        painter.setPen(QPen(Qt::red, 2));
        painter.drawPolyline(gauss);
    }
    painter.restore();
}

void DrawRegression(QPainter& painter, const QRect& rect, const TCalibrationTool& tool)
{
    painter.save();
    painter.translate(rect.topLeft());
    const int width = rect.width();
    const int height = rect.height();
    Frame(painter, width, height);
    const TCalibrationPoints& points = tool.points();
    const TCalSpectrum& spectrum = tool.spectrum();
    if (!points.empty() && spectrum.Size > 0) {
        // Both scales come from the points, not the curves, so a curve that rises above them may
        // leave the picture.
        double energyTop = 0;
        double fwhmTop = 0;
        for (const TCalibrationPoint& p : points) {
            energyTop = std::max(energyTop, p.Energy * kEnergyHeadroom);
            fwhmTop = std::max(fwhmTop, FwhmPercent(p) * kFwhmHeadroom);
        }
        // Takes an index counted from the spectrum's start, so positions need the offset removed
        // first. Index 512 of 1024 in a 320-pixel picture gives x 160.
        const auto xOf = [&](double channel) { return Pixel(width * channel / spectrum.Size); };
        painter.setBrush(Qt::NoBrush);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const TCalibrationPoint& p = points[k];
            painter.setPen(PointPen(static_cast<int>(k) == tool.selectedPoint()));
            const int x = xOf(p.Position - spectrum.Offset);
            // Circles mark energies and squares mark relative widths, so a point appears twice at
            // the same x, on two separate scales.
            painter.drawEllipse(QPoint(x, height - Height(p.Energy, energyTop, height)),
                                kMarkRadius, kMarkRadius);
            painter.drawRect(x - kMarkRadius,
                             height - Height(FwhmPercent(p), fwhmTop, height) - kMarkRadius,
                             2 * kMarkRadius, 2 * kMarkRadius);
        }
        // Without a valid fit the points are still drawn, but no curves.
        if (tool.resultsValid()) {
            const TCalibrationCoefficients& c = tool.coefficients();
            QPolygon energy;
            QPolygon fwhm;
            for (std::int32_t i = 0; i < spectrum.Size; ++i) {
                // The cubics are evaluated at the channel with its offset, matching the point
                // positions, while x uses the plain index.
                const double channel = i + spectrum.Offset;
                const int x = xOf(i);
                energy << QPoint(
                    x, height - Height(CubicValue(c.COEF_EvsCh, channel), energyTop, height));
                // The width curve repeats the formula of FwhmPercent() with the fitted sigma, so
                // it is comparable with the squares. Channel 0 is left out because it would divide
                // by zero.
                if (i >= 1 && channel != 0)
                    fwhm << QPoint(x, height - Height(CubicValue(c.COEF_SvsCh, channel) *
                                                          kFwhmPercentPerSigma / channel,
                                                      fwhmTop, height));
            }
            painter.setPen(Qt::black);
            painter.drawPolyline(energy);
            painter.drawPolyline(fwhm);
        }
    }
    painter.restore();
}
