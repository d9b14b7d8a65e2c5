#pragma once
// One track's value axis as the diagram draws it: the axis line, a tick and a number at every
// mark, the unit above the numbers and the track's name below them. It is laid out first (cheap:
// texts and positions) and painted from that.

#include "core/text/format_settings.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_scales.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <vector>

// The y of `v` on a value axis of the layout; false when it cannot be placed.
bool ValueMarkY(double v, const TScaleDefinition& scale, const TDiagramLayout& layout, int& y);

// Horizontal positions count from the axis line, vertical ones are the device's.
struct TValueAxis
{
    // A text turned to read upwards, starting at (x, y).
    struct Text
    {
        QString text;
        int x = 0;
        int y = 0;
    };

    QFont font;
    QColor color;      // line, ticks and texts
    QColor background; // behind the texts
    int lineWidth = 0;
    int lineTop = 0;
    int lineBottom = 0;
    int tickWidth = 0;
    int tick = 0; // length of the ticks, negative to the left
    Text unit;
    Text name;
    std::vector<int> tickY;
    std::vector<Text> numbers; // one per tick
};

// What the layout of one axis needs beside its scale.
struct TValueAxisInput
{
    TAxisPlacement placement;
    TScaleDefinition scale;
    QString unit;
    QString name;
    std::int32_t color = 0;      // BGR
    std::int32_t background = 0; // BGR
};

// Lays out an axis of the diagram in `rect` with `layout`, measuring its texts with `font` on
// `device` (dpi for the lengths).
TValueAxis LayOutValueAxis(const TValueAxisInput& input, const TDiagramLayout& layout,
                           const TDiagramRect& rect, const QFont& font, QPaintDevice* device,
                           const TFormatSettings& settings);

// Paints the axis with its line at `x`.
void DrawValueAxis(QPainter& painter, const TValueAxis& axis, int x);
