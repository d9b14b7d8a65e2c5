#pragma once
// The diagram's track styles and view settings kept in the settings cache, and a stand-in that
// keeps none (a program without a settings cache).

#include "core/settings/settings_cache.h"
#include "diagram/diagram_range.h"
#include "ui/logic/file_opening.h"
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

// Nothing stored, nothing kept: every track gets its default style, every diagram the default
// view.
class TUnkeptDiagramSettings : public TTrackStyleStore, public TViewSettingsStore
{
public:
    TTrackStyle getStyle(const TTOVR_ModuleID&, const TTrack&) override { return {}; }
    void setStyle(const TTOVR_ModuleID&, const TTrack&, const TTrackStyle&) override {}
    RSettings getSettings(const TTOVR_ModuleID&) override { return {}; }
    void setSettings(const TTOVR_ModuleID&, const RSettings&) override {}
};

// Gives the tracks of a data set read from a file their styles stored in the cache (the defaults,
// nothing kept, when the cache is off). The cache must outlive the styler.
TTrackStyler CachedTrackStyler(TSettingsCache& cache);
