#pragma once
// The diagram's track styles and view settings kept in the settings cache.

#include "core/settings/settings_cache.h"
#include "ui/logic/diagram_range.h"
#include "ui/logic/track_styles.h"

class TCachedTrackStyles : public TTrackStyleStore
{
public:
    explicit TCachedTrackStyles(TSettingsCache& cache) : cache_(cache) {}
    TTrackStyle getStyle(const TTOVR_ModuleID& module, const TTrack& track) override
    {
        return cache_.getStyle(module, track, true);
    }
    void setStyle(const TTOVR_ModuleID& module, const TTrack& track,
                  const TTrackStyle& style) override
    {
        cache_.setStyle(module, track, style);
    }

private:
    TSettingsCache& cache_;
};

class TCachedViewSettings : public TViewSettingsStore
{
public:
    explicit TCachedViewSettings(TSettingsCache& cache) : cache_(cache) {}
    RSettings getSettings(const TTOVR_ModuleID& module) override
    {
        return cache_.getSettings(module, true);
    }
    void setSettings(const TTOVR_ModuleID& module, const RSettings& settings) override
    {
        cache_.setSettings(module, settings);
    }

private:
    TSettingsCache& cache_;
};
