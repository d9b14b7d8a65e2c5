#pragma once
// Where the spectrum painter puts things: the plot area inside the drawing rectangle, the width
// and centre of each channel's bar, the vertical scale in linear and logarithmic view, the
// spacing of the axis labels and the channel under the cursor. Plain arithmetic over measured
// text sizes, so that it is tested with fixed metrics.

#include <cstdint>
#include <optional>

// Text sizes in pixels of the painter's font.
struct TSpectrumTextMetrics
{
    int TextHeight = 0;    // height of a line ("Po-218")
    int HeaderColumn = 0;  // width of "SampleTime: 9999999999999 sec."
    int LabelColumn = 0;   // width of "ZZZZZZZZ"
    int EnergyLabel = 0;   // width of "10000 keV"
    int VoltageLabel = 0;  // width of "9999 mV"
    int ChannelLabel = 0;  // width of "16384"
    int ChannelNumber = 0; // width of "99999"
};

struct TSpectrumGeometry
{
    int f = 0;  // text height
    int h = 0;  // height of a region band
    int g = 0;  // gap between bands
    int l = 0;  // margin
    int m = 0;  // header column width
    int k = 0;  // label column width
    int X0 = 0; // plot area: left, width, top, bottom (the axis) and height
    int V = 0;
    int Y0 = 0;
    int Y1 = 0;
    int H = 0;
    double w = 0; // channel width; 0 when nothing can be plotted

    // False for no channels or a plot area without width or height: header and frames only.
    bool hasPlot() const { return w > 0 && H > 0; }
};

// Edges as the painter takes them: right and bottom are the first pixels outside.
TSpectrumGeometry SpectrumGeometry(int left, int top, int right, int bottom,
                                   const TSpectrumTextMetrics& metrics, int channelCount);

int ChannelCentre(const TSpectrumGeometry& geometry, int channel);
int ChannelUpperEdge(const TSpectrumGeometry& geometry, int channel);
int BarHalfWidth(double channelWidth);
// Every how many channels an axis label is written, so that the turned labels do not overlap.
int LabelStep(int textHeight, double channelWidth);

struct TSpectrumScale
{
    double PixelsPerUnit = 1; // per count in linear view, per decade of Base in log view
    double Base = 0;          // base of the logarithm; 0 in linear view
    int Height = 0;           // no bar is higher
};

// `zoom` is the count drawn at full height in linear view (when at least 1) and the base of the
// logarithm in log view (at least 2).
TSpectrumScale SpectrumScale(bool logView, std::int32_t maximum, std::int32_t zoom, int height);
int BarHeight(const TSpectrumScale& scale, std::int32_t count);

// The channel whose read-out the cursor at `mouseX` asks for: the cursor in the first half
// pixel span after channel i's upper edge selects channel i + 1. None beyond the last channel.
std::optional<int> CursorChannel(const TSpectrumGeometry& geometry, int channelCount, int mouseX);
