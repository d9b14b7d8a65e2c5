// Whole read-outs against the instrument simulator: the file must be exactly the blocks the
// instrument sent, readable by the data-file reader, and every failure must leave a closed file
// holding what was accepted before it.

#include "core/model/records.h"
#include "core/model/result_codes.h"
#include "evaluation/data_file_reader.h"
#include "instrument/readout_commands.h"
#include "readout_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>

namespace {

// The unit of the data file: record counts in these tests are turned into file sizes and offsets
// by multiplying with it, so 3 records are 384 bytes.
constexpr int kRecordSize = 128;
const QString kFileName = QStringLiteral("readout.mkb");

// Takes int rather than char so that values above 127, such as 0xE8 or 218, can stand in the
// braces without a narrowing error. The cast keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// Builds one fault rule for WithFault(). Without an "occurrence" entry the rule is not tied to
// particular requests, which the endless-chunk test relies on. The two inserts replace entries of
// the same name in `extra`.
QJsonObject Fault(const QString& action, int command, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("action"), action);
    extra.insert(QStringLiteral("command"), command);
    return extra;
}

// Limits the rule to certain requests of this command, counted from 1 for that command alone.
// Command 15 with {3} lets two data records through and spoils the third.
QJsonObject FaultAt(const QString& action, int command, QJsonArray occurrences,
                    QJsonObject extra = {})
{
    extra.insert(QStringLiteral("occurrence"), occurrences);
    return Fault(action, command, extra);
}

// What one read-out leaves behind. `returned` and `err` are separate results: a read-out that
// breaks off among the data records returns 1 and still carries a non-zero `err`.
struct ReadOutRun
{
    std::uint8_t returned = 0;
    std::uint8_t err = 0;
    QByteArray file;
};

class ReadOutTest : public ::testing::Test
{
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString filePath() const { return folder.filePath(kFileName); }

    ReadOutRun readOut(SimulatorLink& link, int mode = kTransferAllData, const TRealTime& from = {},
                       const TRealTime& to = {})
    {
        ReadOutRun run;
        // A marker that differs from 0, so a read-out that never sets its result cannot pass for a
        // successful one.
        run.err = 99;
        run.returned =
            ReadAllData(link.exchange, progress, folder.path(), mode, from, to, run.err, kFileName);
        // Read only after ReadAllData has returned. FileBytes gives an empty array for a file it
        // cannot open, so a missing file and an empty one look alike here.
        run.file = FileBytes(filePath());
        return run;
    }

    // Feeds the file just written to the data-file reader; 0 means that it was accepted. This
    // checks the contents independently of the byte comparison with the simulator.
    std::uint8_t readBack(TTOVR_Configuration& configuration, PTrackList& tracks) const
    {
        return ReadDataFile(filePath(), configuration, tracks);
    }

    QTemporaryDir folder;
    RecordingProgress progress;
    // Not passed to ReadAllData. The tests only check that its list of messages stays empty.
    ScriptedDialogService dialogs;
};

// Picks the requests whose first byte is the command code, in the order they were sent. The cast
// to unsigned matters for codes above 127, which a signed char would turn negative. Each request
// must hold at least one byte.
std::vector<QByteArray> RequestsWithCode(const SimulatorProcess& simulator, int code)
{
    std::vector<QByteArray> found;
    for (const QByteArray& request : simulator.requests())
        if (static_cast<std::uint8_t>(request.at(0)) == code)
            found.push_back(request);
    return found;
}

// --- complete read-outs ----------------------------------------------------------------------

struct CompleteCase
{
    const char* scenario;
    const char* moduleName;
    int values;
};

void PrintTo(const CompleteCase& row, std::ostream* os)
{
    *os << row.scenario;
}

class CompleteReadOut : public ReadOutTest, public ::testing::WithParamInterface<CompleteCase>
{
};

// Runs once for each device type, because the two are asked for their configuration with different
// commands. The file is compared with the bytes sent and then parsed, so neither a lost block nor
// an unreadable order goes unnoticed.
TEST_P(CompleteReadOut, FileIsExactlyTheBlocksSentAndReadsBack)
{
    const CompleteCase& row = GetParam();
    SimulatorLink link(SimulatorProcess::bundledScenario(QString::fromLatin1(row.scenario)));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.returned, 1);
    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(run.file.size() % kRecordSize, 0);
    EXPECT_EQ(run.file, link.simulator.sentDataPayloads());
    EXPECT_EQ(progress.starts, 1);
    EXPECT_EQ(progress.finishes, 1);
    // The first label comes from readOutStarted(), the later ones from setLabel(); the recorder
    // collects both in one list.
    EXPECT_EQ(progress.labels.front(), QStringLiteral("Load module information"));
    EXPECT_TRUE(progress.labels.contains(QStringLiteral("Load component configuration")));
    // Both placeholders are %1, so one arg() call fills them with the same number: 5 values give
    // "Load data 5/5".
    EXPECT_EQ(progress.labels.back(), QStringLiteral("Load data %1/%1").arg(row.values));
    EXPECT_TRUE(dialogs.messages().empty());

    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    ASSERT_EQ(readBack(*configuration, tracks), 0);
    EXPECT_EQ(configuration->TOVR_ModuleInfo.ModuleName, QString::fromLatin1(row.moduleName));
    ASSERT_TRUE(tracks);
    ASSERT_FALSE(tracks->empty());
    EXPECT_EQ(tracks->front()->Values.size(), static_cast<std::size_t>(row.values));
}

INSTANTIATE_TEST_SUITE_P(DeviceTypes, CompleteReadOut,
                         ::testing::Values(CompleteCase{"logger_type4.json", "Cellar", 5},
                                           CompleteCase{"probe_type2.json", "Probe 7", 4}));

// Pins the complete conversation. Command 15 is sent five times for four values, because only the
// answer to the last request tells that there are no more records. The record header comes
// earlier, in answer to command 14.
TEST_F(ReadOutTest, DeviceType2AsksForEveryBlockInOrder)
{
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("probe_type2.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    readOut(link);

    // Slots 0, 1 and 3; slot 1 announces an extended configuration block.
    const std::vector<QByteArray> expected = {
        Bytes({17}),    Bytes({27}),    Bytes({20}),    Bytes({19, 0}),
        Bytes({19, 1}), Bytes({19, 3}), Bytes({18, 0}), Bytes({18, 1}),
        Bytes({31, 1}), Bytes({18, 3}), Bytes({14}),    Bytes({15}),
        Bytes({15}),    Bytes({15}),    Bytes({15}),    Bytes({15})};
    EXPECT_EQ(link.simulator.requests(), expected);
}

// Each slot is opened with command 38 and continued with 39 until the instrument reports the end,
// so even a slot with a single block costs one 39. Slot 0 needs three of them, and the five data
// records need six requests with command 15.
TEST_F(ReadOutTest, DeviceType4ReadsConfigurationChunksUntilEndOfRecords)
{
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    readOut(link);

    // Slot 0 has 300 configuration bytes: the first block and two continuations, then the end.
    const std::vector<QByteArray> expected = {
        Bytes({17}),    Bytes({27}),    Bytes({20}), Bytes({19, 0}), Bytes({19, 1}), Bytes({19, 2}),
        Bytes({19, 5}), Bytes({38, 0}), Bytes({39}), Bytes({39}),    Bytes({39}),    Bytes({38, 1}),
        Bytes({39}),    Bytes({38, 2}), Bytes({39}), Bytes({38, 5}), Bytes({39}),    Bytes({14}),
        Bytes({15}),    Bytes({15}),    Bytes({15}), Bytes({15}),    Bytes({15}),    Bytes({15})};
    EXPECT_EQ(link.simulator.requests(), expected);
}

// Calls ReadAllData directly, since readOut() always passes kFileName. The three records are the
// answers to commands 17, 27 and 20; the read-out ends there and asks for no component.
TEST_F(ReadOutTest, EmptyMemoryGivesNoDataWithThreeRecordsUnderTheDefaultName)
{
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("empty_memory.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    std::uint8_t err = 99;
    const std::uint8_t returned = ReadAllData(link.exchange, progress, folder.path(),
                                              kTransferAllData, {}, {}, err, QString());

    EXPECT_EQ(returned, 0);
    EXPECT_EQ(err, 24);
    const QByteArray file = FileBytes(folder.filePath(QStringLiteral("TOVR_TempData.mkb")));
    EXPECT_EQ(file.size(), 3 * kRecordSize);
    EXPECT_EQ(file, link.simulator.sentDataPayloads());
    // Nothing may follow the directory request once it has shown that there is nothing to fetch.
    EXPECT_EQ(link.simulator.requests().back(), Bytes({20}));
    EXPECT_EQ(progress.finishes, 1);
}

// --- component slots -------------------------------------------------------------------------

QJsonObject ScenarioWithSlots(int deviceType, std::initializer_list<int> slots)
{
    // Every slot gets 40 configuration bytes filled with its own number, so a block stored under
    // the wrong slot shows up in the values read back. Slots at or above kComponentSlots
    // contribute no bytes to a data record.
    QJsonArray components;
    for (int slot : slots) {
        components.append(QJsonObject{
            {QStringLiteral("slot"), slot},
            {QStringLiteral("type"), 2},
            {QStringLiteral("name"), QStringLiteral("S%1").arg(slot)},
            {QStringLiteral("data_record_size"), slot < kComponentSlots ? 14 : 0},
            {QStringLiteral("configuration"),
             QJsonObject{{QStringLiteral("size"), 40}, {QStringLiteral("fill"), slot}}}});
    }
    // One record is enough to keep the read-out from ending early with result 24, as it does for
    // an empty memory.
    QJsonArray records;
    records.append(QJsonObject{{QStringLiteral("time"), QStringLiteral("2024-05-01T10:00:00")}});
    return QJsonObject{{QStringLiteral("device_type"), deviceType},
                       {QStringLiteral("components"), components},
                       {QStringLiteral("records"), records}};
}

class SlotMaskReadOut : public ReadOutTest, public ::testing::WithParamInterface<int>
{
};

// Bit 40 lies outside the low 32 bits, so a mask tested in 32-bit arithmetic would miss this slot
// or confuse it with slot 8. The exact request list also shows that no slot between 0 and 40 is
// asked for.
TEST_P(SlotMaskReadOut, SlotFortyIsReadThroughItsMaskBit)
{
    SimulatorLink link(ScenarioWithSlots(GetParam(), {0, 40}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(run.file, link.simulator.sentDataPayloads());
    const auto infoRequests = RequestsWithCode(link.simulator, kCmdReadOutComponentInfo);
    EXPECT_EQ(infoRequests, (std::vector<QByteArray>{Bytes({19, 0}), Bytes({19, 40})}));
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    ASSERT_EQ(readBack(*configuration, tracks), 0);
    EXPECT_EQ(configuration->TOVR_Components[40].ComponentName, QStringLiteral("S40"));
    // The fill byte of slot 40 is 40, which proves that the configuration landed in the right
    // place and not just the name.
    EXPECT_EQ(configuration->TOVR_Components[40].ComponentConfiguration[0], 40);
}

// Type 4 reads configurations with commands 38 and 39, type 2 with 18 and 31, so the mask is
// checked on both paths.
INSTANTIATE_TEST_SUITE_P(DeviceTypes, SlotMaskReadOut, ::testing::Values(4, 2));

TEST_F(ReadOutTest, SlotsBeyondTheSixtyTwoOfAConfigurationAreNotRead)
{
    // The instrument reports 64 slots and announces slot 63; the data file has room for 62.
    SimulatorLink link(ScenarioWithSlots(4, {0, 63}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.err, 0);
    // Slot 63 must be left out of both passes, the component information here and the
    // configuration below. Storing it would index past the last of the 62 slots.
    EXPECT_EQ(RequestsWithCode(link.simulator, kCmdReadOutComponentInfo),
              std::vector<QByteArray>{Bytes({19, 0})});
    EXPECT_EQ(RequestsWithCode(link.simulator, kCmdReadOutChunkedConfiguration),
              std::vector<QByteArray>{Bytes({38, 0})});
    // The first maximum belongs to the pass over the slots and follows the room in the
    // configuration, not the 64 slots reported.
    EXPECT_EQ(progress.maxima.front(), kComponentSlots);
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    EXPECT_EQ(readBack(*configuration, tracks), 0);
}

// --- timeouts and stopping -------------------------------------------------------------------

// Gives the record requests that the simulator leaves unanswered (counted from 1) the short waits
// and every other request patient ones. The read-out lets the window pump after each record
// request, and from the first one on its label counts the records.
void WaitBrieflyForSilentRecordRequests(RecordingProgress& progress, SimulatorLink& link,
                                        std::set<int> silent)
{
    // The pump after request N chooses the waits for request N+1, hence `sent + 1`. With {2, 3, 5,
    // 6}, the pump after request 1 sets short waits, the one after request 3 patient ones for
    // request 4. Request 1 runs with whatever the link already had, so listing 1 would have no
    // effect. `link` is held by reference and must outlive the read-out.
    progress.onPump = [&link, silent, sent = 0](RecordingProgress& p) mutable {
        // Pumps during the earlier phases must not be counted, or the numbering would no longer
        // match the record requests.
        if (p.labels.isEmpty() || !p.labels.back().startsWith(QStringLiteral("Load data")))
            return;
        ++sent;
        link.connection.setTimeouts(silent.count(sent + 1) ? ShortTimeouts() : PatientTimeouts());
    };
}

// Requests 1, 4 and 7 are answered and two silent ones lie before each of the latter two. The run
// of timeouts goes 1, 2, back to 0, then 1, 2 again; a count kept over the whole read-out would
// reach 3 at request 5 and give up.
TEST_F(ReadOutTest, TwoTimeoutsInARowAreForgivenAndTheReadOutGoesOn)
{
    // Records 2 and 4 each need three requests; a data block in between resets the count.
    SimulatorLink link(
        WithFault(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")),
                  FaultAt(QStringLiteral("silence"), kCmdReadOutNextRecord, {2, 3, 5, 6})));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    WaitBrieflyForSilentRecordRequests(progress, link, {2, 3, 5, 6});

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.returned, 1);
    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(run.file, link.simulator.sentDataPayloads());
    EXPECT_EQ(progress.labels.back(), QStringLiteral("Load data 5/5"));
    // A forgiven timeout is no failure of the read-out: nothing is shown.
    EXPECT_TRUE(dialogs.messages().empty());
}

// One silent request more than the read-out forgives: request 1 brings a record, and 2, 3 and 4
// stay unanswered.
TEST_F(ReadOutTest, ThirdTimeoutInARowEndsTheReadOutKeepingTheRecordsBefore)
{
    SimulatorLink link(
        WithFault(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")),
                  FaultAt(QStringLiteral("silence"), kCmdReadOutNextRecord, {2, 3, 4})));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    WaitBrieflyForSilentRecordRequests(progress, link, {2, 3, 4});

    const ReadOutRun run = readOut(link);

    // The return value stays 1 because data records were already being transferred; only `err`
    // tells that the end came too early.
    EXPECT_EQ(run.returned, 1);
    EXPECT_EQ(run.err, 3);
    EXPECT_EQ(run.file, link.simulator.sentDataPayloads());
    // One answered request and three silent ones: after the third timeout no further attempt is
    // made.
    EXPECT_EQ(RequestsWithCode(link.simulator, kCmdReadOutNextRecord).size(), 4u);
    EXPECT_EQ(progress.finishes, 1);
}

TEST_F(ReadOutTest, StopAfterNextValueEndsAfterTheNextDataRecordWithTheStopRequest)
{
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    // The user ticks the box while the second record is being fetched.
    progress.onPump = [](RecordingProgress& p) {
        // The position is compared first. It is 0 until a label exists, so back() is never called
        // on an empty list.
        if (p.position == 1 && p.labels.back() == QStringLiteral("Load data 1/5"))
            p.stop = true;
    };

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.returned, 1);
    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(progress.labels.back(), QStringLiteral("Load data 2/5"));
    const std::vector<QByteArray> requests = link.simulator.requests();
    ASSERT_GE(requests.size(), 3u);
    // The stop request is a period request, command 28, whose start and end are the same moment:
    // 0:00:00 on day 1 of month 1, year 7 * 256 + 218 = 2010. The year goes high byte first here,
    // whereas this logger gets its real periods low byte first.
    EXPECT_EQ(requests.back(), Bytes({28, 0, 0, 0, 1, 1, 7, 218, 0, 0, 0, 1, 1, 7, 218}));
    EXPECT_EQ(requests[requests.size() - 2], Bytes({15}));
    // Record 1 was in when the box was ticked and record 2 still had to be fetched; a third
    // request would mean that the tick was noticed too late.
    EXPECT_EQ(RequestsWithCode(link.simulator, kCmdReadOutNextRecord).size(), 2u);
    // The answer to the stop request is not part of the file.
    const QByteArray sent = link.simulator.sentDataPayloads();
    // The simulator's list may go on with the answer to the stop request, so only as many bytes as
    // the file holds are compared. A prefix alone would also accept a file cut too short.
    EXPECT_EQ(run.file, sent.left(run.file.size()));
    // The last block must be of type 0x55, a data record, which rules out a stored stop answer.
    EXPECT_EQ(static_cast<std::uint8_t>(run.file.at(run.file.size() - kRecordSize)), 0x55);
}

// --- period read-out -------------------------------------------------------------------------

struct PeriodCase
{
    const char* scenario;
    TRealTime from;
    TRealTime to;
    QByteArray request;
    std::size_t values;
};

void PrintTo(const PeriodCase& row, std::ostream* os)
{
    *os << row.scenario;
}

class PeriodReadOut : public ReadOutTest, public ::testing::WithParamInterface<PeriodCase>
{
};

// The period request takes the place of command 14, so exactly one 28 and no 14 may be sent. The
// number of values read back shows that the file holds just the records inside the period.
TEST_P(PeriodReadOut, SendsThePeriodInTheModuleByteOrder)
{
    const PeriodCase& row = GetParam();
    SimulatorLink link(SimulatorProcess::bundledScenario(QString::fromLatin1(row.scenario)));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link, kTransferPeriod, row.from, row.to);

    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(RequestsWithCode(link.simulator, kCmdReadOutPeriodRecords),
              std::vector<QByteArray>{row.request});
    EXPECT_TRUE(RequestsWithCode(link.simulator, kCmdReadOutAllRecords).empty());
    EXPECT_EQ(run.file, link.simulator.sentDataPayloads());
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    ASSERT_EQ(readBack(*configuration, tracks), 0);
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->front()->Values.size(), row.values);
}

INSTANTIATE_TEST_SUITE_P(
    ByteOrders, PeriodReadOut,
    ::testing::Values(
        // Byte order 1: the year 2024 as E8 07, twice.
        PeriodCase{"logger_type4.json",
                   {0, 0, 0, 1, 3, 2024},
                   {0, 0, 0, 2, 3, 2024},
                   Bytes({28, 0, 0, 0, 1, 3, 0xE8, 0x07, 0, 0, 0, 2, 3, 0xE8, 0x07}),
                   4},
        // Byte order 0: the year 2023 high byte first.
        PeriodCase{"probe_type2.json",
                   {0, 30, 9, 1, 12, 2023},
                   {0, 30, 11, 1, 12, 2023},
                   Bytes({28, 0, 30, 9, 1, 12, 0x07, 0xE7, 0, 30, 11, 1, 12, 0x07, 0xE7}),
                   2}));

// --- failures through a whole read-out -------------------------------------------------------

// logger_type4.json: 3 leading records, 4 component records, 6 configuration records, the record
// header, 5 data records.
constexpr int kLoggerLeadingRecords = 3;
constexpr int kLoggerComponentRecords = 4;
// 3 + 4 + 6: everything written before the answer to command 14. The failure cases count their
// kept records from here.
constexpr int kLoggerRecordsBeforeHeader = 13;
// 13 + 1 header + 5 data records, 2432 bytes. A change to logger_type4.json must be carried over
// to all these constants.
constexpr int kLoggerRecords = 19;

// `keptRecords` is the number of whole records that must remain in the file, counted from its
// start. `name` also becomes part of the test name, so it must be unique and made of letters and
// digits.
struct FailureCase
{
    const char* name;
    QJsonObject fault;
    std::uint8_t err;
    std::uint8_t returned;
    int keptRecords;
};

void PrintTo(const FailureCase& row, std::ostream* os)
{
    *os << row.name;
}

class FailingReadOut : public ReadOutTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // Runs once before the cases and makes one read-out without a fault, whose file serves as the
    // reference for all of them. It has its own folder and progress because no fixture object
    // exists yet.
    static void SetUpTestSuite()
    {
        QTemporaryDir folder;
        RecordingProgress progress;
        SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
        // Leaves the reference empty, which the size check at the start of each case then reports.
        if (!link.open())
            return;
        std::uint8_t err = 0;
        ReadAllData(link.exchange, progress, folder.path(), kTransferAllData, {}, {}, err,
                    kFileName);
        cleanFile_ = FileBytes(folder.filePath(kFileName));
    }

    static QByteArray cleanFile_;
};

QByteArray FailingReadOut::cleanFile_;

TEST_P(FailingReadOut, EndsWithTheMappedResultAndKeepsWhatWasAccepted)
{
    const FailureCase& row = GetParam();
    // Without this check an empty reference would match the cases that keep no records, and they
    // would pass without proving anything.
    ASSERT_EQ(cleanFile_.size(), kLoggerRecords * kRecordSize);
    SimulatorLink link(WithFault(
        SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")), row.fault));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.returned, row.returned);
    // A faulty run must leave exactly the beginning of the clean file. This needs a simulator that
    // answers the same requests with the same bytes in each run.
    EXPECT_EQ(run.file, cleanFile_.left(row.keptRecords * kRecordSize));
    EXPECT_EQ(progress.finishes, 1);
    EXPECT_FALSE(progress.running);
}

// 13 + 1 + 2 = 16 records, for faults on the third request with command 15.
const int kAfterTwoRecords = kLoggerRecordsBeforeHeader + 1 + 2;

// Refusals map by reason: 1 gives 20 at every command tried, while 2 and 3 give 39 and 38 for
// command 38. Unsuitable blocks or control codes give 5, damaged frames 4 and a closed connection
// 80. Failures up to command 14 return 0, those among the data records 1. The last two rows are no
// failures: split and late answers must still give all 19 records.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailingReadOut,
    ::testing::Values(
        FailureCase{"IdentificationRefused", FaultAt("refuse", 17, {1}, {{"reason", 1}}), 20, 0, 0},
        FailureCase{"IdentificationAcknowledged", FaultAt("control", 17, {1}, {{"code", 10}}), 5, 0,
                    0},
        FailureCase{"DirectoryRefusedOtherReason", FaultAt("refuse", 20, {1}, {{"reason", 4}}), 23,
                    0, 2},
        FailureCase{"ComponentInfoAsWrongBlock", FaultAt("data", 19, {2}, {{"hex", "33"}}), 5, 0,
                    kLoggerLeadingRecords + 1},
        FailureCase{"ChunkedConfigurationMemoryCard", FaultAt("refuse", 38, {1}, {{"reason", 1}}),
                    20, 0, kLoggerLeadingRecords + kLoggerComponentRecords},
        FailureCase{"ChunkedConfigurationInternal", FaultAt("refuse", 38, {1}, {{"reason", 2}}), 39,
                    0, kLoggerLeadingRecords + kLoggerComponentRecords},
        FailureCase{"ChunkedConfigurationComponent", FaultAt("refuse", 38, {1}, {{"reason", 3}}),
                    38, 0, kLoggerLeadingRecords + kLoggerComponentRecords},
        FailureCase{"ChunkedConfigurationOther", FaultAt("refuse", 38, {1}, {{"reason", 7}}), 23, 0,
                    kLoggerLeadingRecords + kLoggerComponentRecords},
        // Without its first block the configuration could not be read back from the file.
        FailureCase{"ChunkedConfigurationAcknowledged", FaultAt("control", 38, {1}, {{"code", 10}}),
                    5, 0, kLoggerLeadingRecords + kLoggerComponentRecords},
        FailureCase{"ChunkEndedByOtherControl", FaultAt("control", 39, {1}, {{"code", 21}}), 5, 0,
                    kLoggerLeadingRecords + kLoggerComponentRecords + 1},
        FailureCase{"RecordsRefused", FaultAt("refuse", 14, {1}, {{"reason", 1}}), 20, 0,
                    kLoggerRecordsBeforeHeader},
        FailureCase{"RecordsAnsweredWithData", FaultAt("data", 14, {1}, {{"hex", "55"}}), 5, 0,
                    kLoggerRecordsBeforeHeader},
        FailureCase{"RecordRefusedMemoryCard", FaultAt("refuse", 15, {3}, {{"reason", 1}}), 20, 1,
                    kAfterTwoRecords},
        FailureCase{"RecordRefusedOther", FaultAt("refuse", 15, {3}, {{"reason", 9}}), 23, 1,
                    kAfterTwoRecords},
        FailureCase{"RecordOtherControl", FaultAt("control", 15, {3}, {{"code", 99}}), 5, 1,
                    kAfterTwoRecords},
        FailureCase{"RecordWrongBlockType", FaultAt("data", 15, {3}, {{"hex", "33"}}), 5, 1,
                    kAfterTwoRecords},
        FailureCase{"RecordBadSum", FaultAt("bad_sum", 15, {3}), 4, 1, kAfterTwoRecords},
        FailureCase{"RecordBadStart", FaultAt("bad_start", 15, {3}), 4, 1, kAfterTwoRecords},
        FailureCase{"ConnectionClosed", FaultAt("close", 15, {3}), 80, 1, kAfterTwoRecords},
        FailureCase{"SplitAnswers",
                    Fault("split", 15, {{"sizes", QJsonArray{2, 40}}, {"delay_ms", 20}}), 0, 1,
                    kLoggerRecords},
        FailureCase{"DelayedAnswers", Fault("delay", 15, {{"delay_ms", 50}}), 0, 1,
                    kLoggerRecords}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

// The second data answer has only 3 bytes, yet a full 128-byte record is stored. The other 125
// bytes are those of the first record, because the same buffer is used again and not cleared. The
// test pins this, so clearing the buffer would change the file.
TEST_F(ReadOutTest, ShortAnswerIsStoredWithTheBytesTheBufferHeldBefore)
{
    SimulatorLink link(WithFault(
        SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")),
        FaultAt(QStringLiteral("data"), kCmdReadOutNextRecord, {2}, {{"hex", "550102"}})));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link);

    ASSERT_EQ(run.err, 0);
    // Index of the first data record, 13 + 1 = 14, which starts at byte 1792; the short one
    // follows at 1920.
    const int first = kLoggerRecordsBeforeHeader + 1;
    ASSERT_GT(run.file.size(), (first + 1) * kRecordSize);
    const QByteArray firstRecord = run.file.mid(first * kRecordSize, kRecordSize);
    const QByteArray shortRecord = run.file.mid((first + 1) * kRecordSize, kRecordSize);
    EXPECT_EQ(shortRecord.left(3), Bytes({0x55, 1, 2}));
    EXPECT_EQ(shortRecord.mid(3), firstRecord.mid(3));
}

// --- files and exceptions --------------------------------------------------------------------

bool OpenInThisProcess(const QString& path)
{
    // Entries in /proc/self/fd are links to resolved paths, so the path must be resolved as well,
    // or a temporary folder behind a symbolic link would never match. The file must exist, since
    // canonicalFilePath() is empty otherwise.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& entry :
         descriptors.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (entry.symLinkTarget() == canonical)
            return true;
    // Also reached where /proc is not available, so a false answer means something only after the
    // helper has been seen to find an open file.
    return false;
}

TEST_F(ReadOutTest, TransportExceptionClosesTheFileAndFinishesTheProgress)
{
    // Proves first that an open file is visible on this system. Otherwise the check for a closed
    // file at the end would pass whatever the read-out did.
    QFile probe(folder.filePath(QStringLiteral("probe")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    ASSERT_TRUE(OpenInThisProcess(probe.fileName())) << "open files cannot be seen here";
    probe.close();
    SimulatorLink link(QJsonObject{}); // never connected
    std::uint8_t err = 99;

    EXPECT_THROW(ReadAllData(link.exchange, progress, folder.path(), kTransferAllData, {}, {}, err,
                             kFileName),
                 std::runtime_error);

    EXPECT_EQ(progress.starts, 1);
    EXPECT_EQ(progress.finishes, 1);
    // The exception leaves the caller's result untouched, so `err` must not be evaluated after a
    // throw.
    EXPECT_EQ(err, 99);
    // The file is created before the first request goes out, so it exists even though nothing was
    // received.
    ASSERT_TRUE(QFileInfo::exists(filePath()));
    EXPECT_FALSE(OpenInThisProcess(filePath()));
}

TEST_F(ReadOutTest, ExceptionHalfWayKeepsTheRecordsWrittenInAClosedFile)
{
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    // Throws out of processEvents(), in the middle of the record loop, as a window callback could.
    // The exception has to pass through ReadAllData without skipping the closing of the file or
    // readOutFinished().
    progress.onPump = [](RecordingProgress& p) {
        if (p.labels.back() == QStringLiteral("Load data 2/5"))
            throw std::runtime_error("window gone");
    };
    std::uint8_t err = 99;

    EXPECT_THROW(ReadAllData(link.exchange, progress, folder.path(), kTransferAllData, {}, {}, err,
                             kFileName),
                 std::runtime_error);

    EXPECT_EQ(progress.finishes, 1);
    EXPECT_FALSE(OpenInThisProcess(filePath()));
    const QByteArray file = FileBytes(filePath());
    // 16 records: the 13 before the header, the header itself and the two data records counted in
    // the label. The second is already written when the pump runs.
    EXPECT_EQ(file.size(), (kLoggerRecordsBeforeHeader + 1 + 2) * kRecordSize);
    EXPECT_EQ(file, link.simulator.sentDataPayloads().left(file.size()));
}

TEST_F(ReadOutTest, WriteFailureRaisesAfterFinishingTheProgress)
{
    // On Linux this device can be opened but fails every write with "no space left", so the error
    // arises after the read-out has begun, unlike a file that cannot be created.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("empty_memory.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    std::uint8_t err = 99;

    EXPECT_THROW(ReadAllData(link.exchange, progress, folder.path(), kTransferAllData, {}, {}, err,
                             QStringLiteral("/dev/full")),
                 EReadOutFileError);

    EXPECT_EQ(progress.finishes, 1);
    EXPECT_FALSE(progress.running);
}

// A missing folder throws, while a file that cannot be created in an existing folder returns 0
// with kResultFileSaveError. Callers must handle both. The link is not connected, so any attempt
// to send would raise a different exception.
TEST_F(ReadOutTest, MissingFolderRaisesBeforeAnythingIsSent)
{
    SimulatorLink link(QJsonObject{});
    std::uint8_t err = 99;

    EXPECT_THROW(ReadAllData(link.exchange, progress, folder.filePath(QStringLiteral("missing")),
                             kTransferAllData, {}, {}, err, kFileName),
                 EReadOutFileError);

    EXPECT_EQ(progress.starts, 0);
    EXPECT_EQ(err, 99);
}

TEST_F(ReadOutTest, FileThatCannotBeCreatedIsAFileErrorWithoutShowingAnything)
{
    // A directory of the same name blocks creation even for a user whom file permissions would not
    // stop.
    ASSERT_TRUE(QDir(folder.path()).mkdir(kFileName)); // a folder where the file should go
    SimulatorLink link(QJsonObject{});
    std::uint8_t err = 99;

    EXPECT_EQ(ReadAllData(link.exchange, progress, folder.path(), kTransferAllData, {}, {}, err,
                          kFileName),
              0);

    EXPECT_EQ(err, kResultFileSaveError);
    EXPECT_EQ(progress.starts, 0);
}

} // namespace

namespace {

// The end of a configuration is decided by the instrument, so without a limit this read-out would
// loop for ever. Reaching the limit ends the whole read-out, not just the slot.
TEST_F(ReadOutTest, InstrumentThatNeverEndsItsConfigurationChunksIsCutOff)
{
    // Has no occurrence list, so each continuation request gets another block and the end never
    // comes.
    const QJsonObject endless = Fault(QStringLiteral("data"), 39, {{"hex", "AA"}});
    SimulatorLink link(
        WithFault(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")), endless));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    const ReadOutRun run = readOut(link);

    EXPECT_EQ(run.err, kResultUnexpectedResponse);
    EXPECT_EQ(run.returned, 0);
    // The first slot's block and a bounded run of continuations; nothing of the later slots.
    EXPECT_EQ(RequestsWithCode(link.simulator, 39).size(), 64u);
    EXPECT_EQ(RequestsWithCode(link.simulator, 38).size(), 1u);
}

} // namespace
