/*
 * Splits the diagram's rectangle from the outside in: the margins come from the height, then the
 * axes are placed one by one, each moving the plot edge on its side inwards.
 */
#include "diagram/diagram_layout.h"

#include "core/text/rounding.h"
#include "diagram/diagram_scales.h"

#include <algorithm>

TDiagramLayout ComputeDiagramLayout(const TDiagramRect& rect, int fontHeight, int dpi,
                                    const std::vector<std::uint8_t>& axisPositions)
{
    const auto S = [dpi](int n) { return ScaleToDpi(dpi, n); };
    const int height = rect.height();

    TDiagramLayout layout;
    // The scaled minimum wins in a low rectangle: a height of 600 at 96 dpi gives margins of 60
    // and 100, not 48 and 90, and leaves 440 for the plot.
    layout.TopMargin = std::max(static_cast<int>(Round(height * 0.08)), S(60));
    layout.BottomMargin = std::max(static_cast<int>(Round(height * 0.15)), S(100));
    layout.PlotHeight = height - layout.TopMargin - layout.BottomMargin;
    layout.AxisStep = fontHeight + S(7) + S(8) + 1;
    layout.plotTop = rect.top + layout.TopMargin;
    layout.axisY = layout.plotTop + layout.PlotHeight;

    int leftAxis = rect.left + layout.AxisStep;
    int rightAxis = rect.right - layout.AxisStep;
    layout.plotLeft = rect.left + layout.AxisStep + S(8);
    layout.plotRight = rect.right - S(8);
    // With a 12-pixel font at 96 dpi AxisStep is 28, so two left axes stand 28 and 56 from the
    // edge and the plot starts at 64.
    for (const std::uint8_t position : axisPositions) {
        TAxisPlacement axis;
        axis.right = position != 0;
        if (axis.right) {
            axis.x = rightAxis;
            layout.plotRight = rightAxis - S(8);
            rightAxis -= layout.AxisStep;
            axis.labelX = axis.x + S(7);
        } else {
            axis.x = leftAxis;
            layout.plotLeft = leftAxis + S(8);
            leftAxis += layout.AxisStep;
            axis.labelX = axis.x - fontHeight - S(7) - 5;
        }
        layout.axes.push_back(axis);
        layout.SubDivs = layout.PlotHeight >= 500 ? 10 : 5;
    }
    return layout;
}
