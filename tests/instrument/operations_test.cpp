// The access routine: which instruments it serves, that every reservation is released again,
// the hooks around it, and what it returns when things fail.

#include "core/model/result_codes.h"
#include "exchange_fixture.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_operations.h"
#include "instrument/instrument_session.h"
#include "operations_fake_list.h"

#include <QObject>

namespace {

// Runs the access routine against a real connection to a local peer and a scripted instrument
// list. Hooks and actions write into one event list, so a test can check their order, while the
// list and the peer keep their own journals. The exchange is built from the connection and the
// logins, and the operations from the exchange, so these members have to stay in this order.
class OperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.listening());
        // The peer acknowledges every request unless a test says otherwise, so StopMeasurement
        // succeeds by default.
        peer.setHandler([](const PeerFrame&) { return PeerReply::control({10}); });
        logins.setPrompt(&prompt);
        QObject::connect(&operations, &TInstrumentOperations::beforeExecute,
                         [this](QObject* sender) {
                             EXPECT_EQ(sender, &sender_);
                             events << QStringLiteral("before");
                         });
        QObject::connect(&operations, &TInstrumentOperations::afterExecute,
                         [this](QObject*) { events << QStringLiteral("after"); });
    }

    FakeInstrumentList::Device atPeer() const
    {
        FakeInstrumentList::Device device;
        device.port = peer.port();
        return device;
    }

    // Stops the measurement and records who was served; the result is what the instrument gave.
    TInstrumentAction stopAction()
    {
        return [this](const TInstrumentSession& session) {
            events << QStringLiteral("action ") + session.devId();
            // While the action runs, the exchange must already serve this instrument and the link
            // must be open; both are checked from inside because they are undone before the run
            // returns.
            EXPECT_EQ(exchange.servedDevId(), session.devId());
            EXPECT_TRUE(connection.connected());
            std::uint8_t error = 0;
            StopMeasurement(session.exchange(), error);
            return error;
        };
    }

    std::uint8_t run(const TInstrumentAction& action, const QString& devId = {})
    {
        // With an empty id the routine works through the marked instruments, otherwise it serves
        // just the given one.
        return operations.ExecuteOnInstruments(&list, action, &sender_, devId);
    }

    TestFramePeer peer;
    TTcpIpConnection connection{ShortTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    ScriptedLoginPrompt prompt;
    ScriptedDialogService dialogs;
    TInstrumentOperations operations{exchange};
    FakeInstrumentList list;
    QObject sender_;
    QStringList events;
};

TEST_F(OperationsTest, ServesTheGivenIdBetweenTheHooksAndReleasesIt)
{
    list.add(QStringLiteral("A.1"), atPeer());
    logins.obtain(QStringLiteral("A.1"))._loggedIn = true; // a login window exists: logout is sent

    EXPECT_EQ(run(stopAction(), QStringLiteral("A.1")), 0);

    EXPECT_EQ(events, QStringList({"before", "action A.1", "after"}));
    EXPECT_EQ(list.calls, QStringList({"reserve A.1", "release A.1"}));
    // The logout has to follow the action over the same link, so it must be sent before the
    // connection is closed.
    EXPECT_EQ(peer.requestPayloads(),
              (std::vector<PeerBytes>{{kCmdStopMeasurement}, {kCmdUserLogout}}));
    EXPECT_FALSE(connection.connected());
    EXPECT_TRUE(list.connected.empty());
    // The session ended with the run: the exchange serves nobody.
    EXPECT_TRUE(exchange.servedDevId().isEmpty());
}

TEST_F(OperationsTest, NoInstrumentServedIsAFailure)
{
    struct Case
    {
        const char* name;
        QString devId;
        std::vector<QString> marked;
    };
    // The lambda is called on the spot and gives a device that differs from a reachable one only
    // in its state. The peer would answer, so a refusal can come from the state alone.
    list.add(QStringLiteral("busy"), [&] {
        auto d = atPeer();
        d.state = kStateReservedByOther;
        return d;
    }());
    list.add(QStringLiteral("mine"), [&] {
        auto d = atPeer();
        d.state = kStateReservedByMe;
        return d;
    }());
    // The first three cases pass an id, the last two leave it empty and use the marks. Only an
    // available instrument is served: even one already reserved by this client is refused.
    const std::vector<Case> cases = {
        {"unknown id", QStringLiteral("nope"), {}},
        {"reserved by another client", QStringLiteral("busy"), {}},
        {"not available", QStringLiteral("mine"), {}},
        {"nothing marked", {}, {}},
        {"marked entry not available", {}, {QStringLiteral("busy")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Ids and states are parallel lists which mark() fills together, so they have to be
        // cleared together.
        list.marked.clear();
        list.markedStateList.clear();
        for (const QString& id : c.marked)
            list.mark(id);
        EXPECT_EQ(run(stopAction(), c.devId), kResultTcpConnectionFailed);
        // Both hooks run although no instrument is served, and no reservation is even tried.
        EXPECT_EQ(events, QStringList({"before", "after"}));
        EXPECT_TRUE(list.calls.isEmpty());
    }
    EXPECT_EQ(operations.ExecuteOnInstruments(nullptr, stopAction(), nullptr, {}),
              kResultTcpConnectionFailed);
    // The count covers the whole test: in none of the cases may a request reach the peer.
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(OperationsTest, EachMarkedInstrumentGetsAFreshResultAndTheLastOneCounts)
{
    list.add(QStringLiteral("first"), atPeer());
    list.add(QStringLiteral("second"), atPeer());
    list.mark(QStringLiteral("first"));
    list.mark(QStringLiteral("second"));
    // The first instrument refuses (unexpected answer 5), the second acknowledges.
    int calls = 0;
    const TInstrumentAction action = [&](const TInstrumentSession&) {
        return ++calls == 1 ? kResultUnexpectedResponse : kResultOk;
    };
    // The result of the last instrument replaces that of the first, so the refusal is not seen in
    // the return value.
    EXPECT_EQ(run(action), 0);
    EXPECT_EQ(calls, 2);
    // Each instrument is released before the next one is reserved, so the run holds one at a time.
    EXPECT_EQ(list.calls,
              QStringList({"reserve first", "release first", "reserve second", "release second"}));
}

TEST_F(OperationsTest, ConnectFailureSkipsTheActionReleasesAndGoesOn)
{
    FakeInstrumentList::Device closed = atPeer();
    closed.port = 1; // nothing listens there
    list.add(QStringLiteral("gone"), closed);
    list.add(QStringLiteral("here"), atPeer());
    list.mark(QStringLiteral("gone"));
    list.mark(QStringLiteral("here"));

    std::vector<std::uint8_t> results;
    const TInstrumentAction action = [&](const TInstrumentSession& session) {
        results.push_back(stopAction()(session));
        return results.back();
    };
    // The failed connection gives no action event, and its result is replaced by the 0 of the
    // second instrument.
    EXPECT_EQ(run(action), 0);
    EXPECT_EQ(events, QStringList({"before", "action here", "after"}));
    EXPECT_EQ(list.calls,
              QStringList({"reserve gone", "release gone", "reserve here", "release here"}));

    list.calls.clear();
    // Set directly because mark() would append to the entries of the first run. Ids and states
    // need the same length.
    list.marked = {QStringLiteral("gone")};
    list.markedStateList = {kStateAvailable};
    // With no later instrument to replace it, the connection failure is what the run returns.
    EXPECT_EQ(run(action), kResultTcpConnectionFailed);
    EXPECT_EQ(list.calls, QStringList({"reserve gone", "release gone"}));
}

TEST_F(OperationsTest, ReservationFailuresGive32AndLeaveNothingReserved)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeInstrumentList::Device&)> change;
    };
    const std::vector<Case> cases = {
        {"service error raises", [](auto& d) { d.reservationRaises = true; }},
        // Accepted, but the state never reached 3: the id is released all the same.
        {"state never reaches 3", [](auto& d) { d.reservationReaches3 = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.calls.clear();
        events.clear();
        FakeInstrumentList::Device device = atPeer();
        c.change(device);
        // Adding under the same id replaces the device of the previous case, so the flags of one
        // case do not carry over.
        list.add(QStringLiteral("A"), device);
        EXPECT_EQ(run(stopAction(), QStringLiteral("A")), kResultTcpConnectionFailed);
        // The release is sent even when the reservation itself raised, as the service may have
        // taken the id before the error.
        EXPECT_EQ(list.calls, QStringList({"reserve A", "release A"}));
        EXPECT_EQ(events, QStringList({"before", "after"}));
    }
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(OperationsTest, ActionThatRaisesIsClosedReleasedAndEndsTheRun)
{
    list.add(QStringLiteral("first"), atPeer());
    list.add(QStringLiteral("second"), atPeer());
    list.mark(QStringLiteral("first"));
    list.mark(QStringLiteral("second"));
    // A login entry is enough for a logout to be sent on closing, which makes the close visible at
    // the peer after the action has raised.
    logins.obtain(QStringLiteral("first"));
    // The return type has to be written out: the body has no return statement, so the lambda would
    // otherwise return void and not fit the action type.
    const TInstrumentAction raising = [&](const TInstrumentSession& session) -> std::uint8_t {
        events << QStringLiteral("action ") + session.devId();
        throw std::runtime_error("broken action");
    };
    EXPECT_EQ(run(raising), kResultUnknownError);
    EXPECT_EQ(events, QStringList({"before", "action first", "after"}));
    // The second instrument is never reserved: an error raised by an action ends the run, unlike
    // an error result, after which it goes on.
    EXPECT_EQ(list.calls, QStringList({"reserve first", "release first"}));
    EXPECT_EQ(peer.requestPayloads(), std::vector<PeerBytes>{{kCmdUserLogout}});
    EXPECT_FALSE(connection.connected());
}

TEST_F(OperationsTest, HooksThatRaise)
{
    list.add(QStringLiteral("A"), atPeer());
    // Removes the hooks of SetUp, so that the event list holds only what the actions write.
    QObject::disconnect(&operations, nullptr, nullptr, nullptr);
    // The handle is kept so that this hook can be removed again before the after hook is tested.
    const QMetaObject::Connection before =
        QObject::connect(&operations, &TInstrumentOperations::beforeExecute,
                         [](QObject*) { throw std::runtime_error("before"); });
    // The error comes before the first reservation, so there is nothing to release.
    EXPECT_EQ(run(stopAction(), QStringLiteral("A")), kResultUnknownError);
    EXPECT_TRUE(events.isEmpty()) << "neither the action nor the after hook runs";
    EXPECT_TRUE(list.calls.isEmpty());

    QObject::disconnect(before);
    QObject::connect(&operations, &TInstrumentOperations::afterExecute,
                     [](QObject*) { throw std::runtime_error("after"); });
    // The action succeeded and the id was released, but the error from the after hook still
    // replaces the result.
    EXPECT_EQ(run(stopAction(), QStringLiteral("A")), kResultUnknownError);
    EXPECT_EQ(events, QStringList({"action A"}));
    EXPECT_EQ(list.calls, QStringList({"reserve A", "release A"}));
}

TEST_F(OperationsTest, ReleaseThatRaisesEndsTheLoopWithTheResultKept)
{
    FakeInstrumentList::Device stuck = atPeer();
    stuck.releaseRaises = true;
    list.add(QStringLiteral("stuck"), stuck);
    list.add(QStringLiteral("next"), atPeer());
    list.mark(QStringLiteral("stuck"));
    list.mark(QStringLiteral("next"));
    const TInstrumentAction action = [](const TInstrumentSession&) {
        return kResultUnexpectedResponse;
    };
    // The run returns the action's own result and not the unknown error, although the release
    // raised. The second instrument is not touched any more.
    EXPECT_EQ(run(action), kResultUnexpectedResponse);
    EXPECT_EQ(list.calls, QStringList({"reserve stuck", "release stuck"}));
    EXPECT_EQ(events, QStringList({"before", "after"}));
}

TEST_F(OperationsTest, CloseWithoutAConnectionStillReleases)
{
    list.add(QStringLiteral("A"), atPeer());
    // Reserves without opening a link, so closing finds an entry to release but no connection to
    // log out over.
    list.GetConnection(QStringLiteral("A"), true);
    logins.obtain(QStringLiteral("A"));
    // The logout finds no link: written to the debug output only.
    EXPECT_FALSE(operations.CloseInstrument(list, QStringLiteral("A")));
    EXPECT_EQ(list.calls, QStringList({"reserve A", "release A"}));
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace
