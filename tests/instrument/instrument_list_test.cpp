// The instrument list against the registration-service stand-in: refreshes, the drop-down's
// entries, icons and hints, reservations and releases, service failures, and that nothing from
// outside ever becomes Python source.

#include "core/platform/dialog_service.h"
#include "instrument_list_fixture.h"

namespace {

using InstrumentListTest = InstrumentListFixture;

// Pairs each entry's text with its icon, so that one comparison checks texts, icons, order and
// number of entries.
std::vector<std::pair<QString, int>> Entries(const TInstrumentCombo& combo)
{
    std::vector<std::pair<QString, int>> entries;
    for (const TComboEntry& entry : combo.entries)
        entries.emplace_back(entry.text, entry.icon);
    return entries;
}

TEST_P(InstrumentListTest, RefreshListsFilteredDevicesWithStateIconsAndSelectsTheFirst)
{
    QJsonObject busy = Device(QStringLiteral("XYZ.9"), 2);
    // The order is occupied flag, application, host, user, with the flag as text. It comes back
    // below as a blocker with true and as the hint "Occupied by anna @ pc7 with viewer".
    busy.insert("blocker", QJsonArray{"True", "viewer", "pc7", "anna"});
    busy.insert("state", "2"); // the service may hand out states as text
    QJsonObject foreign = Device(QStringLiteral("OTHER.1"));
    foreign.insert("family", 7);
    QJsonObject remote = Device(QStringLiteral("FAR.1"), 6);
    remote.insert("local", false);
    std::vector<std::tuple<int, QString, QString, int>> selected;
    // Connected before initialize, because the first refresh already selects an entry and emits
    // the signal.
    QObject::connect(list.get(), &TInstrumentList::selected,
                     [&](int index, const QString& name, const QString& id, int state) {
                         selected.emplace_back(index, name, id, state);
                     });

    initialize({Device(QStringLiteral("ABC.1.2")), busy, foreign, remote});

    EXPECT_EQ(Entries(list->combo()),
              (std::vector<std::pair<QString, int>>{{"ABC", 1}, {"XYZ", 2}, {"FAR", 6}}));
    EXPECT_EQ(list->combo().selected, 0);
    EXPECT_EQ(list->combo().hint, QStringLiteral("Choose a measuring device"));
    EXPECT_EQ(list->markedIds(), QStringList{"ABC.1.2"});
    EXPECT_EQ(list->markedStates(), std::vector<int>{1});
    ASSERT_FALSE(selected.empty());
    // The last signal is compared, so the test does not depend on how often a refresh emits it.
    EXPECT_EQ(selected.back(), std::make_tuple(0, QString("ABC"), QString("ABC.1.2"), 1));
    EXPECT_EQ(list->getDeviceState(QStringLiteral("FAR.1")), 6);
    // A device that the filter dropped has state 0, although the service does report it.
    EXPECT_EQ(list->getDeviceState(QStringLiteral("OTHER.1")), 0);

    // Index 1 is XYZ in the drop-down and also in AvailableInstruments, since both leave out the
    // filtered device.
    list->selectEntry(1);
    EXPECT_EQ(list->combo().hint, QStringLiteral("Occupied by anna @ pc7 with viewer"));
    EXPECT_EQ(list->markedIds(), QStringList{"XYZ.9"});
    EXPECT_EQ(
        list->AvailableInstruments().Blocker.at(1),
        (TBlocker{true, QStringLiteral("viewer"), QStringLiteral("pc7"), QStringLiteral("anna")}));

    // Hidden remote devices: from the next refresh on.
    list->setHideRemoteDevices(true);
    list->timerTimer();
    EXPECT_EQ(Entries(list->combo()),
              (std::vector<std::pair<QString, int>>{{"ABC", 1}, {"XYZ", 2}}));
    EXPECT_EQ(list->combo().selected, 1) << "the chosen entry stays chosen";
}

TEST_P(InstrumentListTest, SetUpPassesTheSettingsAsObjects)
{
    list->ZfdPort.clear(); // an empty port falls back to 8008
    // Double quote, apostrophe and backslash would each upset a Python string literal if the text
    // were pasted into source; it must arrive unchanged.
    list->App = QStringLiteral("view\"er - an'na - pc\\7");
    initialize({});
    // Maps a variable name to the value last set for it; a later line in the journal overwrites an
    // earlier one.
    std::map<QString, QJsonValue> set;
    for (const QJsonObject& line : journal())
        if (line.contains(QStringLiteral("set")))
            set[line.value(QStringLiteral("set")).toString()] = line.value(QStringLiteral("value"));
    EXPECT_EQ(set["zfd_ip"].toString(), QStringLiteral("[::1]"));
    EXPECT_EQ(set["zfd_port"].toInt(), 8008);
    EXPECT_EQ(set["app"].toObject().value("App").toString(), list->App);
    // The filter arrives as a nested structure, not as one text: its second element is an object
    // whose type list holds 31 values.
    EXPECT_EQ(set["device_filter"].toArray().at(1).toObject().value("type").toArray().size(), 31);
    EXPECT_EQ(set["hide_remote_devices"].toBool(), false);
    EXPECT_EQ(list->combo().hint, QStringLiteral("No measuring device available"));
}

TEST_P(InstrumentListTest, AnIdFullOfQuotesIsPassedAsItIsAndRunsNoCode)
{
    // This file comes into being only if the second line of the crafted id is run as Python.
    const QString marker = folder.filePath(QStringLiteral("ran"));
    // Pasted into a Python call, the quote and bracket would end the argument, the line break
    // would start a new statement that creates the marker file, and the # would hide the rest of
    // the line.
    const QString crafted =
        QStringLiteral("A\").1\\\"'\n__import__('pathlib').Path(r'%1').touch() #").arg(marker);
    initialize({Device(crafted)});
    list->GetConnection(crafted, true);
    list->ReleaseDevId(crafted);

    const std::vector<AdapterCall> calls = deviceCalls();
    // Two calls for the reservation, two for the release, each pair ending with a state query. So
    // index 0 is get_socket_address with application and id, and index 2 is release_device with
    // the id alone.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].args, (QStringList{list->App, crafted}));
    EXPECT_EQ(calls[2].call, QStringLiteral("release_device"));
    EXPECT_EQ(calls[2].args, QStringList{crafted});
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(list->ConnectedInstruments().empty());
}

// Checks where the fields of an entry come from: the socket from the reservation's answer, BaseUrl
// from ZfdIp and ZfdPort, the blocker from App. Host is "pc7" and so does not come from App, whose
// host part is "pc-7.lab".
TEST_P(InstrumentListTest, ReservationMakesAnEntryAndTheReleaseRemovesIt)
{
    int changes = 0;
    QObject::connect(list.get(), &TInstrumentList::changed, [&] { ++changes; });
    initialize({Device(QStringLiteral("ABC.1.2"), 1, 50123)});
    list->GetConnection(QStringLiteral("ABC.1.2"), true);

    ASSERT_EQ(list->ConnectedInstruments().size(), 1u);
    const TInstrument& entry = list->ConnectedInstruments().front();
    EXPECT_EQ(entry.DevId, QStringLiteral("ABC.1.2"));
    // The part of the id before its first dot; DevId keeps the whole of it.
    EXPECT_EQ(entry.InstrId, QStringLiteral("ABC"));
    EXPECT_EQ(entry.ComSocket.ComIp, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(entry.ComSocket.ComPort, 50123);
    EXPECT_EQ((std::tuple(entry.DevFamily, entry.DevType, entry.SerialNumber)),
              std::tuple(5, 4, 17));
    EXPECT_EQ(entry.Host, QStringLiteral("pc7"));
    EXPECT_EQ(entry.BaseUrl, QStringLiteral("http://[::1]:8008"));
    // State 3 is what a completed reservation leaves, in the entry and also in the device list
    // read below.
    EXPECT_EQ(entry.State.ReservationState, 3);
    // Split at " - " only: the host keeps its "-".
    EXPECT_EQ(entry.Blocker, (TBlocker{false, QStringLiteral("viewer"), QStringLiteral("pc-7.lab"),
                                       QStringLiteral("anna")}));
    EXPECT_EQ(list->getDeviceState(QStringLiteral("ABC.1.2")), 3);
    EXPECT_GT(changes, 0);

    list->ReleaseDevId(QStringLiteral("ABC.1.2"));
    EXPECT_TRUE(list->ConnectedInstruments().empty());
}

// Codes 10 and 20 count as reserved, even when a text such as "reserved again" comes with them,
// while code 55 in the test of service errors raises. Success is thus decided by the code, not by
// an empty error text.
TEST_P(InstrumentListTest, EachAnswerCodeCountingAsSuccessCarriesItsOwnSocket)
{
    QJsonObject second = Device(QStringLiteral("B.1"), 1, 2222);
    second.insert("reserve", QJsonObject{{"error_code", 10}, {"error", "reserved again"}});
    QJsonObject third = Device(QStringLiteral("C.1"), 1, 3333);
    third.insert("reserve", QJsonObject{{"error_code", 20}, {"error", ""}});
    QJsonObject inactive = Device(QStringLiteral("D.1"), 1, 4444);
    inactive.insert("active", false);
    initialize({Device(QStringLiteral("A.1"), 1, 1111), second, third, inactive});

    // D.1 comes last on purpose: the socket answered just before is C's 3333, which is what a
    // value kept from the previous call would wrongly supply.
    for (const char* id : {"A.1", "B.1", "C.1", "D.1"})
        list->GetConnection(QString::fromLatin1(id), true);

    std::vector<std::pair<QString, int>> sockets;
    for (const TInstrument& entry : list->ConnectedInstruments())
        sockets.emplace_back(entry.DevId, entry.ComSocket.ComPort);
    // D's answer came without a socket: it gets no entry, never A's or C's address.
    EXPECT_EQ(sockets,
              (std::vector<std::pair<QString, int>>{{"A.1", 1111}, {"B.1", 2222}, {"C.1", 3333}}));
}

TEST_P(InstrumentListTest, ReleasesInARowEachRemoveTheirOwnEntry)
{
    // Different ports and ids, so a release that took away the wrong entry would show.
    initialize({Device(QStringLiteral("A.1"), 1, 1111), Device(QStringLiteral("B.1"), 1, 2222)});
    list->GetConnection(QStringLiteral("A.1"), true);
    list->GetConnection(QStringLiteral("B.1"), true);
    ASSERT_EQ(list->ConnectedInstruments().size(), 2u);

    list->ReleaseDevId(QStringLiteral("A.1"));
    // Releasing the front entry leaves B.1, which moves to the front; the second release must find
    // it by its id and not by its old position.
    ASSERT_EQ(list->ConnectedInstruments().size(), 1u);
    EXPECT_EQ(list->ConnectedInstruments().front().DevId, QStringLiteral("B.1"));
    list->ReleaseDevId(QStringLiteral("B.1"));
    EXPECT_TRUE(list->ConnectedInstruments().empty());
}

TEST_P(InstrumentListTest, ANewReservationReplacesAStaleSocket)
{
    initialize({Device(QStringLiteral("A.1"), 1, 1111)});
    list->GetConnection(QStringLiteral("A.1"), true);
    // The service now answers port 5555 instead of 1111. No refresh runs in between, so the new
    // port can come only from the second reservation's answer.
    writeDevices({Device(QStringLiteral("A.1"), 1, 5555)});
    list->GetConnection(QStringLiteral("A.1"), true);
    // Reserving the same id again replaces its entry; a second one would leave the stale port 1111
    // beside the new one.
    ASSERT_EQ(list->ConnectedInstruments().size(), 1u);
    EXPECT_EQ(list->ConnectedInstruments().front().ComSocket.ComPort, 5555);
}

// Three kinds of failure with three outcomes. A refusal code raises the service's own text, a
// Python ValueError becomes a message to the user, and another Python error is passed on as
// EPythonError. None of them leaves an entry behind, and the drop-down stays usable.
TEST_P(InstrumentListTest, ServiceErrorsDuringAReservation)
{
    QJsonObject refused = Device(QStringLiteral("R.1"));
    refused.insert("reserve", QJsonObject{{"error_code", 55}, {"error", "Device is busy"}});
    QJsonObject valueError = Device(QStringLiteral("V.1"));
    valueError.insert("raises",
                      QJsonObject{{"get_socket_address", QJsonArray{"ValueError", "bad"}}});
    QJsonObject runtimeError = Device(QStringLiteral("E.1"));
    runtimeError.insert("raises",
                        QJsonObject{{"get_socket_address", QJsonArray{"RuntimeError", "boom"}}});
    initialize({refused, valueError, runtimeError});

    try {
        list->GetConnection(QStringLiteral("R.1"), true);
        // Reached when nothing was thrown. Without it a reservation that is wrongly accepted would
        // pass unnoticed.
        ADD_FAILURE() << "a refused reservation raises";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Device is busy");
    }
    // The drop-down must be enabled after an exception as well, or the user could no longer choose
    // a device.
    EXPECT_TRUE(list->combo().enabled);

    list->GetConnection(QStringLiteral("V.1"), true);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No response! Instrument connected? Cable OK?"});
    // With false as the second argument the same ValueError stays silent: the count remains at 1
    // and nothing is thrown.
    list->GetConnection(QStringLiteral("V.1"), false);
    EXPECT_EQ(dialogs.messages().size(), 1u);

    EXPECT_THROW(list->GetConnection(QStringLiteral("E.1"), true), EPythonError);
    EXPECT_TRUE(list->combo().enabled);
    EXPECT_TRUE(list->ConnectedInstruments().empty());
}

// Follows the service question through both answers. Ignore keeps the timer and the entries as
// they are; Abort stops the timer and empties the device list.
TEST_P(InstrumentListTest, ServiceThatDoesNotAnswerAsksOnceAndAbortStopsTheRefresh)
{
    initialize({Device(QStringLiteral("A.1"))});
    // Started here so that the checks of isActive can tell Ignore from Abort.
    list->timer().start();
    writeScenario({{"service", "down"}, {"devices", QJsonArray{Device(QStringLiteral("A.1"))}}});

    // Ignore: the timer goes on and the question returns with the next refresh.
    dialogs.queueAnswer(MessageButton::Ignore);
    list->timerTimer();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const MessageRequest& asked = dialogs.messages().front();
    EXPECT_TRUE(asked.text.startsWith(
        "Error acquiring the list of connected instruments.\n\nThe QUELT Registration Server"));
    EXPECT_TRUE(asked.text.contains("not running.\n\nPress Abort to proceed"));
    EXPECT_TRUE(asked.text.endsWith("if you made sure that the Zemforder is running."));
    // No Yes ("download and install now"), neither as a button nor as a hint: there is nothing
    // to download here.
    EXPECT_TRUE(asked.text.contains("to QUELT hardware.\nPress Ignore to ignore"));
    EXPECT_EQ(asked.buttons, MessageButton::Abort | MessageButton::Ignore);
    EXPECT_EQ(asked.defaultButton, MessageButton::Abort);
    EXPECT_TRUE(list->timer().isActive());
    // The entry from the last good refresh survives a failed one that was ignored.
    EXPECT_EQ(list->combo().entries.size(), 1u);

    dialogs.queueAnswer(MessageButton::Abort);
    list->timerTimer();
    EXPECT_EQ(dialogs.messages().size(), 2u);
    EXPECT_FALSE(list->timer().isActive());
    EXPECT_TRUE(list->AvailableInstruments().DevIds.isEmpty());
    EXPECT_EQ(list->combo().hint, QStringLiteral("No measuring device available"));
}

// A handler in OnError takes the place of the message box, which is why the dialog service sees
// nothing. The handler ticks the timer again while the question is still open; if that tick
// refreshed, it would fail, ask again and so nest without end.
TEST_P(InstrumentListTest, ATickInsideTheServiceQuestionDoesNotAskAgain)
{
    initialize({Device(QStringLiteral("A.1"))});
    writeScenario({{"service", "down"}});
    int asked = 0;
    list->OnError = [&](QObject*, const QString&, unsigned buttons, MessageButton& answer) {
        ++asked;
        EXPECT_EQ(buttons, MessageButton::Abort | MessageButton::Ignore);
        // The question's event loop lets the 5-second timer fire.
        list->timerTimer();
        answer = MessageButton::Ignore;
    };
    list->timerTimer();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogs.messages().empty());
}

// B.1 is chosen and then vanishes from the service. Its entry stays so that the choice does not
// jump to another device, but it carries icon 0 and an empty id, and no id is marked, so there is
// no device left behind the entry to act on.
TEST_P(InstrumentListTest, ASelectedDeviceThatLeavesStaysWithIconZeroAndNoId)
{
    initialize({Device(QStringLiteral("A.1")), Device(QStringLiteral("B.1"))});
    list->selectEntry(1);
    std::vector<QString> ids;
    // Connected after selectEntry, so the ids gathered come from the refresh and not from the
    // choice of B.1.
    QObject::connect(list.get(), &TInstrumentList::selected,
                     [&](int, const QString&, const QString& id, int) { ids.push_back(id); });
    writeDevices({Device(QStringLiteral("A.1"))});
    list->timerTimer();
    EXPECT_EQ(Entries(list->combo()), (std::vector<std::pair<QString, int>>{{"A", 1}, {"B", 0}}));
    EXPECT_EQ(list->combo().selected, 1);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), QString());
    EXPECT_TRUE(list->markedIds().isEmpty());
}

// Uses the number of runs as the measure, as a refresh costs exactly one. The timer's tick must
// add none while the list is open, whereas the handler for dropping it down refreshes by itself.
TEST_P(InstrumentListTest, NoRefreshWhileTheDropDownIsOpen)
{
    initialize({Device(QStringLiteral("A.1"))});
    // Initialize has already run texts, so the count is compared with this starting value and not
    // with 0.
    const int runs = session->runs;
    list->setDroppedDown(true);
    list->timerTimer();
    EXPECT_EQ(session->runs, runs);
    list->setDroppedDown(false);
    list->cbbInstrumentsDropDown();
    EXPECT_EQ(session->runs, runs + 1);
}

TEST_P(InstrumentListTest, ScanAndStealRunTheirCallThenRefresh)
{
    initialize({Device(QStringLiteral("A.1"), 2)});
    // The failing scan is scripted after initialize. The devices must be named again, because the
    // new scenario replaces the old one and the refreshes that follow still need A.1.
    writeScenario({{"raises", QJsonObject{{"scan", QJsonArray{"RuntimeError", "no scan"}}}},
                   {"devices", QJsonArray{Device(QStringLiteral("A.1"), 2)}}});
    list->ScanClick(); // a failing scan still refreshes
    // Acts on the selected entry, A.1 in state 2, although this list never reserved it: the
    // journal shows a release, a state query and a refresh.
    list->StealChosenDeviceClick();
    QStringList calls;
    for (const QJsonObject& line : journal())
        if (line.contains("call"))
            calls << line.value("call").toString();
    // The first call is left out, as it belongs to the refresh in initialize.
    EXPECT_EQ(calls.mid(1), QStringList({"scan", "get_device_list", "release_device",
                                         "get_device_state", "get_device_list"}));
}

TEST_P(InstrumentListTest, DestroyingTheListReleasesWhatItReserved)
{
    initialize({Device(QStringLiteral("A.1")), Device(QStringLiteral("B.1"))});
    list->GetConnection(QStringLiteral("A.1"), true);
    list->GetConnection(QStringLiteral("B.1"), true);
    // Destroyed inside the test, while the session still lives, so that the journal can be read
    // afterwards. TearDown then resets an empty pointer, which does nothing.
    list.reset();
    const QStringList names = callNames();
    // Both releases must be there; their order is left open.
    EXPECT_TRUE(names.contains("release_device A.1"));
    EXPECT_TRUE(names.contains("release_device B.1"));
}

// Fixes what a session has to do with bound variables: call back on each assignment, keep the
// order, tell the kinds of value apart, and let exceptions through in both directions.
TEST_P(InstrumentListTest, BridgeVariablesCallBackOnEveryAssignmentInOrder)
{
    std::vector<TPyValue> seen;
    session->bindVariable(QStringLiteral("probe"), [&](const TPyValue& v) { seen.push_back(v); });
    session->bindVariable(QStringLiteral("stopper"),
                          [](const TPyValue&) { throw std::runtime_error("stop"); });
    try {
        // Five assignments, then an error. The two equal ones must both arrive, so a session may
        // not report changes only, and the values before the error must be handed over before run
        // throws.
        session->run({QStringLiteral("probe.value = 1"), QStringLiteral("probe.value = 1"),
                      QStringLiteral("probe.value = 'x'"),
                      QStringLiteral("probe.value = [True, ('True', 2)]"),
                      QStringLiteral("probe.value = None"),
                      QStringLiteral("raise ValueError('late')")});
        ADD_FAILURE() << "the Python error passes on";
    } catch (const EPythonError& error) {
        EXPECT_TRUE(IsPythonValueError(error)) << error.what();
    }
    ASSERT_EQ(seen.size(), 5u) << "equal values call back too, and before the error";
    EXPECT_EQ(seen[0].kind, TPyValue::Kind::Integer);
    EXPECT_EQ(seen[1].integer, 1);
    EXPECT_EQ(seen[2].kind, TPyValue::Kind::Text);
    EXPECT_EQ(seen[2].text, QStringLiteral("x"));
    ASSERT_EQ(seen[3].kind, TPyValue::Kind::List);
    ASSERT_EQ(seen[3].items.size(), 2u);
    // Python's True keeps its text "True", here read from inside a list.
    EXPECT_EQ(seen[3].items[0].text, QStringLiteral("True"));
    EXPECT_EQ(seen[3].items[1].kind, TPyValue::Kind::Tuple);
    EXPECT_EQ(seen[3].items[1].items[1].integer, 2);
    // None has no kind of its own and arrives as Other.
    EXPECT_EQ(seen[4].kind, TPyValue::Kind::Other);

    seen.clear();
    // An exception thrown in a callback leaves run as the same C++ type, not wrapped as a Python
    // error. The assignment to probe after it must no longer call back.
    EXPECT_THROW(
        session->run({QStringLiteral("stopper.value = 1"), QStringLiteral("probe.value = 9")}),
        std::runtime_error);
    EXPECT_TRUE(seen.empty());
}

// Runs the tests above once per session kind, which is what holds the embedded runtime and the
// child process to the same behaviour.
INSTANTIATE_TEST_SUITE_P(Sessions, InstrumentListTest,
                         ::testing::Values(SessionKind::Embedded, SessionKind::Child), SessionName);

// An answer nested without end, or one that holds itself, is refused with a clear error instead
// of overflowing the stack, and hands over nothing of its run; the session goes on working.
TEST(EmbeddedPythonSession, RefusesAnswersNestedTooDeepOrHoldingThemselves)
{
    // Uses the embedded session directly, without the fixture, and keeps it for all the cases, so
    // that each refusal also shows the session still works after the one before.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString failure;
    const auto session =
        EmbeddedAdapterSession(folder.filePath(QStringLiteral("scenario.json")),
                               folder.filePath(QStringLiteral("journal.jsonl")), failure);
    ASSERT_TRUE(session) << failure.toStdString();
    std::vector<TPyValue> seen;
    session->bindVariable(QStringLiteral("probe"), [&](const TPyValue& v) { seen.push_back(v); });

    struct Case
    {
        const char* name;
        QStringList lines;
        const char* error;
    };
    // The limit is 64 levels, the outermost included. In the second case the empty tuple is level
    // 1 and 64 wrappings make 65, one too many. In the last case the cycle runs through two
    // containers, t to x and back to t, and starts below the value that is assigned.
    const Case refused[] = {
        {"a list nested 100000 deep",
         {"x = []", "for _ in range(100000): x = [x]", "probe.value = x"},
         "RecursionError: The answer is nested more than 64 levels deep"},
        {"one level too deep",
         {"x = ()", "for _ in range(64): x = (x,)", "probe.value = x"},
         "RecursionError: The answer is nested more than 64 levels deep"},
        {"a list that contains itself",
         {"x = [1]", "x.append(x)", "probe.value = x"},
         "RecursionError: The answer contains itself"},
        {"a tuple holding a list that holds the tuple",
         {"x = []", "t = ('a', x)", "x.append(t)", "probe.value = [0, t]"},
         "RecursionError: The answer contains itself"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        seen.clear();
        try {
            // A valid value is assigned first, and it must be withheld too. This differs from an
            // error raised by the text itself, where the values assigned before it are still
            // handed over.
            session->run(QStringList{QStringLiteral("probe.value = 'before'")} + c.lines);
            ADD_FAILURE() << "refused";
        } catch (const EPythonError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.error));
        }
        EXPECT_TRUE(seen.empty()) << "nothing of a refused run is handed over";
    }

    seen.clear();
    // The empty list and 63 wrappings make 64 levels, just within the limit. The shared list
    // appears twice in one tuple, so a check that refused any object seen before, instead of one
    // still open on the way down, would fail here.
    session->run({QStringLiteral("x = []"), QStringLiteral("for _ in range(63): x = [x]"),
                  QStringLiteral("probe.value = x"), QStringLiteral("shared = [1]"),
                  QStringLiteral("probe.value = (shared, shared)")});
    ASSERT_EQ(seen.size(), 2u);
    int depth = 0;
    // Steps down while a level has items and stops at the innermost, empty list: 64 lists give 63
    // steps.
    for (const TPyValue* level = &seen[0]; !level->items.empty(); level = &level->items[0])
        ++depth;
    EXPECT_EQ(depth, 63) << "64 lists, one inside the other, pass";
    ASSERT_EQ(seen[1].items.size(), 2u) << "a list met twice side by side is no cycle";
    EXPECT_EQ(seen[1].items[1].items[0].integer, 1);
}

// A client text that ends without assigning its answer fails like any other client error: the
// refresh asks the service question, a reservation raises the Python error, nothing escapes.
TEST(InstrumentListParts, AClientThatGivesNoAnswerIsAClientError)
{
    // Accepts texts and bindings but never calls a callback, as if the Python code had ended
    // without an assignment.
    class SilentSession : public TPythonSession
    {
    public:
        void run(const QStringList&) override {}
        void setText(const QString&, const QString&) override {}
        void setInteger(const QString&, std::int64_t) override {}
        void bindVariable(const QString&, std::function<void(const TPyValue&)>) override {}
    } session;
    // Declared after the session, so it is destroyed before it.
    TInstrumentList list;
    list.settleMs = 0;
    int questions = 0;
    // Ignore is answered so that the next tick refreshes again and has to ask a second time.
    list.OnError = [&](QObject*, const QString&, unsigned, MessageButton& answer) {
        ++questions;
        answer = MessageButton::Ignore;
    };
    // The refresh inside Initialize already lacks its answer, which makes the first question.
    EXPECT_NO_THROW(list.Initialize(session));
    EXPECT_EQ(questions, 1);
    EXPECT_NO_THROW(list.timerTimer());
    EXPECT_EQ(questions, 2);
    // No Python ran here, yet the missing answer is reported with the same type as a Python error,
    // so callers need to handle just one.
    EXPECT_THROW(list.GetConnection(QStringLiteral("A.1"), true), EPythonError);
    EXPECT_THROW(list.ReleaseDevId(QStringLiteral("A.1")), EPythonError);
    EXPECT_TRUE(list.ConnectedInstruments().empty());
}

TEST(InstrumentListParts, InstrumentIdAndBlockerOfTheIdentity)
{
    // The id is cut at its first dot and trimmed: "ABC.1.2" and " ABC " both give "ABC", and an
    // empty id stays empty.
    EXPECT_EQ(TInstrumentList::InstrIdOf(QStringLiteral("ABC.1.2")), QStringLiteral("ABC"));
    EXPECT_EQ(TInstrumentList::InstrIdOf(QStringLiteral(" ABC ")), QStringLiteral("ABC"));
    EXPECT_EQ(TInstrumentList::InstrIdOf(QString()), QString());
    // The text is split at " - " with its blanks, so the hyphens in "my-app", "jo-ann" and
    // "host-1.lab" stay. The text names the user before the host, while TBlocker has the host
    // before the user; the occupied flag starts as false.
    const TBlocker blocker =
        TInstrumentList::BlockerOf(QStringLiteral("my-app - jo-ann - host-1.lab"));
    EXPECT_EQ(blocker, (TBlocker{false, "my-app", "host-1.lab", "jo-ann"}));
}

} // namespace
