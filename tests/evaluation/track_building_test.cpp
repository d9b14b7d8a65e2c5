// Turning data records into track values: time repair, dropped records, the -5 rule, totals,
// new tracks, component types with several or no results.

#include "core/model/exceptions.h"
#include "evaluation/track_building.h"
#include "reader_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QLoggingCategory>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds device images in memory, reads them back and checks which tracks and values come out. A
// test adds components to an MkbBuilder, then a record header that selects some of them, then data
// records laid out by that header, and hands mkb.bytes() to ReadImage. r.track(slot, sub) finds a
// track by component slot and sub-index, while r.tracks keeps the order in which the tracks were
// created. A few tests call AddRecordToTracks or NewTrack directly and read an image without data
// records just to get a configuration.
MkbComponent Counter(int slot, MkbBytes block)
{
    MkbComponent c;
    c.Slot = slot;
    c.Type = 4;
    c.Name = QStringLiteral("CNT%1").arg(slot);
    c.DataRecordSize = kMkbSensorDataSize;
    c.Configuration = std::move(block);
    return c;
}

// Gives a component that takes up 6 bytes in each data record but yields no result. The 40
// configuration bytes are zero. One test changes Type afterwards to cover further component types
// with the same behaviour.
MkbComponent Pulser(int slot)
{
    MkbComponent c;
    c.Slot = slot;
    c.Type = 13;
    c.Name = QStringLiteral("PLS");
    c.DataRecordSize = 6;
    c.Configuration = MkbBytes(40);
    return c;
}

// The two members list their fields in opposite order: stored begins with the second and ends with
// the year, expected begins with the year.
struct TimeCase
{
    TRealTime stored;
    DateTimeParts expected;
};

class RecordTime : public ::testing::TestWithParam<TimeCase>
{
};

// Each field is repaired by itself, so one bad field leaves the others alone. An hour of 25 and a
// minute or second of 61 become 0 while the date 2024-03-02 stays. A zero year becomes 2020, and a
// zero month or day becomes 1. The upper limits are 23 and 59: the last but one case passes
// through unchanged, the last one has all three time fields one too high.
TEST_P(RecordTime, IsRepairedBeforeItIsEncoded)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addRecordHeaderForAllComponents();
    // No block is given for the component, because only the time stamp is checked here.
    mkb.addDataRecord(RecordAt(GetParam().stored, {}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    ASSERT_NE(r.track(0, 0), nullptr);
    EXPECT_EQ(DecodeDateTime(r.track(0, 0)->Values.at(0).TimeStamp), GetParam().expected);
}

// TRealTime: Sec, Min, Hour, Day, Month, Year.
INSTANTIATE_TEST_SUITE_P(
    Repairs, RecordTime,
    ::testing::Values(TimeCase{{0, 0, 0, 0, 0, 0}, {2020, 1, 1, 0, 0, 0, 0}},
                      TimeCase{{9, 8, 7, 6, 5, 2000}, {2020, 5, 6, 7, 8, 9, 0}},
                      TimeCase{{61, 61, 25, 2, 3, 2024}, {2024, 3, 2, 0, 0, 0, 0}},
                      TimeCase{{59, 59, 23, 29, 2, 2024}, {2024, 2, 29, 23, 59, 59, 0}},
                      TimeCase{{60, 60, 24, 31, 12, 1999}, {1999, 12, 31, 0, 0, 0, 0}}));

// Repair does not reach these dates: 31 February and month 13 have no zero field and still name no
// day, so their records vanish as a whole. The first status value numbers the records 1 to 4,
// which makes the survivors 1 and 4 recognisable.
TEST(TrackBuilding, RecordsWithImpossibleDatesAreDroppedAndReadingGoesOn)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({0, 0, 10, 30, 1, 2024}, {{0, MkbStatusInputData(1, 1, 0, 0)}}));
    mkb.addDataRecord(RecordAt({0, 0, 10, 31, 2, 2024}, {{0, MkbStatusInputData(1, 2, 0, 0)}}));
    mkb.addDataRecord(RecordAt({0, 0, 10, 1, 13, 2024}, {{0, MkbStatusInputData(1, 3, 0, 0)}}));
    mkb.addDataRecord(RecordAt({0, 0, 10, 1, 3, 2024}, {{0, MkbStatusInputData(1, 4, 0, 0)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    const TTrack* track = r.track(0, 0);
    ASSERT_EQ(track->Values.size(), 2u);
    EXPECT_EQ(track->Values[0].Result.MeanValue, 1);
    EXPECT_EQ(track->Values[1].Result.MeanValue, 4);
    // The first and last time stamps come from the kept records alone; a dropped record does not
    // widen the span of the track.
    EXPECT_EQ(track->FirstTimeStamp, EncodeDateTime({2024, 1, 30, 10, 0, 0, 0}));
    EXPECT_EQ(track->LastTimeStamp, EncodeDateTime({2024, 3, 1, 10, 0, 0, 0}));
}

// Calls AddRecordToTracks without the reader around it, since the reader goes on after such a
// record and the exception would not be seen from outside.
TEST(TrackBuilding, ImpossibleDateRaisesBeforeAnythingIsAdded)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    TDataRecordLayout layout;
    TRecordHeader header;
    // Bit 0 of the mask selects the component in slot 0.
    header.DataMask = 1;
    // The function fills the layout and returns the record's length in bytes, which sizes the
    // buffer below.
    const std::uint32_t length = BuildDataRecordLayout(header, *r.configuration, layout);
    // All bytes start at zero, so second, minute and hour (bytes 0 to 2) are valid and only the
    // date can raise.
    MkbBytes record(length);
    // Day and month take one byte each, the year the next two: 0x07E8 is 7 * 256 + 232 = 2024.
    record[3] = 31;
    record[4] = 2;
    record[5] = 0xE8; // 2024, little-endian
    record[6] = 0x07;

    TTrackList tracks;
    TCalculationNotices notices;
    try {
        AddRecordToTracks(tracks, *r.configuration, layout, record, notices);
        FAIL() << "no exception";
    } catch (const EDateFormatException& e) {
        EXPECT_EQ(e.Year, 2024);
        EXPECT_EQ(e.Month, 2);
        EXPECT_EQ(e.Day, 31);
        EXPECT_STREQ(e.what(), "Impossible Date");
    }
    // The date has to be checked before the first track is created. Otherwise a refused record
    // would leave tracks without values in the list.
    EXPECT_TRUE(tracks.empty());
}

TEST(TrackBuilding, StatusInputsMakeThreeNamedTracksOnTheirFirstRecord)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0, QStringLiteral("Door")));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{0, MkbStatusInputData(1, 10, 20, 3)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.tracks->size(), 3u);
    // The three arrays run in parallel and are indexed by the sub-index of the track.
    const char* names[] = {"Door-open", "Door-closed", "Door-opened"};
    const char* units[] = {"s", "s", "0->1"};
    const double values[] = {10, 20, 3};
    for (int sub = 0; sub < 3; ++sub) {
        const TTrack& track = *r.tracks->at(std::size_t(sub));
        EXPECT_EQ(track.ComponentIndex, 0);
        EXPECT_EQ(track.ComponentSubIndex, sub);
        EXPECT_EQ(track.TrackValue, QString::fromLatin1(names[sub]));
        EXPECT_EQ(track.TrackUnit, QString::fromLatin1(units[sub]));
        EXPECT_EQ(track.Values.at(0).Result.MeanValue, values[sub]);
        EXPECT_EQ(track.Values.at(0).Result.Specifier, kSpecPlain);
        // Tracks of this component type carry no raw data with their values.
        EXPECT_TRUE(track.Values.at(0).BasicData.Buffer().empty());
    }
}

// A component type without results must neither create a track nor stop the components after it.
// Five such components, of types 13, 5, 7, 9 and 11, stand ahead of the one in slot 20 that does
// have results.
TEST(TrackBuilding, ComponentsWithoutResultsAddNothing)
{
    MkbBuilder mkb(4);
    mkb.addComponent(Pulser(0));
    for (std::uint16_t type : {5, 7, 9, 11}) {
        MkbComponent c = Pulser(type); // slot = type, for a distinct slot each
        c.Type = type;
        mkb.addComponent(c);
    }
    mkb.addComponent(StatusInputs(20));
    mkb.addRecordHeaderForAllComponents();
    // Slot 0 gets a block with all bits set, so the absence of its track is not due to empty data.
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{0, MkbBytes(6, 0xFF)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    // Three tracks are what the status inputs in slot 20 make by themselves.
    ASSERT_EQ(r.tracks->size(), 3u);
    for (const auto& track : *r.tracks)
        EXPECT_EQ(track->ComponentIndex, 20);
}

// A track is created by the first record that holds its component, not by the configuration. Slot
// 1 is recorded first and takes positions 0 to 2; slot 0 joins with the second record and takes
// positions 3 to 5.
TEST(TrackBuilding, TracksAppearInTheOrderOfTheirFirstValue)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(StatusInputs(1));
    // A header governs the data records that follow it, until the next header. This mask has only
    // bit 1 set, so the first record holds slot 1 alone.
    mkb.addRecordHeader(0b10);
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {}));
    mkb.addRecordHeader(0b11);
    mkb.addDataRecord(RecordAt({0, 1, 10, 2, 1, 2024}, {}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.tracks->size(), 6u);
    EXPECT_EQ(r.tracks->at(0)->ComponentIndex, 1);
    EXPECT_EQ(r.tracks->at(3)->ComponentIndex, 0);
    EXPECT_EQ(r.track(1, 0)->Values.size(), 2u);
    // Slot 0 has no value for the first record; nothing is filled in for the time before it
    // appeared.
    EXPECT_EQ(r.track(0, 0)->Values.size(), 1u);
    EXPECT_EQ(r.track(0, 0)->FirstTimeStamp, EncodeDateTime({2024, 1, 2, 10, 1, 0, 0}));
}

// The largest value, 9, and the smallest, -3, are neither first nor last, so totals that merely
// copied one end of the series would fail.
TEST(TrackBuilding, TotalsFollowMinimaAndMaxima)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addRecordHeaderForAllComponents();
    for (std::int32_t active : {5, 9, -3, 7})
        mkb.addDataRecord(
            RecordAt({0, 0, 10, 2, 1, 2024}, {{0, MkbStatusInputData(1, active, 0, 0)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.track(0, 0)->TotalMaximum, 9);
    EXPECT_EQ(r.track(0, 0)->TotalMinimum, -3);
    // Each sub-index keeps its own totals: the second status value is 0 throughout and is not
    // touched by the 9 of its neighbour.
    EXPECT_EQ(r.track(0, 1)->TotalMaximum, 0);
}

// A counter (input configuration 1: plain mean, minimum and maximum) with T(x) = a1 exp(a2 x):
// large raw values overflow to infinity, a1 = 0 turns that into NaN.
struct NonFiniteCase
{
    const char* name;
    float a1;
};

class NonFiniteValues : public ::testing::TestWithParam<NonFiniteCase>
{
};

// Puts one record with overflowing values between two ordinary ones. The bad record must keep its
// place in the track, with just the affected numbers replaced and flagged, and the record after it
// must be computed as usual.
TEST_P(NonFiniteValues, AreStoredAsMinus5AndReadingGoesOn)
{
    MkbBuilder mkb(4);
    mkb.addComponent(Counter(0, MkbSensorBlock(1, QStringLiteral("Rate"), QStringLiteral("cpm"), 1,
                                               0, GetParam().a1, 2, 1.0f)));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{0, MkbSensorData(1, 0, 1, 0, 1)}}));
    // The mean of 2000 and the maximum of 1000 are too large for exp even in double precision,
    // which ends near exp(709). The minimum of 0 gives a1 * exp(0) = a1, which is finite in both
    // cases. With a1 = 0 the overflow turns into 0 * infinity, which is NaN.
    mkb.addDataRecord(RecordAt({0, 1, 10, 2, 1, 2024}, {{0, MkbSensorData(1, 2000, 1, 0, 1000)}}));
    mkb.addDataRecord(RecordAt({0, 2, 10, 2, 1, 2024}, {{0, MkbSensorData(1, 1, 1, 1, 1)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0) << r.error.Message.toStdString();
    const TTrack* track = r.track(0, 0);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->Values.size(), 3u);
    const TResult& bad = track->Values[1].Result;
    EXPECT_EQ(bad.MeanValue, kNonFiniteTrackValue);
    EXPECT_EQ(bad.Maximum, kNonFiniteTrackValue);
    EXPECT_TRUE(std::isfinite(bad.Minimum));
    // Flagged, so that nothing draws the -5 as a reading.
    EXPECT_EQ(track->Values[1].NotComputed, kNotComputedMean | kNotComputedMaximum);
    // The flags belong to a single value, so the neighbours of the bad record stay unflagged.
    EXPECT_EQ(track->Values[0].NotComputed, 0);
    EXPECT_EQ(track->Values[2].NotComputed, 0);
    EXPECT_EQ(track->TotalMaximum, track->Values[2].Result.Maximum); // -5 raises nothing
    EXPECT_TRUE(std::isfinite(track->TotalMinimum));
}

// The name of each case becomes the suffix of its test name, so it has to be unique and made of
// characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Overflow, NonFiniteValues,
                         ::testing::Values(NonFiniteCase{"Infinity", 1.0f},
                                           NonFiniteCase{"NaN", 0.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Two counters with an invalid characteristic (7 and 9) and five records give ten chances to
// complain, yet one read shows one message. The notices are shared by all components of a read,
// not kept per component.
TEST(TrackBuilding, InvalidCalibrationIsShownOncePerRead)
{
    // The service is not passed to ReadImage, so it has to exist before the first read and stay
    // alive through the second.
    ScriptedDialogService dialogs;
    MkbBuilder mkb(4);
    mkb.addComponent(
        Counter(0, MkbSensorBlock(1, QStringLiteral("Rate"), QStringLiteral("cpm"), 1, 0, 1, 7)));
    mkb.addComponent(
        Counter(1, MkbSensorBlock(1, QStringLiteral("Rate"), QStringLiteral("cpm"), 1, 0, 1, 9)));
    mkb.addRecordHeaderForAllComponents();
    for (std::uint16_t minute = 0; minute < 5; ++minute)
        mkb.addDataRecord(
            RecordAt({0, minute, 10, 2, 1, 2024}, {{0, MkbSensorData(1, 5, 1, 5, 5)}}));
    const MkbBytes image = mkb.bytes();

    ReadResult r = ReadImage(image);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.track(0, 0)->Values.size(), 5u);
    // An invalid calibration does not drop the value: it is stored with a mean of 0, and the track
    // has all five entries.
    EXPECT_EQ(r.track(0, 0)->Values[4].Result.MeanValue, 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("Invalid sensor calibration characteristic"));

    // A new read starts with fresh notices, so the message appears again and the total rises from
    // 1 to 2.
    r = ReadImage(image);
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

// A calculator takes its input from another component of the same record. Its source may sit in a
// later slot: here slot 0 calculates from slot 1.
TEST(TrackBuilding, CalculatorUsesTheComponentsOfItsRecord)
{
    MkbBuilder mkb(4);
    MkbComponent calculator;
    calculator.Slot = 0;
    calculator.Type = 15;
    calculator.Name = QStringLiteral("CALC");
    calculator.HardwareCapability = MkbCalculatorCapability(1, 2);
    // The source pair {1, 2} means slot 1, sub-index 2. The coefficients {2, 1} are factor and
    // offset, so the value 4 gives 2 * 4 + 1 = 9; swapped coefficients would give 6.
    calculator.Configuration =
        MkbCalculatorBlock(1, QStringLiteral("Twice"), QStringLiteral("s"), 15, {{1, 2}}, {2, 1});
    mkb.addComponent(calculator);
    MkbComponent unassigned = calculator;
    unassigned.Slot = 2;
    // 0xFF in place of a slot means that no source is assigned.
    unassigned.Configuration =
        MkbCalculatorBlock(1, QStringLiteral("None"), QStringLiteral("s"), 15, {{0xFF, 0}}, {2, 1});
    mkb.addComponent(unassigned);
    mkb.addComponent(StatusInputs(1));
    mkb.addRecordHeaderForAllComponents();
    // The three inputs differ, so a wrong sub-index shows: 10 would give 21, and 20 would give 41.
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{1, MkbStatusInputData(1, 10, 20, 4)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    ASSERT_NE(r.track(0, 0), nullptr);
    EXPECT_EQ(r.track(0, 0)->TrackValue, QStringLiteral("Twice"));
    EXPECT_EQ(r.track(0, 0)->Values.at(0).Result.MeanValue, 9);
    // A calculator without a source still gets its track and a value for the record; only the
    // specifier says that there is no result.
    EXPECT_EQ(r.track(2, 0)->Values.at(0).Result.Specifier, kSpecNoResult);
}

// A calculator whose source lies beyond the assembly buffer gets no source (no valid result)
// rather than reading outside the record.
TEST(TrackBuilding, CalculatorSourceBeyondTheBufferGivesNoValidResult)
{
    MkbBuilder mkb(4);
    for (int slot : {0, 1}) {
        MkbComponent calculator;
        calculator.Slot = slot;
        calculator.Type = 15;
        calculator.Name = QStringLiteral("CALC");
        calculator.HardwareCapability = MkbCalculatorCapability(1, 2);
        // Slot 0 takes its source from slot 2 and slot 1 from slot 3. Factor 1 and offset 0 hand
        // the source value on unchanged.
        calculator.Configuration =
            MkbCalculatorBlock(1, QStringLiteral("Value"), QStringLiteral("s"), 15,
                               {{std::uint8_t(slot + 2), 0}}, {1, 0});
        mkb.addComponent(calculator);
    }
    MkbComponent large = StatusInputs(2);
    // 65500 bytes leave just 36 of 64 KiB for everything else in the record, which pushes the
    // component after this one over the edge. The status values lie at the start of this block and
    // stay within reach.
    large.DataRecordSize = 65500;
    mkb.addComponent(large);
    mkb.addComponent(StatusInputs(3)); // ends beyond 64 KiB
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({0, 0, 10, 2, 1, 2024}, {{2, MkbStatusInputData(1, 6, 0, 0)},
                                                        {3, MkbStatusInputData(1, 8, 0, 0)}}));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0) << r.error.Message.toStdString();
    EXPECT_EQ(r.track(0, 0)->Values.at(0).Result.MeanValue, 6);
    EXPECT_EQ(r.track(1, 0)->Values.at(0).Result.Specifier, kSpecNoResult);
    // The component beyond the buffer is treated like its calculator: it has a track and a value,
    // but one marked as having no result.
    EXPECT_EQ(r.track(3, 0)->Values.at(0).Result.Specifier, kSpecNoResult);
}

// Pins the state of a track before any value is added, as NewTrack builds it from the slot, the
// sub-index and the configuration alone.
TEST(TrackBuilding, NewTrackDefaultsAndOrigin)
{
    MkbBuilder mkb(4);
    mkb.module().DeviceNumber = 1234;
    mkb.module().SoftwareVersion = 7;
    mkb.module().ModuleName = QStringLiteral("Cellar");
    mkb.module().ConfigurationName = QStringLiteral("Standard");
    // Two names are in play: "Door" belongs to the configuration and forms the value name, while
    // c.Name closes the origin text.
    MkbComponent c = StatusInputs(5, QStringLiteral("Door"));
    c.Name = QStringLiteral("RN-1");
    mkb.addComponent(c);
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);

    const std::unique_ptr<TTrack> track = NewTrack(5, 1, *r.configuration);
    // The origin joins device generation, serial number, software version, module name,
    // configuration name and component name, in this order.
    EXPECT_EQ(track->TrackOrigin,
              QStringLiteral("TOVR32 V1.0, SN:1234, SV:7, Cellar, Standard, RN-1"));
    EXPECT_EQ(track->TrackValue, QStringLiteral("Door-closed"));
    EXPECT_EQ(track->TrackUnit, QStringLiteral("s"));
    EXPECT_EQ(track->ComponentIndex, 5);
    EXPECT_EQ(track->ComponentSubIndex, 1);
    EXPECT_TRUE(track->BasicData);
    EXPECT_TRUE(track->Visible);
    EXPECT_FALSE(track->Grid);
    EXPECT_EQ(track->Style.LineColor, 0);
    EXPECT_EQ(track->Style.LineWidth, 1);
    EXPECT_EQ(track->Style.LineStyle, kLineStyleLine);
    EXPECT_EQ(track->Style.ScaleMinimum, -100.0);
    EXPECT_EQ(track->Style.ScaleMaximum, 100.0);
    // The style is marked as not valid although line and scale already hold values.
    EXPECT_FALSE(track->Style.Valid);
    EXPECT_FALSE(track->Style.Visible);
    EXPECT_FALSE(track->Style.AutoScale);
    EXPECT_EQ(track->Style.SmoothRange, 0);
    EXPECT_EQ(track->TotalMaximum, 0);
    EXPECT_EQ(track->TotalMinimum, 0);
    EXPECT_EQ(track->ConfidenceInterval, 1.0);
    EXPECT_EQ(track->TrackIndex, 0);
    EXPECT_TRUE(track->Values.empty());
}

// The number given to MkbBuilder decides the text: 4 gives "TOVR32 V1.0", 2 gives "TOVR V1.1".
// Only the start is compared, because the rest comes from the builder's default module data.
TEST(TrackBuilding, OriginNamesTheOlderGenerations)
{
    MkbBuilder mkb(2);
    mkb.addComponent(StatusInputs(0));
    const ReadResult r = ReadImage(mkb.bytes());
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(NewTrack(0, 0, *r.configuration)
                    ->TrackOrigin.startsWith(QStringLiteral("TOVR V1.1, SN:1234, ")));
}

// The debugger lines are written only while the evaluation category is on.
QStringList gDebugLines;
// qInstallMessageHandler takes a plain function pointer, so the handler cannot capture anything
// and has to write to a global list.
void CollectDebugLines(QtMsgType, const QMessageLogContext&, const QString& text)
{
    gDebugLines << text;
}

TEST(TrackBuilding, DebuggerLines)
{
    MkbBuilder mkb(4);
    mkb.addComponent(StatusInputs(0));
    mkb.addComponent(Pulser(1));
    mkb.addRecordHeaderForAllComponents();
    mkb.addDataRecord(RecordAt({5, 4, 3, 2, 1, 2024}, {}));
    const MkbBytes image = mkb.bytes();

    // The list outlives the test, so a repeated run in the same process would otherwise find old
    // lines.
    gDebugLines.clear();
    // The handler is global to the process. The previous one is kept so that it can be put back.
    const QtMessageHandler previous = qInstallMessageHandler(CollectDebugLines);
    ReadImage(image);
    EXPECT_TRUE(gDebugLines.filter(QStringLiteral("AddRecordToTracks")).isEmpty());

    // Filter rules are global as well. An empty rule string clears them after the second read, and
    // both settings are restored before the checks so that later Qt messages take their usual way.
    QLoggingCategory::setFilterRules(QStringLiteral("mkestra.evaluation.debug=true"));
    ReadImage(image);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // The record gives its time from the second upwards, {5, 4, 3, 2, 1, 2024}; the line shows it
    // in ISO order with milliseconds.
    EXPECT_TRUE(
        gDebugLines.contains(QStringLiteral("AddRecordToTracks, Date: 2024-01-02T03:04:05.000")))
        << gDebugLines.join(QLatin1Char('\n')).toStdString();
    // The component in slot 1 yields no result and is reported by type, slot and name.
    EXPECT_TRUE(gDebugLines.contains(
        QStringLiteral("Result is nil --> Type: 13, Table: 1, Comp: 1, Name: PLS")))
        << gDebugLines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
