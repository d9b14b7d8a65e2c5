#pragma once
// The rules of the track style dialog: the colours and smoothing ranges its lists offer, the
// entries they select for a stored style, how a scale limit reads in its edit, and what OK makes
// of the edited copy. The window (diagram/windows/track_style_dialog.h) only shows them.

#include "core/model/records.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct TNamedColor
{
    std::int32_t Color = 0; // BGR
    QString Name;           // translated
};

// The sixteen standard colours with their names, in the colour box's order.
std::vector<TNamedColor> StandardColors();
// The name a colour outside the standard ones is shown with: "#RRGGBB".
QString CustomColorName(std::int32_t bgr);

// The entries of the width list (1 to 5 pt) and the style list (line, marks, error bars,
// minimum/maximum band) that show a stored value: the first for a value outside the list.
constexpr int kLineWidthEntries = 5;
constexpr int kLineStyleEntries = 4;
int LineWidthEntry(std::uint8_t LineWidth);
int LineStyleEntry(std::uint8_t LineStyle);

// The smoothing ranges the list offers: none, then 1 to 5 (3 to 11 values). A stored range above
// 5 gets an entry of its own after them, so that it is shown and kept until the user picks
// another.
std::vector<std::int32_t> SmoothingRanges(std::int32_t stored);
// "No Smoothing", or the number of values a range averages over.
QString SmoothingText(std::int32_t range);

// A scale limit as its edit shows it: fixed with five decimals, unless that text would read back
// as another number (a limit with more decimals); then the shortest general text that reads back
// as the limit itself. So opening the dialog and pressing OK never changes a limit. A limit that
// is not finite shows as the run-time library writes it ("Nan"), which reads as no number.
QString ScaleLimitText(double limit);
// The limit a text gives (the neutral number format); none for a text that is not a finite
// number.
std::optional<double> ScaleLimitValue(const QString& text);

// What OK makes of the edited copy of a track's style: the limits in order and apart (the
// maximum one above an equal minimum), the track's whole value range when auto-scaling, the
// smoothing range and integral switch chosen in the lists, and the track's own visibility.
TTrackStyle AcceptTrackStyle(TTrackStyle edited, const TTrack& track, std::int32_t SmoothRange,
                             bool CalculateIntegral);
