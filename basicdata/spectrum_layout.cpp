/*
 * Computes pixel positions and scales from measured text sizes, without touching a painter.
 * SpectrumGeometry comes first, and the channel functions and CursorChannel work from its result.
 * SpectrumScale must likewise precede BarHeight. Drawing and cursor lookup share ChannelUpperEdge,
 * so the axis marks and the read-out spans agree.
 */
#include "basicdata/spectrum_layout.h"

#include "core/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

int roundToInt(double value)
{
    return static_cast<int>(Round(value));
}

} // namespace

TSpectrumGeometry SpectrumGeometry(int left, int top, int right, int bottom,
                                   const TSpectrumTextMetrics& metrics, int channelCount)
{
    TSpectrumGeometry g;
    g.f = metrics.TextHeight;
    // A text height of 16 gives a band height of 24, a gap of 4 and a margin of 4.
    g.h = roundToInt(1.5 * g.f);
    g.g = roundToInt(0.15 * g.h);
    g.l = roundToInt(0.25 * g.f);
    g.m = metrics.HeaderColumn;
    g.k = metrics.LabelColumn;
    g.X0 = left + g.k + 2 * g.l;
    g.V = right - left - g.k - 4 * g.l;
    g.Y0 = top + 2 * g.f + 3 * g.l + metrics.EnergyLabel;
    g.Y1 = bottom - metrics.VoltageLabel - metrics.ChannelLabel - 3 * g.l;
    g.H = g.Y1 - g.Y0;
    // Otherwise the width keeps its default 0, which hasPlot() reports as nothing to plot.
    if (channelCount > 0 && g.V > 0)
        g.w = static_cast<double>(g.V) / channelCount;
    return g;
}

int ChannelCentre(const TSpectrumGeometry& geometry, int channel)
{
    return geometry.X0 + roundToInt(geometry.w / 2) + roundToInt(geometry.w * channel);
}

int ChannelUpperEdge(const TSpectrumGeometry& geometry, int channel)
{
    return geometry.X0 + roundToInt(geometry.w * (channel + 1));
}

int BarHalfWidth(double channelWidth)
{
    const int half = roundToInt(channelWidth / 2);
    // Two pixels are taken off each side to separate neighbouring bars: a width of 10 gives 3.
    // Narrow channels keep a half width of 1 so that their bars stay visible.
    return half < 3 ? 1 : half - 2;
}

int LabelStep(int textHeight, double channelWidth)
{
    // The width must be above zero. Text 16 high on channels 5 wide gives a label on every 4th
    // channel.
    return static_cast<int>(Trunc(textHeight / channelWidth)) + 1;
}

TSpectrumScale SpectrumScale(bool logView, std::int32_t maximum, std::int32_t zoom, int height)
{
    TSpectrumScale scale;
    scale.Height = height;
    if (logView) {
        // A base of 1 has the logarithm 0 and would divide by zero below.
        scale.Base = std::max(zoom, 2);
        if (maximum >= 1) {
            // A largest count of 1 has the logarithm 0: one decade still fills the height.
            const auto decades = std::max<std::int64_t>(
                Ceil(std::log(static_cast<double>(maximum)) / std::log(scale.Base)), 1);
            // For a largest count of 500 and base 10, the logarithm 2.7 is raised to 3, so a
            // height of 300 gives 100 pixels per decade.
            scale.PixelsPerUnit = static_cast<double>(height) / static_cast<double>(decades);
        }
        return scale;
    }
    if (maximum >= 1)
        scale.PixelsPerUnit = static_cast<double>(height) / maximum;
    // A usable zoom replaces the scale taken from the largest count; taller bars are then cut off
    // in BarHeight.
    if (zoom >= 1)
        scale.PixelsPerUnit = static_cast<double>(height) / zoom;
    return scale;
}

int BarHeight(const TSpectrumScale& scale, std::int32_t count)
{
    double q = 0;
    // In log view, counts below 1 have no usable logarithm and keep height 0.
    if (scale.Base == 0)
        q = count * scale.PixelsPerUnit;
    else if (count >= 1)
        q = scale.PixelsPerUnit * std::log(static_cast<double>(count)) / std::log(scale.Base);
    return std::min(roundToInt(q), scale.Height);
}

std::optional<int> CursorChannel(const TSpectrumGeometry& geometry, int channelCount, int mouseX)
{
    if (!geometry.hasPlot())
        return std::nullopt;
    const int half = roundToInt(geometry.w / 2);
    // The last channel has no successor to read out.
    for (int i = 0; i + 1 < channelCount; ++i) {
        const int r = ChannelUpperEdge(geometry, i);
        // With X0 100 and a channel width of 10, positions 110 to 115 select channel 1.
        if (mouseX >= r && mouseX <= r + half)
            return i + 1;
        // Edges rise with the channel, so no later one can match.
        if (r > mouseX)
            break;
    }
    return std::nullopt;
}
