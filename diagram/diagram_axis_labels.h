#pragma once
// The texts of a value axis: the numbers at its marks, and how much of its column the unit above
// them and the track's name below them may take.

#include "core/text/format_settings.h"

#include <QString>
#include <vector>

// The texts of the marks of a scale of step `step`, in the general format with at least 3
// significant digits and as many more as neighbouring marks need to read differently. A mark
// that misses zero only by the rounding of the scale's limits reads 0.
std::vector<QString> ValueMarkLabels(const std::vector<double>& marks, double step,
                                     const TFormatSettings& settings);

// Positions along an axis column, in pixels from the top; the texts run upwards.
struct TAxisColumn
{
    int top = 0;           // the unit starts below this
    int bottom = 0;        // the name ends above this
    int marksTop = 0;      // upper end of the highest mark text
    int marksBottom = 0;   // lower end of the lowest mark text
    bool hasMarks = false; // without mark texts the unit and the name share the column
    int gap = 0;           // kept free between the titles and the mark texts
};

// The longest unit and name the column holds without touching the mark texts (never below 0).
struct TAxisTitleRoom
{
    int unit = 0;
    int name = 0;
};
TAxisTitleRoom AxisTitleRoom(const TAxisColumn& column);
