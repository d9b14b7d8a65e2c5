// The main window's instrument side end to end: the registration-service stand-in (its Python
// texts run in a python3 child) lists and reserves the instruments, the simulator plays the one
// that is served, and both journals show what the window's actions did.

#include "core/model/result_codes.h"
#include "instrument/instrument_commands.h"
#include "instrument/windows/instrument_list_frame.h"
#include "instrument/windows/login_window.h"
#include "instrument/windows/users_manager.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/instrument/adapter_scenario.h"
#include "tests/instrument/embedded_adapter_session.h"
#include "tests/instrument/test_timeouts.h"
#include "tests/support/python/python_child_session.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/simulator/simulator_process.h"
#include "tests/ui/logic/data_files.h"
#include "tests/ui/main/instrument_window_fixture.h"
#include "tests/ui/main/window_services.h"
#include "ui/instrument_actions.h"
#include "ui/instrument_page.h"
#include "ui/instrument_services.h"
#include "ui/logic/main_actions.h"
#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The user closes the login window.
class CancelledLogin : public TLoginPrompt
{
public:
    // Leaves the state and the exchange untouched, so no login command goes out. The refused login
    // row of EachActionShowsItsFailureOnce relies on this to get kResultLoginCancelled.
    bool askLogin(const QString&, TLoginState&, TCommandExchange&) override { return false; }
};

// Logs in as the simulator's administrator, after doing what the test asks at that moment.
class ScriptedLogin : public TLoginPrompt
{
public:
    // Works without a window: it fills in the credentials itself and sends the login over the
    // given exchange, so the waiting command can go on in the same call.
    bool askLogin(const QString&, TLoginState& state, TCommandExchange& exchange) override
    {
        // Runs ahead of the login command, so whatever the test changes here is already in force
        // when that command is sent. The check is needed because calling an empty std::function
        // throws.
        if (onAsk)
            onAsk();
        // The name and pin go into the state first, since login() takes only the exchange as its
        // argument.
        state._userName = QStringLiteral("admin");
        state._pin = 1234;
        // Both flags and the return value come from this one result code, so they cannot
        // contradict each other.
        state._succeeded = state.login(exchange) == kResultOk;
        state._loggedIn = state._succeeded;
        return state._succeeded;
    }
    std::function<void()> onAsk;
};

} // namespace

TEST_F(MainWindowInstruments, GetDataPlacesTheReadOutFromItsTemporaryFile)
{
    // The service's texts run in a python3 child and in the program's own embedded runtime.
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded runtime" : "python3 child");
        // The window goes before the services it works with; both are built anew for the second
        // runtime.
        window_.reset();
        services_.reset();
        // The journal and the counter are compared as totals below, so what the first pass left in
        // them would spoil the second.
        QFile::remove(journalPath());
        periodsAsked_ = 0;
        startInstrument(QStringLiteral("probe_type2.json"));
        if (embedded)
            openWindowEmbedded();
        else
            openWindow();
        ASSERT_TRUE(action("AcGetData")->isEnabled());

        // The trigger returns only after the read-out has ended, which is why the checks follow
        // without waiting for events.
        action("AcGetData")->trigger();

        EXPECT_EQ(periodsAsked_, 1);
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
        ASSERT_EQ(window_->workspace().pageCount(), 1);
        const TTOVR_FileContent placed = window_->workspace().page(0).active().Data;
        EXPECT_EQ(placed.Source, fstDevice);
        const QFileInfo file(placed.filename);
        EXPECT_TRUE(file.isAbsolute());
        EXPECT_TRUE(file.exists());
        // Both sides are made absolute first, so a difference in how the folder was written does
        // not matter.
        EXPECT_EQ(file.absolutePath(), QFileInfo(temporaryFolder()).absoluteFilePath());
        EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("TOVR_TempData-")));
        // The whole journal is compared, so an extra reservation or a lacking release would show
        // up here.
        EXPECT_EQ(serviceCalls(), kOneServedOperation);
        EXPECT_TRUE(list().ConnectedInstruments().empty());
        EXPECT_FALSE(services_->connection.connected());
        // The after-hook re-evaluated the actions for the instrument, available again.
        EXPECT_TRUE(action("AcGetData")->isEnabled());
        EXPECT_TRUE(window_->instruments().iLInstrumentListFrame->isEnabled());
    }
}

TEST_F(MainWindowInstruments, SaveKeepsAByteIdenticalCopyOfTheReadOut)
{
    startInstrument(QStringLiteral("probe_type2.json"));
    openWindow();
    action("AcGetData")->trigger();
    ASSERT_EQ(window_->workspace().pageCount(), 1);
    window_->workspace().setActivePage(0);
    // The name has to be kept now: after the save the active data set carries the target's name
    // instead.
    const QString readOut = window_->workspace().activeDataSet().filename;
    const QByteArray readOutBytes = FileBytes(readOut);
    ASSERT_FALSE(readOutBytes.isEmpty());
    // The request count and the service journal are noted before the save, so that any traffic
    // caused by saving shows as a difference.
    const std::size_t requests = simulator_->requests().size();
    const QStringList calls = serviceCalls();
    const QString target = folder_.filePath(QStringLiteral("cellar.mkb"));
    // Has to be in the queue before Save is triggered, because the target is asked for during that
    // call.
    files_.targets.push_back(target);

    action("acSave")->trigger();

    EXPECT_EQ(FileBytes(target), readOutBytes);
    EXPECT_TRUE(QFile::exists(readOut)); // the read-out file stays where it was
    const TTOVR_FileContent saved = window_->workspace().activeDataSet();
    EXPECT_EQ(saved.Source, fstDisk);
    EXPECT_EQ(saved.filename, target);
    // The data set now counts as being on disk, which switches Save off, while Save As stays
    // possible for a further copy.
    EXPECT_FALSE(action("acSave")->isEnabled());
    EXPECT_TRUE(action("acSaveAs")->isEnabled());
    // Saving is the program's own business: neither the instrument nor the service hears of it.
    EXPECT_EQ(simulator_->requests().size(), requests);
    EXPECT_EQ(serviceCalls(), calls);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();

    // Saved, the read-out file goes with its card; the copy stays.
    window_->instrumentPage(1)->btnClose->click();
    EXPECT_FALSE(QFile::exists(readOut));
    EXPECT_EQ(FileBytes(target), readOutBytes);
}

TEST_F(MainWindowInstruments, EachActionSendsItsCommandsWithinOneReservation)
{
    struct Row
    {
        const char* action;
        MessageButton answer; // to the question asked first, if any
        // The commands expected at the simulator, in order. It is empty where the action sends
        // none, as for a declined deletion.
        std::vector<int> sent;
        QString firstMessage; // empty: nothing shown
    };
    // The deletion stands here twice, with the same question both times: No must send nothing, Yes
    // must send exactly one command.
    const Row rows[] = {
        {"acDelete", MessageButton::No, {}, "You really want to clear data?"},
        {"acDelete", MessageButton::Yes, {kCmdClearDataMemory}, "You really want to clear data?"},
        {"AcStop", MessageButton::Ok, {kCmdStopMeasurement}, "Cycle stopped"},
        {"acTime", MessageButton::Ok, {kCmdReadModuleID, kCmdSetRealTimeClock}, "Clock set to: "},
        {"AcStart", MessageButton::Ok, {}, "Cycle \"Fast\" started"},
        {"acUserClear", MessageButton::Ok, {}, ""},
    };
    startInstrument(QStringLiteral("logger_type4.json"));
    openWindow();
    // Takes the place of the real start of a cycle, so the AcStart row expects no command. The
    // name set here returns in the message: Fast gives Cycle "Fast" started.
    services_->startSampling = [](TCommandExchange&, QString& name, std::uint8_t& err) {
        name = QStringLiteral("Fast");
        err = kResultOk;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + std::to_string(int(row.answer)));
        // Journal, messages and answer are set up afresh for each row, because the checks below
        // compare totals and not differences.
        QFile::remove(journalPath());
        dialogs_.clear();
        dialogs_.queueAnswer(row.answer);
        // The simulator's request list keeps growing over the rows; this position lets
        // commandsSince pick out the current row's commands.
        const std::size_t before = simulator_->requests().size();

        // Clear Login is disabled without a stored login; its handler still serves the instrument.
        Q_EMIT action(row.action)->triggered();

        // The order counts too: for acTime the module ID has to be read before the clock is set.
        EXPECT_EQ(commandsSince(before), row.sent);
        // Only the beginning of the text is compared, since a message such as "Clock set to: "
        // goes on with a part that is not fixed here.
        if (row.firstMessage.isEmpty())
            EXPECT_TRUE(dialogs_.messages().empty());
        else
            EXPECT_TRUE(!dialogs_.messages().empty() &&
                        dialogs_.messages()[0].text.startsWith(row.firstMessage))
                << dialogs_.messageTexts().join('|').toStdString();
        // Holds for every row, even those that send nothing: a declined deletion has reserved the
        // instrument as well and must give it back.
        EXPECT_EQ(serviceCalls(), kOneServedOperation);
    }
}

TEST_F(MainWindowInstruments, NothingStartsInsideARunningReadOut)
{
    // The additional device gives the chooser a second entry, at index 1, which the hook below
    // selects.
    startInstrument(QStringLiteral("probe_type2.json"), kInstrumentStateAvailable,
                    QStringList{QStringLiteral("OTHER.1")});
    openWindow();
    QStringList enabledDuring;
    // This flag and the next start with the value the test rejects, so a hook that did not run
    // cannot pass unnoticed.
    bool closed = true;
    bool frameEnabled = true;
    // Called from within the read-out, so everything in it happens while the first Get Data is
    // still on the call stack.
    duringReadOut_ = [&] {
        // A choice in the chooser (the other instrument, available) and a refresh tick.
        list().selectEntry(1);
        // QComboBox emits activated only for a choice made by the user, so the test has to emit it
        // itself after selecting the entry in code.
        Q_EMIT window_->instruments().iLInstrumentListFrame->combo()->activated(1);
        // Called directly, so the refresh falls into the read-out for certain and not just when
        // the timer happens to be due.
        list().timerTimer();
        // A second Get Data and a deletion, as a shortcut or a queued trigger would bring them.
        Q_EMIT action("AcGetData")->triggered();
        Q_EMIT action("acDelete")->triggered();
        // Asks for a re-evaluation in the middle of the operation, which must not switch any
        // instrument action back on.
        window_->instruments().UpdateDeviceActions();
        enabledDuring = enabledInstrumentActions();
        frameEnabled = window_->instruments().iLInstrumentListFrame->isEnabled();
        // close() returns false when the window refuses to close, as it has to while the read-out
        // is still using it.
        closed = window_->close();
    };

    action("AcGetData")->trigger();

    EXPECT_EQ(enabledDuring, QStringList());
    EXPECT_FALSE(frameEnabled);
    EXPECT_FALSE(closed);
    EXPECT_EQ(periodsAsked_, 1);
    // No question of the deletion, nothing reserved or sent a second time.
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
    EXPECT_EQ(serviceCalls(), kOneServedOperation);
    // Counted from position 0, so this takes in all that the simulator received. A second read-out
    // would ask for the module info again and make the count 2.
    const std::vector<int> sent = commandsSince(0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), int(kCmdReadModuleInfo)), 1);
    ASSERT_EQ(window_->workspace().pageCount(), 1);
    EXPECT_EQ(window_->workspace().page(0).DataSets.size(), 1u);
    // The lock ends with the operation: the action is available again without any further step by
    // the user.
    EXPECT_TRUE(action("AcGetData")->isEnabled());
}

TEST_F(MainWindowInstruments, AnInstrumentNoLongerReservedIsReportedAndNothingPlaced)
{
    startInstrument(QStringLiteral("login_protected.json"));
    openWindow();
    // The reservation ends while the instrument is being served (here: when it asks for a login).
    ScriptedLogin login;
    // ScriptedLogin runs this before it sends the login, so the reservation is already gone when
    // the next command is due.
    login.onAsk = [this] { list().ReleaseDevId(kDevice); };
    // The address of a local object is handed over, so login has to stay in scope for as long as
    // commands may ask for it.
    services_->logins.setPrompt(&login);

    action("AcGetData")->trigger();

    // The number in brackets is the result code and the second line its text, the same pattern
    // that EachActionShowsItsFailureOnce builds for AcGetData.
    EXPECT_EQ(
        dialogs_.messageTexts(),
        QStringList({"(32) An error occured!\n" + ResultMessageText(kResultTcpConnectionFailed)}));
    // The operation ended before the question for the period to read, so there was nothing to
    // place either.
    EXPECT_EQ(periodsAsked_, 0);
    EXPECT_EQ(window_->workspace().pageCount(), 0);
    // The release made in onAsk is the only one: the clean-up after the action must not release
    // the instrument a second time.
    EXPECT_EQ(serviceCalls().count("release_device " + kDevice), 1);
    EXPECT_TRUE(action("AcGetData")->isEnabled());
}

TEST_F(MainWindowInstruments, ARefusedReservationIsReportedOnce)
{
    startInstrument(QStringLiteral("logger_type4.json"));
    // The device entry needs the simulator's port, which is known only after startInstrument. It
    // must be written before openWindow so that the window's first list already contains it.
    QJsonObject device = Device(kDevice, kInstrumentStateAvailable, simulator_->port());
    // Makes the service's get_socket_address call raise a ValueError, so reserving fails although
    // the list shows the instrument as available.
    device.insert("raises", QJsonObject{{"get_socket_address", QJsonArray{"ValueError", "bad"}}});
    writeService({{"devices", QJsonArray{device}}});
    openWindow();

    for (const char* name :
         {"AcGetData", "acDelete", "AcStart", "AcStop", "acTime", "acManageUsers"}) {
        dialogs_.clear();
        // The answer is there in case acDelete asks. The check below expects no such question,
        // because the reservation is tried first and has already failed.
        dialogs_.queueAnswer(MessageButton::Yes);
        SCOPED_TRACE(name);
        action(name)->trigger();
        // The list reports the refusal; the action's own result box stays quiet about it.
        EXPECT_EQ(dialogs_.messageTexts(),
                  QStringList({"No response! Instrument connected? Cable OK?"}));
    }
    EXPECT_EQ(window_->workspace().pageCount(), 0);
    EXPECT_TRUE(action("AcGetData")->isEnabled());
}

TEST_F(MainWindowInstruments, AnUnexpectedReadOutFailureLeavesTheWindowUsable)
{
    startInstrument(QStringLiteral("logger_type4.json"));
    openWindow();
    // The read-out file cannot be written: its folder is gone.
    services_->temporaryFolder = folder_.filePath(QStringLiteral("gone"));

    action("AcGetData")->trigger();

    // The general message stands alone here, without a result code, since the failure lies in
    // writing the file and not in a command's answer.
    EXPECT_EQ(dialogs_.messageTexts(),
              QStringList({"Could not load Data due an unexpected error."}));
    EXPECT_EQ(window_->workspace().pageCount(), 0);
    // The failure must not skip the release: the journal looks the same as after a successful
    // read-out.
    EXPECT_EQ(serviceCalls(), kOneServedOperation);
    EXPECT_TRUE(action("AcGetData")->isEnabled());
    // Closing is refused while an operation runs, so this also shows that the failed read-out is
    // no longer counted as running.
    EXPECT_TRUE(window_->close());
}

TEST_F(MainWindowInstruments, OnlyAnAvailableInstrumentEnablesTheInstrumentActions)
{
    struct Row
    {
        int state;
        bool clockSetAutomatically;
        bool enabled;
    };
    const Row rows[] = {
        {1, false, true}, {1, true, true}, {2, false, false}, {6, false, false}, {0, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "state " << row.state << " clock automatic " << row.clockSetAutomatically);
        // Taken down from the user inwards: first the window, then its services, then the
        // simulator they talk to.
        window_.reset();
        services_.reset();
        simulator_.reset();
        // Set before the instrument and the window are created, so that it applies from their
        // start.
        clockSetAutomatically_ = row.clockSetAutomatically;
        startInstrument(QStringLiteral("empty_memory.json"), row.state);
        openWindow();
        window_->show();

        // Stays empty for the states 2, 6 and 0, where no instrument action may be enabled.
        QStringList expected;
        if (row.enabled) {
            // The expected names are gathered from the action table itself, so a new instrument
            // action is covered without a change here. The lists are compared in order, and the
            // order is that of MainActions().
            for (const TMainActionDef& def : MainActions())
                if (IsInstrumentCategory(def.Category))
                    expected << QString::fromLatin1(def.Name);
            expected.removeAll(QStringLiteral("acUserClear")); // no login stored
            if (row.clockSetAutomatically)
                expected.removeAll(QStringLiteral("acTime"));
        }
        EXPECT_EQ(enabledInstrumentActions(), expected);
        // Opening files and customizing do not depend on the instrument and stay enabled in every
        // row.
        EXPECT_TRUE(action("acOpen")->isEnabled());
        EXPECT_TRUE(action("actFolderOpen")->isEnabled());
        EXPECT_TRUE(action("acCustomize")->isEnabled());
        // With the automatic clock the action is hidden as well as disabled; in the row {1, true,
        // true} both acUserClear and acTime are therefore left out of the expected list.
        if (row.clockSetAutomatically) {
            EXPECT_FALSE(action("acTime")->isVisible());
            EXPECT_EQ(action("acTime")->toolTip(),
                      "RTC is automatically set by the registration service");
        }
    }
}

TEST_F(MainWindowInstruments, WithoutAServiceTheWindowWorksWithoutInstruments)
{
    struct Row
    {
        const char* name;
        bool clientInstalled;
        QString message;
    };
    // An empty folder passed as the adapter folder: the client package cannot be found in it.
    QTemporaryDir noClient;
    ASSERT_TRUE(noClient.isValid());
    const Row rows[] = {
        {"client package missing", false,
         "The registration service client could not be started, so no instrument can be reached "
         "in this session."},
        {"service not answering", true, "Error acquiring the list of connected instruments."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window_.reset();
        services_.reset();
        dialogs_.clear();
        // Written for both rows, but it matters only for the second; in the first the client does
        // not start, so no service is asked.
        writeService({{"service", "down"}});
        openWindow(row.clientInstalled ? AppAdapterFolder() : noClient.path());
        window_->show();

        // Stops the row here if there is no message, because the next check reads the first one.
        ASSERT_EQ(dialogs_.messages().size(), 1u)
            << dialogs_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(dialogs_.messages()[0].text.startsWith(row.message))
            << dialogs_.messages()[0].text.toStdString();
        EXPECT_FALSE(window_->instruments().iLInstrumentListFrame->isEnabled());
        // Without a service there is nothing to poll; a running timer could repeat the error
        // message at every tick.
        EXPECT_FALSE(list().timer().isActive());
        EXPECT_EQ(enabledInstrumentActions(), QStringList());
        // The signal is emitted directly because trigger() does nothing on a disabled action. This
        // way the handler itself is tested, and it must not add a second message.
        Q_EMIT action("AcGetData")->triggered();
        EXPECT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_TRUE(action("acOpen")->isEnabled());
        EXPECT_TRUE(window_->close());
    }
}

TEST_F(MainWindowInstruments, TheDropDownListIsWidenedForALongEntry)
{
    const QString longName = QStringLiteral("Radon monitor in the north wing of the old cellar");
    QJsonObject device = Device(kDevice);
    device.insert("name", longName);
    // A list entry is all this test needs, so no simulator is started and no command is sent.
    writeService({{"devices", QJsonArray{device}}});
    openWindow();
    QComboBox* combo = window_->instruments().iLInstrumentListFrame->combo();
    // Measured in the combo box's own font, since the width of a text depends on the font.
    const int textWidth = QFontMetrics(combo->font()).horizontalAdvance(longName);
    // The text must be wider than the closed box, or the test would not exercise the widening.
    ASSERT_GT(textWidth, combo->width());
    // The list gets the text's width plus 16: a text 300 wide asks for at least 316.
    EXPECT_EQ(combo->view()->minimumWidth(), textWidth + 16);
}

TEST_F(MainWindowInstruments, ManageUsersKeepsOneUsersWindowPerInstrument)
{
    startInstrument(QStringLiteral("logger_type4.json"));
    openWindow();
    // Closes the users window as soon as it waits for the user.
    QTimer closer;
    // The users window is modal and holds up the trigger below, so it has to be closed from a
    // timer that fires in its event loop. A tick without a modal window does nothing.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(10);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Taken anew in each run, so the 8 user reads expected below are those of one showing;
        // after both runs there have been 16.
        const std::size_t before = simulator_->requests().size();
        action("acManageUsers")->trigger();
        const std::vector<int> sent = commandsSince(before);
        // front() on an empty vector would be undefined, so the test stops here if nothing was
        // sent.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), kCmdReadModuleID);
        // The users are read again each time the window is shown.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), int(kCmdReadUser)), 8);
        // Still one after the second run: the window is shown again and not created a second time.
        EXPECT_EQ(window_->findChildren<TusersManager*>().size(), 1);
    }
    EXPECT_EQ(window_->findChildren<TusersManager*>().front()->deviceId(), kDevice);
    EXPECT_TRUE(action("acManageUsers")->isEnabled());
}

TEST_F(MainWindowInstruments, ClearLoginFollowsTheStoredLoginOfTheSelectedInstrument)
{
    startInstrument(QStringLiteral("login_protected.json"));
    openWindow();
    ASSERT_FALSE(action("acUserClear")->isEnabled());
    // The user logs in whenever the instrument's login window is up.
    int loginsTyped = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The form may not exist yet or may be hidden; the ticks in between must neither type nor
        // count.
        TfrmTOVRLogin* form = services_->loginWindows.window(kDevice);
        if (!form || !form->isVisible())
            return;
        // Counts the ticks that found the form visible. A total of 1 after the first command
        // therefore also means that the form was gone by the next tick.
        ++loginsTyped;
        form->findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText("admin");
        form->findChild<QLineEdit*>(QStringLiteral("edtPin"))->setText("1234");
        // The click is made inside the event loop of the waiting login window, and a successful
        // login lets the held-up command continue.
        form->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
    });
    user.start(10);

    // Blocks at the login until the timer above has filled in the form, then goes on to stop the
    // cycle.
    action("AcStop")->trigger();
    EXPECT_EQ(loginsTyped, 1);
    EXPECT_EQ(dialogs_.messageTexts(), QStringList({"Cycle stopped"}));
    EXPECT_TRUE(action("acUserClear")->isEnabled());

    action("acUserClear")->trigger();
    EXPECT_FALSE(action("acUserClear")->isEnabled());
    // The window object itself is kept for the instrument; only the login stored in it is cleared.
    EXPECT_TRUE(services_->loginWindows.window(kDevice)->IsClear());

    // Without the stored login the instrument's next command asks again.
    action("AcStop")->trigger();
    // The count goes from 1 to 2: clearing the login really made the next command ask again.
    EXPECT_EQ(loginsTyped, 2);
}

TEST_F(MainWindowInstruments, ARefusedReleaseLeavesTheChooserUsable)
{
    startInstrument(QStringLiteral("logger_type4.json"));
    QJsonObject device = Device(kDevice, kInstrumentStateAvailable, simulator_->port());
    // The service answers the release with an error instead of carrying it out, so the instrument
    // stays reserved after the action.
    device.insert("release", QJsonObject{{"error_code", 5}, {"error", "refused"}});
    writeService({{"devices", QJsonArray{device}}});
    openWindow();

    action("AcStop")->trigger();

    // The refused release adds no message of its own; the user sees only the result of the action.
    EXPECT_EQ(dialogs_.messageTexts(), QStringList({"Cycle stopped"}));
    // Still reserved by this program: the actions wait, but the chooser and its menu work.
    ASSERT_EQ(list().getDeviceState(kDevice), kInstrumentStateReserved);
    EXPECT_TRUE(window_->instruments().iLInstrumentListFrame->isEnabled());
    EXPECT_EQ(enabledInstrumentActions(), QStringList());

    // The service gives the instrument up at the next try; the user takes it back.
    writeService(
        {{"devices", QJsonArray{Device(kDevice, kInstrumentStateAvailable, simulator_->port())}}});
    list().settleMs = 0;
    // The entry is picked by its position in the menu, so a change in the menu's order has to be
    // followed here.
    window_->instruments().iLInstrumentListFrame->menu()->actions()[1]->trigger();
    window_->instruments().UpdateDeviceActions();
    EXPECT_TRUE(action("AcStop")->isEnabled());
}

TEST_F(MainWindowInstruments, EachActionShowsItsFailureOnce)
{
    struct Fault
    {
        const char* name;
        const char* scenario;
        // Goes into the scenario as the only element of its "faults" array.
        QJsonObject rule; // applied to every request; empty: none
        // The result code the program must arrive at. It also selects the timeouts and supplies
        // the expected message text.
        std::uint8_t code;
    };
    // Different causes may end in the same code: a closed socket and the control answer 240 both
    // count as a transmission timeout.
    const Fault faults[] = {
        {"silence", "logger_type4.json", {{"action", "silence"}}, kResultNoResponse},
        {"closed socket", "logger_type4.json", {{"action", "close"}}, kResultTransmissionTimeout},
        {"frame error answer",
         "logger_type4.json",
         {{"action", "control"}, {"code", 231}},
         kResultFrameError},
        {"link timeout answer",
         "logger_type4.json",
         {{"action", "control"}, {"code", 240}},
         kResultTransmissionTimeout},
        {"refused login", "login_protected.json", {}, kResultLoginCancelled},
    };
    CancelledLogin cancel;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        window_.reset();
        services_.reset();
        QJsonObject scenario =
            SimulatorProcess::bundledScenario(QString::fromLatin1(fault.scenario));
        // The refused login row has no rule and leaves its scenario as bundled; its failure comes
        // from the CancelledLogin prompt.
        if (!fault.rule.isEmpty())
            scenario.insert("faults", QJsonArray{fault.rule});
        startInstrument(scenario);
        openWindow();
        // In the silence row each command waits until its time runs out, so short timeouts keep
        // the test quick. The other rows get patient ones, so that a slow machine is not mistaken
        // for a silent instrument.
        services_->connection.setTimeouts(fault.code == kResultNoResponse ? ShortTimeouts()
                                                                          : PatientTimeouts());
        services_->logins.setPrompt(&cancel);
        const QString failure = ResultMessageText(fault.code);
        // The read-out puts the code in front of its text, and the deletion shows its question
        // before the failure. The remaining actions show the bare text, once.
        const std::pair<const char*, QStringList> actions[] = {
            {"AcGetData", {QStringLiteral("(%1) An error occured!\n").arg(fault.code) + failure}},
            {"acDelete", {"You really want to clear data?", failure}},
            {"AcStart", {failure}},
            {"AcStop", {failure}},
            {"acTime", {failure}},
            {"acManageUsers", {failure}},
        };
        for (const auto& [name, messages] : actions) {
            SCOPED_TRACE(name);
            QFile::remove(journalPath());
            dialogs_.clear();
            // Only acDelete asks; without a Yes it would stop at the question and not reach the
            // failing command.
            dialogs_.queueAnswer(MessageButton::Yes);

            action(name)->trigger();

            EXPECT_EQ(dialogs_.messageTexts(), messages);
            // The instrument is reserved and released once even though the command in between
            // failed.
            EXPECT_EQ(serviceCalls(), kOneServedOperation);
            // The failure must leave the action usable, which the next pass of the loop also
            // needs, since trigger() ignores a disabled action.
            EXPECT_TRUE(action(name)->isEnabled());
        }
    }
}
