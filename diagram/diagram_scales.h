#pragma once
// The scales of the time diagram: pixel lengths for the device's resolution, value axes rounded
// to a power of ten, and the time axis aligned to the next whole second, minute, hour or
// midnight. Plain arithmetic, the same for screen, printer and image.

#include "core/text/datetime.h"

#include <cstdint>
#include <vector>

// One value axis.
struct TScaleDefinition
{
    double SubDivision = 0;
    double LowerLimit = 0;
    double UpperLimit = 0;
    double AlignedMark = 0;
    bool Aligned = false;
};

// The time axis; all values in days.
struct TTimeScaleDefinition
{
    TDateTime SubDivision = 0;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TDateTime AlignedTime = 0;
    bool Aligned = false;
};

// S(n): n pixels of a 96-dpi screen on a device of `dpi` logical dots per inch.
int ScaleToDpi(int dpi, int n);

// Ceil/Floor(value / 10^Digits) x 10^Digits, the power of ten in single precision (so that
// RoundDownTo(0.5, -1) is 0.4, as the scales have always been drawn). A quotient beyond any
// integer range keeps its magnitude; a value that is not finite comes back unchanged.
double RoundUpTo(double value, std::int32_t Digits);
double RoundDownTo(double value, std::int32_t Digits);

// A scale from min to max in about SubDivs steps of a rounded size: the step is rounded to a
// multiple of 10^Digits in double precision (halves to even), the limits by RoundUpTo and
// RoundDownTo. Equal limits are widened by 1 on each side (more for a value too large for 1 to
// tell); a step whose exponent of ten reaches 20 either way, or limits that are not finite, give
// the fall-back -10 .. 10 in steps of 2.
TScaleDefinition GetScaleDivision(double min, double max, std::uint8_t SubDivs, bool Align);

// The marks of a scale: AlignedMark, AlignedMark + SubDivision, ... while <= UpperLimit. Ends
// where adding the step no longer changes the mark (limits near the end of double precision).
std::vector<double> ScaleMarks(const TScaleDefinition& scale);

// A time scale of about NumberOfSubDivs steps of whole seconds, minutes, hours or days (at
// least one subdivision). An empty range is widened by the track gap tolerance.
TTimeScaleDefinition GetTimeScale(TDateTime StartTime, TDateTime EndTime,
                                  std::uint8_t NumberOfSubDivs, bool Align);

// The time marks: AlignedTime, AlignedTime + SubDivision, ... while <= EndTime.
std::vector<TDateTime> TimeScaleMarks(const TTimeScaleDefinition& scale);

// Subdivisions of the time axis for a plot of `plotWidth` pixels: one per four label heights,
// at least 1 and at most 255.
std::uint8_t TimeSubDivisions(int plotWidth, int fontHeight);
