/*
 * Gives the panel tests a settings store that keeps its data in memory and a small data set with
 * known times. Both rest on stamps that count days, so a minute is a fraction of one and offsets
 * from kStart can be written in minutes. The store ignores the module it is asked about: panels
 * that are given the same store share one set of view settings.
 */
#pragma once
// The view settings store and data sets of the diagram panel's tests.

#include "diagram/diagram_range.h"

#include <QString>
#include <utility>
#include <vector>

namespace diagram_panel_test {

constexpr TDateTime kStart = 45356.5; // 5 March 2024 12:00
constexpr double kMinute = 1.0 / 1440;

class MemoryViewSettings : public TViewSettingsStore
{
public:
    RSettings getSettings(const TTOVR_ModuleID&) override { return stored; }
    void setSettings(const TTOVR_ModuleID&, const RSettings& settings) override
    {
        stored = settings;
        ++writes;
    }
    void updateVisible(const TTOVR_ModuleID&, const TTrack& track, bool visible) override
    {
        // Appends and never merges, so tests can check the order of the reports as well as their
        // values.
        visibility.emplace_back(track.TrackValue, visible);
    }

    RSettings stored;
    int writes = 0;
    std::vector<std::pair<QString, bool>> visibility;
};

// Tests rely on a separate track list per call, since they change tracks through it.
inline TTOVR_FileContent dataSet()
{
    TTOVR_FileContent content = NewFileContent();
    content.ShortID = QStringLiteral("4-123-1");
    const struct
    {
        const char* name;
        bool visible;
        // Offsets from kStart, ascending and not empty, because front() and back() below serve as
        // first and last stamp.
        std::vector<double> minutes;
    } specs[] = {
        {"Radon", true, {30}}, {"Temperature", false, {0, 10, 20}}, {"Pressure", true, {5, 50}}};
    for (const auto& spec : specs) {
        auto track = std::make_unique<TTrack>();
        track->TrackValue = QString::fromLatin1(spec.name);
        track->TrackUnit = QStringLiteral("u");
        track->Visible = spec.visible;
        track->Style.Valid = true;
        track->Style.Visible = spec.visible;
        track->Style.ScaleMaximum = 100;
        for (const double m : spec.minutes) {
            TTrackValue v;
            // For m = 30 this is 45356.5 + 30/1440, about 45356.5208, or 12:30.
            v.TimeStamp = kStart + m * kMinute;
            v.Result.MeanValue = 40;
            track->Values.push_back(v);
        }
        track->FirstTimeStamp = track->Values.front().TimeStamp;
        track->LastTimeStamp = track->Values.back().TimeStamp;
        content.Tracks->push_back(std::move(track));
    }
    return content;
}

} // namespace diagram_panel_test
