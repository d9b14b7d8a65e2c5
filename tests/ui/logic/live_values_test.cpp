// The instrument work behind the recent values and the component list against the simulator:
// what is read, what is sent (from the simulator's journal), where a failure stops it, and that
// the status texts and the busy cursor are restored on every way out.

#include "core/model/decoders.h"
#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"
#include "instrument/frame_transport.h"
#include "instrument/instrument_commands.h"
#include "instrument/login_registry.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/simulator/simulator_process.h"
#include "tests/ui/logic/live_scenario.h"
#include "ui/logic/live_values.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <tuple>

using namespace live_test;

namespace {

// What a handler showed, in order: texts, "clear", "busy" and "idle".
struct ProgressLog
{
    // The callbacks capture this log by address, so it has to stay alive and in place as long as
    // the returned progress is in use.
    TLiveProgress progress()
    {
        return {[this](const QString& text) { events << text; },
                [this] { events << QStringLiteral("clear"); },
                [this](bool busy) { events << (busy ? QStringLiteral("busy") : "idle"); }};
    }
    // Texts were shown, and the handler ended by clearing them and the busy cursor.
    bool restored() const
    {
        // The size check comes first because front() must not be called on an empty list. The
        // counts of one also reject a handler that switches the busy cursor on or off more than
        // once.
        return events.size() >= 3 && events.front() == "busy" &&
               events.mid(events.size() - 2) == QStringList({"clear", "idle"}) &&
               events.count("busy") == 1 && events.count("idle") == 1;
    }
    QStringList events;
};

using ValueKey = std::tuple<std::uint32_t, int, int>; // component, sensor, kind

// The order of the values is kept, so comparing keys also checks the order in which the values
// were stored.
std::vector<ValueKey> Keys(const std::vector<TValue>& values)
{
    std::vector<ValueKey> keys;
    for (const TValue& value : values)
        keys.emplace_back(value.ComponentID(), value.SensorID(), value.ValueID());
    return keys;
}

// The kinds run 0 current, 1 average, 2 minimum, 3 maximum, the same order as the items in the
// scenario.
std::vector<ValueKey> FourKinds(std::uint32_t component, int sensor)
{
    return {{component, sensor, 0},
            {component, sensor, 1},
            {component, sensor, 2},
            {component, sensor, 3}};
}

// Since each sensor fills four places, the kind k of the n-th sensor in the list, counted from 0,
// stands at index 4 * n + k. The tests below rely on this: index 6 is the minimum of the second
// sensor.
std::vector<ValueKey> Joined(std::initializer_list<std::vector<ValueKey>> parts)
{
    std::vector<ValueKey> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Unlike a fixture with SetUp, this one starts nothing by itself, because each test picks its own
// scenario. A test must call start() before it uses exchange_ or requestsOf(), which reads through
// simulator_.
class LiveInstrument : public testing::Test
{
protected:
    // May be called again within a test to change the scenario; callers disconnect first, since
    // connection_ is reused. The old simulator and its journal go away with the assignment, so
    // request counts start from zero again. A failed ASSERT leaves only this function, not the
    // calling test.
    void start(const QJsonObject& scenario)
    {
        simulator_ = std::make_unique<SimulatorProcess>(scenario);
        ASSERT_TRUE(simulator_->start()) << simulator_->failure().toStdString();
        ASSERT_TRUE(connection_.TcpConnect(QStringLiteral("127.0.0.1"), simulator_->port()));
    }

    // The requests of that command code, without the code.
    std::vector<QByteArray> requestsOf(std::uint8_t code) const
    {
        // For a result request the bytes left after the code are component, sensor and kind, one
        // byte each.
        std::vector<QByteArray> found;
        for (const QByteArray& request : simulator_->requests())
            if (!request.isEmpty() && std::uint8_t(request[0]) == code)
                found.push_back(request.mid(1));
        return found;
    }

    // exchange_ is built from connection_ and logins_, so it has to be declared after them.
    std::unique_ptr<SimulatorProcess> simulator_;
    TTcpIpConnection connection_;
    TLoginRegistry logins_;
    TCommandExchange exchange_{connection_, logins_};
    ProgressLog log_;
};

} // namespace

TEST(ComponentPresence, BitsOfBothAvailabilityWords)
{
    // Index 31 is the last bit of the first word, 32 the first bit of the second and 63 its last.
    // Indexes 64 and -1 lie outside both words and must give false without a shift, as shifting by
    // a negative or too large amount is undefined in C++.
    TTOVR_ModuleID id;
    id.ComponentAvailabilityBitControl = (1u << 0) | (1u << 31);
    id.ComponentAvailabilityValueControl = (1u << 0) | (1u << 31);
    struct Case
    {
        int index;
        bool present;
    };
    const Case cases[] = {{0, true},   {1, false}, {31, true},  {32, true},
                          {33, false}, {63, true}, {64, false}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ComponentPresent(id, c.index), c.present) << c.index;
}

TEST_F(LiveInstrument, ScanReadsEverySensorOfEveryPresentComponent)
{
    start(LiveScenario());
    std::vector<TValue> values;

    // Twelve values come out of ten result requests. A kept sensor takes two, current and average,
    // which makes six for the three sensors; the other four requests yield no value.
    EXPECT_EQ(ScanRecentValues(exchange_, log_.progress(), values), kResultOk);

    // Component 3's first sensor is "Not Used", component 5 has no sensor; component 32 is
    // present through the second availability word.
    EXPECT_EQ(Keys(values), Joined({FourKinds(0, 0), FourKinds(0, 1), FourKinds(32, 0)}));
    // Stops the test here if the list is shorter, as the lines below index up to 9.
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[4].SensorName(), "Outdoor");
    EXPECT_EQ(values[4].ValueStr(), "200"); // the current value's own answer
    // The simulator holds 202 as the minimum of this sensor (base 200 plus kind 2). Seeing 201
    // shows that the scan did not ask for the minimum but reused the average.
    EXPECT_EQ(values[6].ValueStr(), "201"); // the other kinds carry the average answer
    EXPECT_EQ(values[9].ComponentName(), "Extra");
    EXPECT_EQ(requestsOf(kCmdRequestResult).size(), 10u);
    EXPECT_TRUE(log_.restored()) << log_.events.join('|').toStdString();
    EXPECT_TRUE(log_.events.contains("Checking component for values-> Component 32, sensor: 0"));
}

// The bundled scenarios a user or the demo meets: every sensor's reading is a number (with its
// unit), named after its component and sensor, and every kind but the current one carries the
// instrument's date and time.
TEST_F(LiveInstrument, BundledScenariosAnswerWithReadingsDatesAndTimes)
{
    struct Case
    {
        const char* scenario;
        std::vector<ValueKey> keys;
        QStringList components;
    };
    const Case cases[] = {
        {"demo_cellar.json", Joined({FourKinds(0, 0), FourKinds(2, 0)}), {"AIN-1", "DOOR"}},
        {"logger_type4.json", FourKinds(0, 0), {"AIN-1"}},
    };
    // Accepts a number with optional sign and fraction, and after a space a unit: "21.5 C" and
    // "-3" match, while "21.5C" and "open" do not.
    const QRegularExpression reading(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?( .+)?$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // The connection of the previous case belongs to a simulator that start() is about to
        // replace.
        connection_.TcpDisconnect();
        start(SimulatorProcess::bundledScenario(QString::fromLatin1(c.scenario)));
        std::vector<TValue> values;
        // An empty progress is passed here, so scan and reading must work with no callback set.
        ASSERT_EQ(ScanRecentValues(exchange_, {}, values), kResultOk);
        // Selects every index from 0 to size - 1. The second reading is needed because after the
        // scan minimum and maximum only hold the average's answer; now each kind is asked for
        // itself.
        std::vector<std::size_t> all(values.size());
        std::iota(all.begin(), all.end(), std::size_t(0));
        ASSERT_EQ(ReadRecentValues(exchange_, {}, values, all), kResultOk);

        EXPECT_EQ(Keys(values), c.keys);
        // Collects each component name once, in order of first appearance, so that four or more
        // values of one component count as one entry.
        QStringList components;
        for (const TValue& value : values) {
            SCOPED_TRACE(value.ValueID());
            if (!components.contains(value.ComponentName()))
                components << value.ComponentName();
            EXPECT_FALSE(value.SensorName().isEmpty());
            EXPECT_TRUE(reading.match(value.ValueStr()).hasMatch())
                << value.ValueStr().toStdString();
            EXPECT_FALSE(value.Pending())
                << value.DateStr().toStdString() << " " << value.TimeStr().toStdString();
        }
        EXPECT_EQ(components, c.components);
    }
}

// A sensor is kept whole or not at all. When request 10 fails, the current value of component 32
// has already been answered, yet none of its four kinds is in the list, while the sensors
// completed before it stay.
TEST_F(LiveInstrument, AFailedRequestEndsTheScanAndKeepsWhatWasRead)
{
    struct Case
    {
        const char* name;
        QJsonObject fault;
        std::vector<ValueKey> kept;
        QString lastText;
    };
    const Case cases[] = {
        {"identification failed",
         {{"action", "control"}, {"code", 231}, {"command", 12}},
         {},
         "Loading Module Identification: Failed"},
        // The average request of component 32's first sensor.
        {"second request of a sensor failed", FailedResultRequest(10),
         Joined({FourKinds(0, 0), FourKinds(0, 1)}),
         "Error while reading value list, Please try again"},
        {"first request of a sensor failed", FailedResultRequest(3), FourKinds(0, 0),
         "Error while reading value list, Please try again"},
        // A refusal is no result: its answer code must not count as sensors.
        {"first request of a sensor refused",
         {{"action", "refuse"}, {"command", 26}, {"occurrence", 3}},
         FourKinds(0, 0),
         "Error while reading value list, Please try again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // restored() expects a single busy and a single idle, so events of the previous case must
        // not remain.
        log_.events.clear();
        connection_.TcpDisconnect();
        start(WithFaults(LiveScenario(), {c.fault}));
        std::vector<TValue> values;

        EXPECT_NE(ScanRecentValues(exchange_, log_.progress(), values), kResultOk);

        EXPECT_EQ(Keys(values), c.kept);
        EXPECT_TRUE(log_.restored()) << log_.events.join('|').toStdString();
        // A handler ends with its last text, then "clear" and "idle", so the last text is the
        // third entry from the end. The size is asserted first to keep that index from going below
        // zero.
        ASSERT_GE(log_.events.size(), 3);
        EXPECT_EQ(log_.events[log_.events.size() - 3], c.lastText);
    }
}

TEST_F(LiveInstrument, ReadingAgainMarksTheValuesAndTakesTheNewAnswers)
{
    start(LiveScenario());
    std::vector<TValue> values;
    ASSERT_EQ(ScanRecentValues(exchange_, {}, values), kResultOk);
    // The journal also holds the scan's requests; this count marks where those of the second
    // reading begin.
    const std::size_t before = requestsOf(kCmdRequestResult).size();

    // Index 5 is the average and 6 the minimum of component 0's second sensor; 8 is the current
    // value of component 32, the third sensor in the list.
    EXPECT_EQ(ReadRecentValues(exchange_, log_.progress(), values, {5, 6, 8}), kResultOk);

    // Only the requests after the scan are compared: component, sensor and kind, with 0x20 being
    // component 32. The explicit length 3 is needed because the zero bytes would otherwise end the
    // string early.
    const std::vector<QByteArray> sent = requestsOf(kCmdRequestResult);
    EXPECT_EQ(std::vector<QByteArray>(sent.begin() + long(before), sent.end()),
              std::vector<QByteArray>({QByteArray("\x00\x01\x01", 3), QByteArray("\x00\x01\x02", 3),
                                       QByteArray("\x20\x00\x00", 3)}));
    // Only the values read again are marked; the scan itself leaves every value unmarked.
    for (std::size_t index = 0; index < values.size(); ++index)
        EXPECT_EQ(values[index].Checked(), index == 5 || index == 6 || index == 8) << index;
    // The scan gave the minimum the average answer; now it has its own.
    EXPECT_EQ(values[7].ValueStr(), "201");
    // 202 is base 200 plus kind 2, and the minute 02 in the time below comes from the same kind,
    // so the answer is the minimum's own.
    EXPECT_EQ(values[6].ValueStr(), "202");
    EXPECT_EQ(values[6].DateStr(), "01.02.2024");
    EXPECT_EQ(values[6].TimeStr(), "12:02:00");
    EXPECT_TRUE(log_.events.contains("Loading Result for Radon->Outdoor->minium"));
    EXPECT_TRUE(log_.restored()) << log_.events.join('|').toStdString();
}

TEST_F(LiveInstrument, ReadingAgainStopsAtTheFirstFailure)
{
    // The scan's ten result requests, then the first of the reading again.
    start(WithFaults(LiveScenario(), {FailedResultRequest(11)}));
    std::vector<TValue> values;
    ASSERT_EQ(ScanRecentValues(exchange_, {}, values), kResultOk);

    EXPECT_NE(ReadRecentValues(exchange_, log_.progress(), values, {1, 2}), kResultOk);

    // Ten from the scan and one that failed: index 2 was never requested. The value whose request
    // failed stays unmarked as well.
    EXPECT_EQ(requestsOf(kCmdRequestResult).size(), 11u);
    EXPECT_FALSE(values[1].Checked());
    EXPECT_FALSE(values[2].Checked());
    EXPECT_TRUE(log_.events.contains("Failed to read Result Chamber"));
    EXPECT_TRUE(log_.restored()) << log_.events.join('|').toStdString();
}

// The component list keeps more than the scan: component 3 with its "Not Used" sensor and
// component 5 with no sensor at all are both entries here.
TEST_F(LiveInstrument, ComponentListReadsValidComponentsWithTheirSensors)
{
    start(LiveScenario());
    std::vector<TLiveComponent> components;
    int pumped = 0;

    EXPECT_EQ(ReadComponentList(
                  exchange_, log_.progress(), [&] { ++pumped; }, components),
              kResultOk);

    // Component 32 lies beyond the count the instrument reports (highest slot + 1 = 33).
    std::vector<std::pair<int, std::size_t>> read;
    for (const TLiveComponent& component : components)
        read.emplace_back(component.Slot, component.Sensors.size());
    EXPECT_EQ(read, (std::vector<std::pair<int, std::size_t>>{{0, 2}, {3, 1}, {5, 0}, {32, 1}}));
    EXPECT_EQ(components[0].Information.ComponentName, "Radon");
    // Sensors holds the answers as undecoded frames. Once decoded, ValueString carries the
    // sensor's name, since the scenario puts the name into the "value" field.
    EXPECT_EQ(DecodeComponentResultFrame(components[0].Sensors[1]).ValueString, "Outdoor");
    // One call of the callback for each of the four components in the list.
    EXPECT_EQ(pumped, 4);
    // contains() compares whole entries, so the double blank and the trailing blanks are part of
    // the expected text.
    EXPECT_TRUE(
        log_.events.contains("Loading component list -> Component 0: Radon  -> Sensor 2 of 2   "));
    EXPECT_TRUE(log_.restored()) << log_.events.join('|').toStdString();
}

TEST_F(LiveInstrument, ComponentListNeverReadsPastTheLastSlotOfTheRecord)
{
    QJsonObject scenario = LiveScenario();
    QJsonObject identification = scenario.value("identification").toObject();
    // With a count of 64 and the bits below set, both the count and the availability words admit
    // slots 62 and 63. Only the limit of the record, whose last slot is 61, can then stop the
    // reading. Bit 31 makes the value exceed a signed 32-bit integer, hence the qint64.
    identification.insert("component_count", 64);
    // Slots 32, 61, 62 and 63.
    identification.insert("availability_value_control",
                          qint64((1u << 0) | (1u << 29) | (1u << 30) | (1u << 31)));
    // toObject() and toArray() return copies, so a change reaches the simulator only after it is
    // inserted back into the scenario, and that must happen before start().
    scenario.insert("identification", identification);
    QJsonArray components = scenario.value("components").toArray();
    components.append(Component(61, 2, "Last", {Sensor("Last", "Probe", 500)}));
    components.append(Component(62, 2, "Beyond", {Sensor("Beyond", "Probe", 600)}));
    components.append(Component(63, 2, "Beyond", {Sensor("Beyond", "Probe", 700)}));
    scenario.insert("components", components);
    start(scenario);
    std::vector<TLiveComponent> read;

    EXPECT_EQ(ReadComponentList(exchange_, log_.progress(), {}, read), kResultOk);

    // The journal shows what was asked for, not just what was kept: slots 62 and 63 must not even
    // be requested. Slots 0, 3 and 5 come from the unchanged first availability word.
    std::vector<int> asked;
    for (const QByteArray& request : requestsOf(kCmdReadComponentInformation))
        asked.push_back(std::uint8_t(request.at(0)));
    EXPECT_EQ(asked, std::vector<int>({0, 3, 5, 32, 61}));
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back().Slot, 61);
}

TEST_F(LiveInstrument, AFailedSensorRequestEndsTheComponentList)
{
    // Component 0's answer, its first sensor, then its second sensor fails or is refused.
    const QJsonObject faults[] = {FailedResultRequest(3),
                                  {{"action", "refuse"}, {"command", 26}, {"occurrence", 3}}};
    for (const QJsonObject& fault : faults) {
        SCOPED_TRACE(fault.value("action").toString().toStdString());
        log_.events.clear();
        connection_.TcpDisconnect();
        start(WithFaults(LiveScenario(), {fault}));
        std::vector<TLiveComponent> components;

        // A frame error and a refusal must both count as failure. The three requests in the
        // journal show that nothing more is asked afterwards, neither for this component nor for
        // the following ones.
        EXPECT_NE(ReadComponentList(exchange_, log_.progress(), {}, components), kResultOk);

        EXPECT_EQ(requestsOf(kCmdRequestResult).size(), 3u);
        EXPECT_TRUE(log_.restored()) << log_.events.join('|').toStdString();
    }
}
