/*
 * Files the results of one data record under the tracks of its components. AddRecordToTracks
 * decodes the time stamp and position once, narrows the layout to the entries lying inside the
 * record, and has ComputeComponentResults fill a result list for each of them. Each result goes to
 * the track with its component and result index, or to a new one from NewTrack; results that
 * cannot be given are stored as marker values, so a component's tracks keep in step. The caller's
 * track list is the state carried between records, and first and last time stamps follow the order
 * of the calls.
 */
#include "evaluation/track_building.h"

#include "core/i18n/translate.h"
#include "core/model/decoders.h"
#include "core/model/device_generation.h"
#include "core/model/exceptions.h"
#include "core/platform/debug_output.h"
#include "core/text/datetime_text.h"
#include "evaluation/component_results.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The debugger lines run per record and component: qCDebug formats them only while the category
// is switched on.
const QLoggingCategory& lcTrackBuilding()
{
    return debugCategory(DebugArea::Evaluation);
}

// Instruments with an unset clock store year 0 or 2000 and zero day or month; such samples are
// kept and dated to 2020, out-of-range times of day become 0.
TDateTime RepairedTimeStamp(TRealTime time)
{
    // Each field is repaired on its own, so 2000-00-00 25:61:10 becomes 2020-01-01 00:00:10. The
    // day and month of a date in 2000 are kept when they are not zero.
    if (time.Year == 0 || time.Year == 2000)
        time.Year = 2020;
    if (time.Month == 0)
        time.Month = 1;
    if (time.Day == 0)
        time.Day = 1;
    if (time.Hour > 23)
        time.Hour = 0;
    if (time.Min > 59)
        time.Min = 0;
    if (time.Sec > 59)
        time.Sec = 0;

    TDateTime result = 0;
    // Months above 12 and days that the month does not have are not repaired above, so 31 April
    // ends in the exception.
    if (!TryEncodeDateTime({time.Year, time.Month, time.Day, time.Hour, time.Min, time.Sec, 0},
                           result))
        throw EDateFormatException(time.Year, time.Month, time.Day);
    return result;
}

bool FitsInRecord(const TDataRecordLayoutEntry& entry, ConstBytes record)
{
    // The sum is formed in 64 bits so that a large offset cannot wrap round to a small end
    // position. An entry may end exactly at the record's end: offset 90 with length 10 fits in 100
    // bytes.
    return std::uint64_t(entry.Offset) + entry.Length <= record.size();
}

TTrack* FindTrack(TTrackList& tracks, std::uint8_t componentIndex, std::uint8_t subIndex)
{
    // The list keeps ownership of the track it returns; a null result tells AddRecordToTracks to
    // create one.
    for (const auto& track : tracks) {
        if (track->ComponentIndex == componentIndex && track->ComponentSubIndex == subIndex)
            return track.get();
    }
    return nullptr;
}

// The results a component out of the record's reach owes its tracks: its data tracks, or as many
// as it already has, so that every track keeps one value per data record.
std::uint8_t ResultsOwedWithoutData(const TTrackList& tracks,
                                    const TTOVR_Configuration& configuration,
                                    const TDataRecordLayoutEntry& entry)
{
    int count = 0;
    if (ComponentTypeHasResults(entry.ComponentType)) {
        const std::uint32_t dataTracks =
            configuration.TOVR_Components.at(entry.ComponentIndex).NumberOfDataTracks;
        // The upper limit is applied while the number is still unsigned, so a huge value cannot
        // turn negative in the cast. A configured 0 gives 1, 3 stays 3 and 200 gives 10.
        count = std::clamp<int>(int(std::min<std::uint32_t>(dataTracks, kMaxTracksPerComponent)), 1,
                                kMaxTracksPerComponent);
    }
    for (const auto& track : tracks) {
        // Existing tracks can only raise the count: with sub-indexes 0 to 2 present and one data
        // track configured, three results are owed. Otherwise two of the tracks would miss a value
        // for this record.
        if (track->ComponentIndex == entry.ComponentIndex)
            count = std::max(count, track->ComponentSubIndex + 1);
    }
    return static_cast<std::uint8_t>(count);
}

// Stores a result that is not a finite number as the marker and notes it on the value.
void StoreFiniteOrMarker(double& result, TTrackValue& value, std::uint8_t notComputedBit)
{
    // NaN and both infinities are replaced, since they would spoil later comparisons and totals.
    // The bit tells the marker apart from a computed result that happens to be the same number.
    if (std::isfinite(result))
        return;
    result = kNonFiniteTrackValue;
    value.NotComputed |= notComputedBit;
}

} // namespace

TComponentResultList ComputeComponentResults(int entryPosition, const TDataRecordLayout& layout,
                                             const TTOVR_Configuration& configuration,
                                             ConstBytes record, std::uint8_t& count,
                                             TCalculationNotices& notices)
{
    const TDataRecordLayoutEntry& entry = layout.Entries.at(std::size_t(entryPosition));
    // The calculator needs the position and the whole layout to find its sources, while the other
    // types get along with their own entry.
    TComponentResultList results =
        entry.ComponentType == ctCalculator
            ? CalculateCalculatorResult(entryPosition, layout, configuration, record, count,
                                        notices)
            : CalculateComponentResult(entry, configuration, record, count, notices);
    // An empty list is not an error here. The caller stores "no valid result" for as many values
    // as count asks for.
    if (results.empty()) {
        qCDebug(lcTrackBuilding).noquote()
            << QStringLiteral("Result is nil --> Type: %1, Table: %2, Comp: %3, Name: %4")
                   .arg(entry.ComponentType)
                   .arg(entryPosition)
                   .arg(entry.ComponentIndex)
                   .arg(configuration.TOVR_Components.at(entry.ComponentIndex).ComponentName);
    }
    return results;
}

std::uint8_t AddRecordToTracks(TTrackList& tracks, const TTOVR_Configuration& configuration,
                               const TDataRecordLayout& layout, ConstBytes record,
                               TCalculationNotices& notices)
{
    if (record.size() < kDataRecordTimeStampLength)
        return 0;
    const TTOVR_ModuleID& moduleId = configuration.TOVR_ModuleID;
    const auto flag = static_cast<std::uint8_t>(moduleId.ByteOrder);

    const TRealTime time = RealTimeFromFrame(record, 0, flag);
    TGlobalPosition position;
    // There are three outcomes: a device without the block gets the "not fitted" status, a record
    // long enough is decoded, and a record too short for the block keeps the default position.
    if (!DeviceGeneration(moduleId.DeviceType).HasGpsBlock)
        position.GPS_Status = kGpsNotFitted;
    else if (record.size() >= kDataRecordTimeStampLength + kGpsBlockSize)
        position = DecodeGpsBlock(record, kDataRecordGpsOffset, flag);

    const TDateTime timeStamp = RepairedTimeStamp(time);
    qCDebug(lcTrackBuilding).noquote()
        << QStringLiteral("AddRecordToTracks, Date: %1").arg(DateTimeToISO8601Text(timeStamp));

    // Components out of the record's reach are left out of the layout the results are computed
    // from, so that a calculator naming one as its source finds no source instead of reading
    // past the record.
    const int entryCount = std::min<int>(layout.Count, kComponentSlots);
    // When every entry fits, the caller's layout is used as it is and no copy is built.
    bool allFit = true;
    for (int e = 0; e < entryCount; ++e)
        allFit = allFit && FitsInRecord(layout.Entries[std::size_t(e)], record);
    std::optional<TDataRecordLayout> fitting;
    if (!allFit) {
        fitting.emplace();
        for (int e = 0; e < entryCount; ++e) {
            // The order of the entries is kept, which the position counting in the main loop
            // relies on.
            if (FitsInRecord(layout.Entries[std::size_t(e)], record))
                fitting->Entries[fitting->Count++] = layout.Entries[std::size_t(e)];
        }
    }
    // This may refer to the local copy, so `fitting` has to stay alive and unchanged until the
    // loop below is done.
    const TDataRecordLayout& usable = allFit ? layout : *fitting;

    // Positions in `usable` skip the entries out of reach. With the second of three entries left
    // out, the third is at position 2 in `layout` but at position 1 here, so `e` cannot be passed
    // on.
    int usablePosition = 0;
    for (int e = 0; e < entryCount; ++e) {
        const TDataRecordLayoutEntry& entry = layout.Entries[std::size_t(e)];
        std::uint8_t count = 0;
        TComponentResultList results;
        if (allFit || FitsInRecord(entry, record))
            results = ComputeComponentResults(usablePosition++, usable, configuration, record,
                                              count, notices);
        else
            count = ResultsOwedWithoutData(tracks, configuration, entry);

        const int valueCount = std::min<int>(count, kMaxTracksPerComponent);
        for (int j = 0; j < valueCount; ++j) {
            const auto subIndex = static_cast<std::uint8_t>(j);
            TTrack* track = FindTrack(tracks, entry.ComponentIndex, subIndex);
            const bool newTrack = track == nullptr;
            if (newTrack) {
                // FirstTimeStamp is set only on creation. The raw pointer refers to the track
                // object itself, so later growth of the list does not move it.
                tracks.push_back(NewTrack(entry.ComponentIndex, subIndex, configuration));
                track = tracks.back().get();
                track->FirstTimeStamp = timeStamp;
            }
            track->LastTimeStamp = timeStamp;

            TTrackValue& value = track->Values.emplace_back();
            value.TimeStamp = timeStamp;
            value.GlobalPosition = position;
            // The list may hold fewer results than count, or none at all for a component out of
            // reach; the missing ones are filled with kNoValidResult.
            if (std::size_t(j) < results.size()) {
                value.Result = results[std::size_t(j)].Result;
                // The three figures are checked separately, so an infinite maximum leaves the mean
                // and minimum of the same record intact.
                StoreFiniteOrMarker(value.Result.MeanValue, value, kNotComputedMean);
                StoreFiniteOrMarker(value.Result.Minimum, value, kNotComputedMinimum);
                StoreFiniteOrMarker(value.Result.Maximum, value, kNotComputedMaximum);
                value.BasicData = std::move(results[std::size_t(j)].BasicData);
            } else {
                value.Result = kNoValidResult;
            }

            // The first value sets the totals outright. Comparing it with the zeros from NewTrack
            // would give a track running from 5 to 9 a minimum of 0.
            if (newTrack) {
                track->TotalMaximum = value.Result.Maximum;
                track->TotalMinimum = value.Result.Minimum;
            } else {
                track->TotalMaximum = std::max(track->TotalMaximum, value.Result.Maximum);
                track->TotalMinimum = std::min(track->TotalMinimum, value.Result.Minimum);
            }
        }
    }
    return 0;
}

std::unique_ptr<TTrack> NewTrack(std::uint8_t componentIndex, std::uint8_t resultIndex,
                                 const TTOVR_Configuration& configuration)
{
    auto track = std::make_unique<TTrack>();
    track->ComponentIndex = componentIndex;
    track->ComponentSubIndex = resultIndex;
    track->BasicData = true;
    track->Visible = true;
    track->Grid = false;
    track->Style = TTrackStyle{};
    track->Style.LineColor = 0;
    track->Style.LineWidth = 1;
    track->Style.ScaleMinimum = -100.0;
    track->Style.ScaleMaximum = 100.0;
    // These zeros are placeholders until AddRecordToTracks stores the first value.
    track->TotalMaximum = 0;
    track->TotalMinimum = 0;
    track->ConfidenceInterval = 1.0;
    track->TrackIndex = 0;

    const TTOVR_ModuleID& moduleId = configuration.TOVR_ModuleID;
    const TTOVR_ModuleInfo& moduleInfo = configuration.TOVR_ModuleInfo;
    const QString any = QStringLiteral("*");
    // An index beyond the component slots gives an empty name here instead of reading outside the
    // array.
    const QString componentName = componentIndex < kComponentSlots
                                      ? configuration.TOVR_Components[componentIndex].ComponentName
                                      : QString();
    // The origin lists generation, serial number, software version, module, configuration and
    // component, separated by commas, with the numbers written like "SN:1234" and "SV:7" before
    // translation.
    track->TrackOrigin = DeviceGenerationName(static_cast<std::uint8_t>(moduleId.DeviceType)) +
                         QStringLiteral(", ") + translate(any, QStringLiteral("SN")) +
                         QStringLiteral(":") + QString::number(moduleId.DeviceNumber) +
                         QStringLiteral(", ") + translate(any, QStringLiteral("SV")) +
                         QStringLiteral(":") + QString::number(moduleId.SoftwareVersion) +
                         QStringLiteral(", ") + translate(any, moduleInfo.ModuleName) +
                         QStringLiteral(", ") + translate(any, moduleInfo.ConfigurationName) +
                         QStringLiteral(", ") + translate(any, componentName);

    const TResultName name = GetComponentResultName(componentIndex, resultIndex, configuration);
    track->TrackValue = name.Value;
    track->TrackUnit = name.Unit;
    return track;
}
