/*
 * Prepares the tracks of a data set for drawing by resetting index, grid and visibility, then
 * taking each style from the store or building a default one and storing it. The tracks' total
 * minimum and maximum must be set beforehand, as default scales copy them.
 */
#include "ui/logic/track_styles.h"

void FillTrackPalette(TTrackPalette& palette)
{
    palette = {0xFF0000, 0x0000FF, 0x008000, 0x800080, 0x800000, 0xFF00FF, 0x000080, 0x008080};
}

void ApplyTrackStyles(TTrackList& tracks, const TTOVR_ModuleID& module, TTrackStyleStore& store)
{
    TTrackPalette palette;
    FillTrackPalette(palette);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        TTrack& track = *tracks[i];
        track.TrackIndex = static_cast<std::uint16_t>(i);
        track.Grid = i == 0;
        track.Visible = true;
        const TTrackStyle stored = store.getStyle(module, track);
        if (stored.Valid) {
            track.Style = stored;
            track.Visible = stored.Visible;
            continue;
        }
        TTrackStyle& style = track.Style;
        style.Valid = true;
        // Colours repeat after eight tracks: the ninth (i = 8) gets palette[0] again, and with i
        // even its axis position is 0.
        style.LineColor = palette[i % palette.size()];
        style.LineWidth = 1;
        style.LineStyle = kLineStyleLine;
        style.YAxisPosition = i % 2 == 1 ? 1 : 0;
        style.AutoScale = true;
        style.ScaleMinimum = track.TotalMinimum;
        style.ScaleMaximum = track.TotalMaximum;
        style.Visible = true;
        style.SmoothRange = 0;
        style.CalculateIntegral = false;
        store.setStyle(module, track, style);
    }
}
