// Recent Values and Components from the main window, end to end: the registration-service
// stand-in reserves the instrument, the simulator plays it, and both journals show what the
// windows' actions sent and within which reservation.

#include "instrument/instrument_commands.h"
#include "instrument/windows/component_list.h"
#include "instrument/windows/recent_values.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/ui/logic/live_scenario.h"
#include "tests/ui/main/instrument_window_fixture.h"
#include "ui/live_value_actions.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>

using namespace live_test;

namespace {

// Starts the live scenario before the window is opened and shown, so each test begins with a
// reserved-free instrument and an empty Recent Values tree. A test that needs another scenario
// must first drop the window and then the services, as the failed scan test does.
class MainWindowLiveValues : public MainWindowInstruments
{
protected:
    void SetUp() override
    {
        MainWindowInstruments::SetUp();
        startInstrument(LiveScenario());
        openWindow();
        window_->show();
    }

    // The controller is dereferenced without a check and belongs to the current window. References
    // taken from here, recent() or components() must not be kept across window_.reset().
    TLiveValueActions& live() const { return *window_->controller<TLiveValueActions>(); }
    TRecentValues& recent() const { return live().recentValues(); }
    TTOVRComponentList& components() const { return live().componentList(); }

    // The result requests (26) sent since `from` requests, without their code.
    std::vector<QByteArray> resultRequestsSince(std::size_t from) const
    {
        // The code byte is cut off, so callers compare only the three bytes behind it. A request
        // 26, 0, 1, 2 comes back as 00 01 02: component 0, its second sensor, kind 2.
        std::vector<QByteArray> found;
        const std::vector<QByteArray> requests = simulator_->requests();
        // A start at or beyond the end gives an empty list. The emptiness test must come before
        // byte 0 is read, and the cast compares the code as unsigned even where char is signed.
        for (std::size_t i = from; i < requests.size(); ++i)
            if (!requests[i].isEmpty() && std::uint8_t(requests[i][0]) == kCmdRequestResult)
                found.push_back(requests[i].mid(1));
        return found;
    }

    // Where a run asked for them (MKESTRA_SCREENSHOT_DIR), the window as a picture to look at.
    static void keepPicture(QWidget& widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("MKESTRA_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            // Laid out as the event loop would have done by then.
            QCoreApplication::processEvents();
            // The folder is not created here, so a missing one makes save() return false and the
            // test fails. Without the variable nothing is drawn or written.
            EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name)));
        }
    }

    // Nothing is left behind on the status bar or the cursor.
    void expectRestored() const
    {
        EXPECT_TRUE(window_->statusBar()->currentMessage().isEmpty());
        // Qt keeps override cursors on a stack, so a null result means that each cursor that was
        // set has also been taken back.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    QStringList topLevelTexts() const
    {
        QStringList texts;
        for (int i = 0; i < recent().TreeView1->topLevelItemCount(); ++i)
            texts << recent().TreeView1->topLevelItem(i)->text(0);
        return texts;
    }
};

} // namespace

// The results are checked straight after trigger(), with no waiting, so the action has to finish
// its whole scan before it returns. The 12 values are four kinds for each of three sensors: two
// under Radon and one under Extra.
TEST_F(MainWindowLiveValues, RecentValuesScansTheChosenInstrumentWithinOneReservation)
{
    ASSERT_TRUE(action("acRecentValues")->isVisible());
    ASSERT_TRUE(action("acRecentValues")->isEnabled());

    action("acRecentValues")->trigger();

    EXPECT_TRUE(recent().isVisible());
    EXPECT_EQ(recent().windowTitle(), "Recent Values for: SIM");
    EXPECT_EQ(topLevelTexts(), QStringList({"Radon", "Extra"}));
    EXPECT_EQ(recent().Values().size(), 12u);
    // The whole journal is compared, so a second reservation for the same scan would fail here
    // just as a missing one would.
    EXPECT_EQ(serviceCalls(), kOneServedOperation);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(action("acRecentValues")->isEnabled());
    EXPECT_TRUE(recent().btnScan->isEnabled());
    expectRestored();
    keepPicture(*window_, QStringLiteral("main_window.png"));
}

TEST_F(MainWindowLiveValues, AFailedScanIsShownOnceAndKeepsTheEarlierComponents)
{
    // SetUp has already started the scenario without faults. The window goes first so that it does
    // not outlive the services, and only then is the faulty scenario started.
    window_.reset();
    services_.reset();
    // The average request of component 32's first sensor.
    startInstrument(WithFaults(LiveScenario(), {FailedResultRequest(10)}));
    openWindow();

    action("acRecentValues")->trigger();

    EXPECT_EQ(dialogs_.messages().size(), 1u) << dialogs_.messageTexts().join('|').toStdString();
    EXPECT_EQ(topLevelTexts(), QStringList({"Radon"}));
    // Radon's two sensors give 2 * 4 = 8 values. The failing request belongs to Extra, and that
    // component is left out as a whole, including what was read of it before the failure.
    EXPECT_EQ(recent().Values().size(), 8u);
    // These are the same service calls as after a scan that succeeds, so a failure does not cut
    // the reservation short.
    EXPECT_EQ(serviceCalls(), kOneServedOperation);
    expectRestored();
}

TEST_F(MainWindowLiveValues, UpdateReadsTheTickedValuesAgainAndTheCsvReadsBackAsTheGrid)
{
    action("acRecentValues")->trigger();
    // Ticking the sensor ticks its four kinds.
    QTreeWidgetItem* outdoor = recent().TreeView1->topLevelItem(0)->child(1);
    ASSERT_EQ(outdoor->text(0), "Outdoor");
    outdoor->setCheckState(0, Qt::Checked);
    ASSERT_EQ(recent().sgValues->rowCount(), 4);
    // The service calls are read from this journal, so removing it leaves only those of the update
    // to be compared. The simulator keeps its own list, which is why its length is noted as well.
    QFile::remove(journalPath());
    const std::size_t before = simulator_->requests().size();

    recent().btnUpdate->click();

    // Each array needs its explicit length of 3. The text starts with a zero byte, and without the
    // length QByteArray would stop there and be empty.
    EXPECT_EQ(
        resultRequestsSince(before),
        std::vector<QByteArray>({QByteArray("\x00\x01\x00", 3), QByteArray("\x00\x01\x01", 3),
                                 QByteArray("\x00\x01\x02", 3), QByteArray("\x00\x01\x03", 3)}));
    EXPECT_EQ(serviceCalls(), kOneServedOperation);
    // The values stand in scan order, four to a sensor: 0 to 3 for Radon's first sensor, 4 to 7
    // for Outdoor, 8 to 11 for Extra. The ticks must survive the update.
    for (std::size_t index = 0; index < recent().Values().size(); ++index)
        EXPECT_EQ(recent().Values()[index].Checked(), index >= 4 && index < 8) << index;
    QStringList results;
    // Column 6 holds the result text. The rows follow the kinds, so kind 0 shows 200 and kind 3
    // shows 203.
    for (int row = 0; row < recent().sgValues->rowCount(); ++row)
        results << recent().sgValues->item(row, 6)->text();
    EXPECT_EQ(results, QStringList({"200", "201", "202", "203"}));
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
    expectRestored();
    keepPicture(recent(), QStringLiteral("recent_values.png"));

    const QString target = folder_.filePath(QStringLiteral("values.csv"));
    // The target is queued before the export is triggered, because the action asks for its file
    // name while it runs.
    files_.targets.push_back(target);
    recent().acExport->trigger();

    EXPECT_EQ(files_.csvAskedFor, QStringList({"SIM"}));
    // A separate program parses the file, so a quoting or separator mistake cannot cancel itself
    // out as it could if the same code wrote and read it.
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral(MKESTRA_BUILD_SOURCE_DIR "/tests/ui/main/read_values_csv.py"), target});
    // This is also false when python3 could not be started, so a missing interpreter fails here
    // and not later as an empty result.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    const std::vector<TValueGridRow>& grid = recent().gridRows();
    // Output that is not valid JSON becomes an empty array, which this size check catches before
    // any row is compared.
    ASSERT_EQ(read.size(), qsizetype(grid.size()));
    ASSERT_EQ(grid.size(), 5u); // the header and the four kinds
    for (std::size_t row = 0; row < grid.size(); ++row) {
        SCOPED_TRACE(row);
        // The loop below uses every column index without a check of its own, so a row of another
        // length has to stop here.
        ASSERT_EQ(read[qsizetype(row)].toArray().size(), kValueGridColumns);
        for (int column = 0; column < kValueGridColumns; ++column)
            EXPECT_EQ(read[qsizetype(row)].toArray()[column].toString(),
                      grid[row][std::size_t(column)]);
    }
}

TEST_F(MainWindowLiveValues, AnExportThatCannotBeWrittenIsReported)
{
    action("acRecentValues")->trigger();
    // The folder "missing" is never made, so the file cannot be created whatever rights the test
    // runs with.
    files_.targets.push_back(folder_.filePath(QStringLiteral("missing/values.csv")));

    recent().acExport->trigger();

    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.messages()[0].text.startsWith("The values could not be written to "))
        << dialogs_.messages()[0].text.toStdString();
}

// The second run must replace the panels of the first and not add to them, so the same four are
// expected each time.
TEST_F(MainWindowLiveValues, ComponentsTwiceShowsOneSetOfPanels)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        action("acComponentList")->trigger();
        // The panels of the run before are gone once their deletion comes round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(components().isVisible());
        EXPECT_EQ(components().windowTitle(), "Component list - SIM, 17");
        EXPECT_TRUE(components().chkHideEmpty->isChecked());
        // Each entry reads index:sensor count:state, so "0:2:shown" is component 0 with two sensor
        // panels. isHidden() looks at the panel's own state, whether or not its parents are on
        // screen.
        QStringList panels;
        for (TComponentPanel* panel : components().componentPanels())
            panels << QStringLiteral("%1:%2:%3")
                          .arg(panel->TOVRComponentIndex())
                          .arg(panel->valuePanels().size())
                          .arg(panel->isHidden() ? "hidden" : "shown");
        // Component 5 reports no sensor, but a status input has an editor: it stays shown, so
        // that "Edit configuration..." can be reached with the box ticked.
        EXPECT_EQ(panels, QStringList({"0:2:shown", "3:1:shown", "5:0:shown", "32:1:shown"}));
        EXPECT_EQ(components().componentPanels().front()->caption(),
                  "#0: Radon - " + ComponentTypeName(2) + " - Sensors: 2");
        // The journal is not removed between the runs, so the count grows with them: one release
        // after the first, two after the second.
        EXPECT_EQ(serviceCalls().count("release_device " + kDevice), run);
        EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
        expectRestored();
    }
    components().componentPanels().front()->setCollapsed(false);
    components().componentPanels()[1]->setCollapsed(false);
    keepPicture(components(), QStringLiteral("component_list.png"));
}

TEST_F(MainWindowLiveValues, AnUpdateButtonReadsItsValueWithinItsOwnReservation)
{
    action("acComponentList")->trigger();
    TComponentValuePanel* outdoor = components().componentPanels().front()->valuePanels().at(1);
    EXPECT_EQ(outdoor->_lblName->text(), "#1: Radon - Outdoor");
    // The two bytes are read high byte first: 0x41 * 256 + 0x00 = 65 * 256 = 16640.
    EXPECT_EQ(outdoor->_edtAddress[2]->text(), "0x 41 00 = 16640");
    // Building the list has used a reservation of its own. With the journal removed, the
    // comparison below sees only the one made by the button.
    QFile::remove(journalPath());
    const std::size_t before = simulator_->requests().size();

    outdoor->_btnUpdate[2]->click();

    EXPECT_EQ(resultRequestsSince(before),
              std::vector<QByteArray>({QByteArray("\x00\x01\x02", 3)}));
    EXPECT_EQ(serviceCalls(), kOneServedOperation);
    EXPECT_EQ(outdoor->_edtValueText[2]->text(), "202");
    // Only the kind whose button was clicked is filled in. Its neighbour still has the dash it had
    // after the list was built.
    EXPECT_EQ(outdoor->_edtValueText[1]->text(), "-");
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
}

// The list is built again after each change of the hook, so the panels asked for a menu are ones
// made under that hook. The caller owns the menu it gets and holds it in a unique_ptr.
TEST_F(MainWindowLiveValues, TheEditorEntryFollowsTheInstalledHook)
{
    action("acComponentList")->trigger();
    // The program's own hook: the analogue inputs have their editor.
    std::unique_ptr<QMenu> own(components().componentPanels().front()->createContextMenu());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->actions().value(0)->text(), "Edit configuration...");
    // No hook: no menu at all.
    components().setComponentEditorHook({});
    action("acComponentList")->trigger();
    EXPECT_EQ(components().componentPanels().front()->createContextMenu(), nullptr);

    std::vector<std::pair<QString, int>> opened;
    // The hook maps a component type to an opener, and an empty opener means no menu for that
    // type. Both lambdas refer to the local list, so neither may be called once the test body has
    // ended.
    components().setComponentEditorHook([&](std::uint32_t type) -> TComponentEditorOpener {
        if (type != ctAnalogue12Bit)
            return {};
        return [&](const QString& id, std::uint8_t index) { opened.emplace_back(id, index); };
    });
    action("acComponentList")->trigger();
    const std::vector<TComponentPanel*> panels = components().componentPanels();
    // The panels stand for components 0, 3, 5 and 32 in this order, so position 1 is the counter
    // and position 3 is component 32.
    ASSERT_EQ(panels.size(), 4u);

    EXPECT_EQ(panels[1]->createContextMenu(), nullptr); // a counter has no editor here
    std::unique_ptr<QMenu> menu(panels[3]->createContextMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Edit configuration...");
    menu->actions()[0]->trigger();
    // The opener receives the component's own index, 32, and not the panel's position, 3.
    EXPECT_EQ(opened, (std::vector<std::pair<QString, int>>{{kDevice, 32}}));
}

TEST_F(MainWindowLiveValues, TheEditorEntryStartsNothingWhileAnotherOperationRuns)
{
    action("acComponentList")->trigger();
    // The menu is made while the actions are still enabled, so the entry can be triggered later.
    // The refusal therefore has to happen at the moment of the trigger.
    std::unique_ptr<QMenu> menu(components().componentPanels().front()->createContextMenu());
    ASSERT_NE(menu, nullptr);
    const QStringList callsBefore = serviceCalls();
    const std::size_t requestsBefore = simulator_->requests().size();

    window_->DisableDeviceActions(); // as an operation does while it runs
    menu->actions()[0]->trigger();

    // Both journals already hold the calls that built the list, so they are compared with their
    // earlier state and not with empty ones.
    EXPECT_EQ(serviceCalls(), callsBefore);
    EXPECT_EQ(simulator_->requests().size(), requestsBefore);
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.messageTexts().join('|').toStdString();
}

TEST_F(MainWindowLiveValues, ARescanRunsWithoutNodesOfTheValuesItReplaces)
{
    action("acRecentValues")->trigger();
    ASSERT_EQ(topLevelTexts(), QStringList({"Radon", "Extra"}));
    recent().TreeView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(recent().sgValues->rowCount(), 4);
    // The scan may pump events: what it finds of the tree and the grid then.
    int nodesDuringScan = -1;
    // The start value -1 tells a scan that never ran from one that found nothing. With 0 the
    // checks below would pass even if the callback was not called.
    int filledRowsDuringScan = -1;
    // The present callback is copied before it is replaced. The wrapper calls this copy, since
    // calling the member again would call itself without end.
    const TValueScanRequest scan = recent().ValueScanRequest;
    recent().ValueScanRequest = [&](TRecentValues& sender, const TInstrumentSession& session,
                                    std::vector<TValue>& values) {
        nodesDuringScan = sender.TreeView1->topLevelItemCount();
        filledRowsDuringScan = 0;
        // item() is null for a cell that was never filled, so rows may remain as long as they are
        // empty. Before the rescan the four ticked kinds of Extra fill four rows.
        for (int row = 0; row < sender.sgValues->rowCount(); ++row)
            filledRowsDuringScan += sender.sgValues->item(row, 5) ? 1 : 0;
        return scan(sender, session, values);
    };

    recent().btnScan->click();

    EXPECT_EQ(nodesDuringScan, 0);
    EXPECT_EQ(filledRowsDuringScan, 0);
    EXPECT_EQ(topLevelTexts(), QStringList({"Radon", "Extra"}));
    EXPECT_EQ(recent().Values().size(), 12u);
    // One release belongs to the first scan and one to the rescan.
    EXPECT_EQ(serviceCalls().count("release_device " + kDevice), 2);
}
