#pragma once
// The time ranges a data set spans, as the diagram panel offers them.

#include "core/model/records.h"

struct TTimeSpan
{
    TDateTime start = 0;
    TDateTime end = 0;
    bool valid = false; // false for a data set without any value
};

// From the first and last value of every track; a single instant of the first track widens to
// one minute on each side before the other tracks are taken in.
TTimeSpan GlobalTimeRange(const TTrackList& tracks);

// From the tracks' FirstTimeStamp and LastTimeStamp (the range shortcuts of the date pickers).
TTimeSpan DataTimeRange(const TTrackList& tracks);

// The view settings kept per instrument.
struct TViewSettings
{
    bool Valid = false;
    bool GridTime = true;
    bool GridValues = true;
    bool BlackSheet = false;
};

// The view settings of the settings cache, by instrument configuration.
class TViewSettingsStore
{
public:
    virtual ~TViewSettingsStore() = default;
    virtual TViewSettings getSettings(const TTOVR_Configuration& configuration) = 0;
    virtual void setSettings(const TTOVR_Configuration& configuration,
                             const TViewSettings& settings) = 0;
};
