// An instrument action served end to end: the registration-service stand-in reserves and
// releases, the simulator plays the instrument, and the two journals show every step.

#include "core/model/result_codes.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_session.h"
#include "instrument_list_fixture.h"
#include "readout_fixture.h"

#include <QObject>

namespace {

// Adds a simulated instrument and the command path to it, so that a test can follow an action from
// the reservation over the TCP connection to the release. The instrument's port goes into the
// scenario as the device's port, which is how the list's reservation leads to the simulator.
class ServedInstrumentTest : public InstrumentListFixture
{
protected:
    void SetUp() override
    {
        // The base part builds the session and the list; the simulator must run before a test asks
        // for its port.
        InstrumentListFixture::SetUp();
        ASSERT_TRUE(simulator.start()) << simulator.failure().toStdString();
    }

    std::vector<QByteArray> instrumentRequests() const { return simulator.requests(); }

    SimulatorProcess simulator{
        SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json"))};
    // Members are built in the order they are declared: the exchange needs the connection and the
    // logins, the operations need the exchange.
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    TInstrumentOperations operations{exchange};
    QObject sender;
};

TEST_P(ServedInstrumentTest, TheSelectedInstrumentIsReservedServedAndReleased)
{
    initialize({Device(QStringLiteral("SIM.4711.1"), 1, simulator.port())});
    // 99 is neither success nor a result expected here, so an action that is never called cannot
    // pass for one that returned 0.
    std::uint8_t actionResult = 99;
    // No id is given, so the selected entry is served; after the first refresh that is the first
    // and sole device.
    const std::uint8_t result =
        operations.ExecuteOnInstruments(list.get(),
                                        [&](const TInstrumentSession& served) {
                                            std::uint8_t error = 0;
                                            StopMeasurement(served.exchange(), error);
                                            actionResult = error;
                                            return error;
                                        },
                                        &sender, {});

    EXPECT_EQ(result, 0);
    EXPECT_EQ(actionResult, 0);
    // Reserving is get_socket_address and releasing is release_device; a state query follows each
    // of them.
    EXPECT_EQ(callNames(),
              QStringList({"get_socket_address SIM.4711.1", "get_device_state SIM.4711.1",
                           "release_device SIM.4711.1", "get_device_state SIM.4711.1"}));
    EXPECT_EQ(deviceCalls().front().args.front(), list->App);
    EXPECT_EQ(instrumentRequests(), std::vector<QByteArray>{QByteArray(1, kCmdStopMeasurement)});
    // The connection is closed again by now, so the simulator's journal is what proves that there
    // was one.
    bool connected = false;
    for (const SimulatorFrame& frame : simulator.journal())
        connected = connected || frame.event == QStringLiteral("connect");
    EXPECT_TRUE(connected);
    EXPECT_FALSE(connection.connected());
    EXPECT_TRUE(list->ConnectedInstruments().empty());
    // A fresh refresh shows the device at state 1 again instead of the reserved state 3.
    list->timerTimer();
    EXPECT_EQ(list->getDeviceState(QStringLiteral("SIM.4711.1")), 1);
}

// Four ways to fail, at the action, the TCP connection, the state check and the reservation
// itself. Whichever it is, one reservation is matched by one release, no entry and no connection
// remain, and the failure comes back as a result code, not as an exception.
TEST_P(ServedInstrumentTest, ReserveAndReleaseStayPairedWhenThingsFail)
{
    struct Case
    {
        const char* name;
        QJsonObject device;
        bool actionRaises;
        std::uint8_t result;
        std::size_t instrumentRequests;
    };
    QJsonObject unreachable = Device(QStringLiteral("GONE.1"), 1, 1);
    QJsonObject never3 = Device(QStringLiteral("HALF.1"), 1, 0);
    never3.insert("never_reserved", true);
    QJsonObject refused = Device(QStringLiteral("BUSY.1"), 1, 0);
    refused.insert("reserve", QJsonObject{{"error_code", 55}, {"error", "busy"}});
    const std::vector<Case> cases = {
        {"action raises", Device(QStringLiteral("SIM.1"), 1, simulator.port()), true,
         kResultUnknownError, 1},
        {"connection refused", unreachable, false, kResultTcpConnectionFailed, 0},
        {"state never reaches 3", never3, false, kResultTcpConnectionFailed, 0},
        {"service refuses", refused, false, kResultTcpConnectionFailed, 0},
    };
    // Initialized once without devices; the cases then bring in their own device through
    // GetDeviceList.
    initialize({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new journal for each case, so that the counts of 1 below cover this case alone.
        QFile::remove(journalPath());
        writeDevices({c.device});
        list->GetDeviceList();
        const QString id = c.device.value("id").toString();
        // The simulator's list of requests grows over the cases, so the difference is compared.
        // The first case sends one request before its action throws; the others never get as far
        // as the action.
        const std::size_t before = instrumentRequests().size();
        const std::uint8_t result = operations.ExecuteOnInstruments(
            list.get(),
            [&](const TInstrumentSession& served) {
                std::uint8_t error = 0;
                StopMeasurement(served.exchange(), error);
                if (c.actionRaises)
                    throw std::runtime_error("the action failed");
                return error;
            },
            &sender, id);
        EXPECT_EQ(result, c.result);
        const QStringList names = callNames();
        EXPECT_EQ(names.count(QStringLiteral("get_socket_address ") + id), 1);
        // Holds for BUSY.1 too: a refused reservation is followed by a release all the same.
        EXPECT_EQ(names.count(QStringLiteral("release_device ") + id), 1)
            << names.join(", ").toStdString();
        EXPECT_EQ(instrumentRequests().size() - before, c.instrumentRequests);
        EXPECT_TRUE(list->ConnectedInstruments().empty());
        EXPECT_FALSE(connection.connected());
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ServedInstrumentTest,
                         ::testing::Values(SessionKind::Embedded, SessionKind::Child), SessionName);

} // namespace
