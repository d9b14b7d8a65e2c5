#pragma once
// The door to the track styles stored per instrument and component (the settings cache stands
// behind it in the program).

#include "core/model/records.h"

// The stored styles, keyed by the instrument and the track's component and sub-component.
class TTrackStyleStore
{
public:
    virtual ~TTrackStyleStore() = default;
    // The stored style, defaults allowed; Valid is false when there is none.
    virtual TTrackStyle getStyle(const TTOVR_ModuleID& module, const TTrack& track) = 0;
    virtual void setStyle(const TTOVR_ModuleID& module, const TTrack& track,
                          const TTrackStyle& style) = 0;
};
