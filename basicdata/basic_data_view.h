#pragma once
// What the basic-data window shows of one stored value, decided without a window: the label
// texts and which of them are visible, which spectrum controls it offers, the state of its scale
// bar and the zoom that follows from it, and the layout of a printed page.

#include "core/model/records.h"
#include "core/text/format_settings.h"

#include <QString>
#include <cstdint>

struct TBasicDataTexts
{
    QString Caption; // the track's origin
    QString Value;   // the track's value name
    QString Time;
    QString Average;
    QString Error;
    QString Minimum;
    QString Maximum;
    bool PositionVisible = false; // the six GPS labels
    QString Position;
    QString Altitude;
    QString Deviation;
};

// Dates and times in `regional`, numbers in the program's default format.
TBasicDataTexts BasicDataTexts(const TTrack& track, const TTrackValue& value,
                               const TComponentInformation& component,
                               const TFormatSettings& regional);

// A value whose spectrum the window draws and prints.
bool HasSpectrumToShow(const TComponentInformation& component, const TTrackValue& value);

struct TSpectrumControls
{
    bool Print = false; // also the log-view check box and the scale bar
    bool Calibrate = false;
};
TSpectrumControls SpectrumControls(const TTOVR_ModuleID& module,
                                   const TComponentInformation& component);

struct TScaleBarState
{
    int Minimum = 0;
    int Maximum = 10; // a fresh slider's range
    int Position = 0;

    bool operator==(const TScaleBarState&) const = default;
};

// The scale bar after a change of view or of the largest count. The position stays where the
// range allows; a linear range is only reset when the largest count changed.
TScaleBarState ResizedScaleBar(bool logView, std::int32_t maximum, const TScaleBarState& bar);
// Log view: the base of the logarithm. Linear view: the count at full height, largest at the top.
std::int32_t ZoomOfScaleBar(bool logView, const TScaleBarState& bar);

// The page's spectrum rectangle (right and bottom the first pixels outside).
struct TPrintFrame
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
TPrintFrame PrintFrame(int pageWidth, int pageHeight);

// The printed line under the track's origin: the unrounded mean.
QString PrintedValueLine(const TTrack& track, const TTrackValue& value,
                         const TFormatSettings& regional);
