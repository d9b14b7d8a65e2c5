#pragma once
// The time ranges a data set spans, as the diagram panel offers them.

#include "core/model/records.h"
#include "core/settings/settings_cache.h"

struct TTimeSpan
{
    TDateTime start = 0;
    TDateTime end = 0;
    bool valid = false; // false for a data set without any value
};

// From the earliest to the latest value of all tracks (stored times may run backwards); a single
// instant of the first track widens to one minute on each side before the other tracks are
// taken in.
TTimeSpan GlobalTimeRange(const TTrackList& tracks);

// From the earliest to the latest value of all tracks, unwidened (the limits and range shortcuts
// of the date pickers).
TTimeSpan DataTimeRange(const TTrackList& tracks);

// The view settings and track visibility kept per instrument (the settings cache in the
// program).
class TViewSettingsStore
{
public:
    virtual ~TViewSettingsStore() = default;
    // Defaults allowed; Valid false when none are stored.
    virtual RSettings getSettings(const TTOVR_ModuleID& module) = 0;
    virtual void setSettings(const TTOVR_ModuleID& module, const RSettings& settings) = 0;
    // Stores whether the instrument's track is shown (its stored style's Visible).
    virtual void updateVisible(const TTOVR_ModuleID& module, const TTrack& track, bool visible) = 0;
};
