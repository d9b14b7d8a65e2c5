#pragma once
// Where the parts of the time diagram go inside its rectangle: margins, one value axis per
// visible track (left or right side, stacked outwards to inwards), the plot between them.

#include <cstdint>
#include <vector>

// A rectangle as the diagram measures it: right and bottom lie just outside.
struct TDiagramRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const TDiagramRect&) const = default;
};

// The value axis of one visible track.
struct TAxisPlacement
{
    int x = 0; // the axis line
    bool right = false;
    int labelX = 0; // left edge of the rotated labels' column
};

struct TDiagramLayout
{
    int TopMargin = 0;
    int BottomMargin = 0;
    int PlotHeight = 0;
    int AxisStep = 0;
    int plotLeft = 0;
    int plotRight = 0;
    int plotTop = 0; // rect.top + TopMargin
    int axisY = 0;   // rect.top + TopMargin + PlotHeight: the time axis
    std::uint8_t SubDivs = 5;
    std::vector<TAxisPlacement> axes; // one per visible track, in list order
};

// `axisRight`: the YAxisPosition of every visible track in list order (0 left, else right).
// `fontHeight` is the label font's height in pixels, `dpi` the device's logical resolution.
TDiagramLayout ComputeDiagramLayout(const TDiagramRect& rect, int fontHeight, int dpi,
                                    const std::vector<std::uint8_t>& axisPositions);
