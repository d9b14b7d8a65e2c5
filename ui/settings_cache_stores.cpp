/*
 * Builds a styler that wraps the cache in a temporary store per call.
 */
#include "ui/settings_cache_stores.h"

TTrackStyler CachedTrackStyler(TSettingsCache& cache)
{
    return [&cache](TTrackList& tracks, const TTOVR_ModuleID& module) {
        TCachedTrackStyles stored(cache);
        ApplyTrackStyles(tracks, module, stored);
    };
}
