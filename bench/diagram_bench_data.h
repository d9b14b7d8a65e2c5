#pragma once
// The data set the diagram benchmarks draw: one radon track of 1,000,000 values a second apart,
// a slow wave with noise, and the font the tests draw with, so that figures compare across
// machines.

#include "core/model/records.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <cmath>
#include <memory>

namespace diagram_bench {

constexpr int kValues = 1000000;
constexpr TDateTime kStart = 45356.5;

inline QString FontFamily()
{
    const int font = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    return families.isEmpty() ? QString() : families.front();
}

inline TTOVR_FileContent MillionValues()
{
    TTOVR_FileContent content = NewFileContent();
    content.ShortID = QStringLiteral("4-123-1");
    auto track = std::make_unique<TTrack>();
    track->TrackValue = QStringLiteral("Radon");
    track->TrackUnit = QStringLiteral("Bq/m3");
    track->Visible = true;
    track->Style = TTrackStyle{true, 0xFF0000, 1, kLineStyleLine, 0, true, 0, 400, true, 0, true};
    track->Values.resize(kValues);
    std::uint64_t noise = 1;
    for (int i = 0; i < kValues; ++i) {
        noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
        const double jitter = static_cast<double>(noise >> 40) / 16777216.0 - 0.5;
        TTrackValue& v = track->Values[static_cast<std::size_t>(i)];
        v.TimeStamp = kStart + i / 86400.0;
        v.Result = TResult{200 + 120 * std::sin(i / 20000.0) + 40 * jitter, 0.05, 0, 0,
                           kSpecWithUncertainty};
    }
    track->FirstTimeStamp = track->Values.front().TimeStamp;
    track->LastTimeStamp = track->Values.back().TimeStamp;
    content.Tracks->push_back(std::move(track));
    return content;
}

} // namespace diagram_bench
