// The start-sampling dialog against the simulator: which cycles it offers, which index it starts,
// and that nothing is reported as started when nothing was.

#include "instrument/start_sampling_cycles.h"
#include "instrument/windows/start_sampling_dialog.h"
#include "tests/instrument/readout_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// Runs the start-sampling dialog against simulated instruments with different cycle lists and
// checks which cycles it offers, which start request goes out and what result comes back. Each
// test opens a link to a scenario and calls startSampling, which queues the user's choice and then
// blocks in the dialog. Name and error are preset, so a test can tell an untouched value from a
// written one. A second, separate part checks the arithmetic that places a dialog over the
// foreground window.
QJsonObject Cycle(int index, int valid, const QString& name)
{
    return {{QStringLiteral("index"), index},
            {QStringLiteral("valid"), valid},
            {QStringLiteral("name"), name}};
}

QJsonObject ScenarioWithCycles(const QJsonArray& cycles)
{
    QJsonObject scenario = SimulatorProcess::bundledScenario(QStringLiteral("empty_memory.json"));
    // insert replaces a "cycles" entry that is already there, so only the given cycles remain in
    // the scenario.
    scenario.insert(QStringLiteral("cycles"), cycles);
    return scenario;
}

// Picks the requests whose first byte is 21, in the order they were sent; a refused one is
// included as well.
std::vector<QByteArray> StartRequests(const SimulatorProcess& simulator)
{
    std::vector<QByteArray> found;
    for (const QByteArray& request : simulator.requests())
        if (request.at(0) == 21)
            found.push_back(request);
    return found;
}

QByteArray StartOf(int index)
{
    // One byte of value 21 followed by the cycle index as a single byte: index 2 gives the bytes
    // 21, 2.
    QByteArray request(1, 21);
    request.append(static_cast<char>(index));
    return request;
}

// What the user does once the dialog is up: pick an entry (or nothing) and press a button.
struct UserChoice
{
    // Left empty, the dialog's own preselection stays.
    std::optional<int> entry;
    bool ok = true;
};

class StartSamplingTest : public ::testing::Test
{
protected:
    // Runs StartSampling; the user acts as soon as the dialog shows.
    void startSampling(SimulatorLink& link, const UserChoice& choice)
    {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("CycleSelectionComboBox"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKButton"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"));
        // A fatal failure leaves only this helper; the test goes on with the preset name and
        // error.
        ASSERT_TRUE(combo && ok && cancel);
        // choice is captured by reference, which holds because StartSampling returns before this
        // function does. The dialog as context drops the call if the dialog is destroyed.
        QTimer::singleShot(0, &dialog, [&, combo, ok, cancel] {
            if (!dialog.isVisible())
                return;
            // Stays false when the dialog never appears, which is how tests tell that no choice
            // was offered.
            shown = true;
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            // The entry must be picked before the click, as the click ends the dialog.
            if (choice.entry)
                combo->setCurrentIndex(*choice.entry);
            (choice.ok ? ok : cancel)->click();
        });
        dialog.StartSampling(link.exchange, name, error);
    }

    ScriptedDialogService dialogs;
    TStartSamplingDialog dialog;
    // A start that fails or is cancelled must leave this text in place.
    QString name = QStringLiteral("before");
    std::uint8_t error = 99;
    bool shown = false;
    QStringList offered;
};

TEST_F(StartSamplingTest, OffersValidCyclesOnlyAndStartsTheChosenIndex)
{
    // Cycles 0 and 2 are valid, 1 is not.
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    // Entry 1 of the drop-down is "Fast", but its cycle index is 2 because the invalid cycle 1 is
    // left out. The request must carry the index, not the position in the list.
    startSampling(link, {1, true});

    EXPECT_EQ(offered, QStringList({QStringLiteral("Standard"), QStringLiteral("Fast")}));
    EXPECT_EQ(StartRequests(link.simulator), std::vector<QByteArray>{StartOf(2)});
    EXPECT_EQ(name, QStringLiteral("Fast"));
    EXPECT_EQ(error, 0);
}

TEST_F(StartSamplingTest, FirstOfTwoCyclesWithTheSameNameIsStarted)
{
    SimulatorLink link(ScenarioWithCycles(
        {Cycle(0, 1, QStringLiteral("Same")), Cycle(1, 1, QStringLiteral("Same"))}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    // The second entry is picked, yet index 0 is started: the choice is resolved by name and the
    // first match wins.
    startSampling(link, {1, true});

    EXPECT_EQ(StartRequests(link.simulator), std::vector<QByteArray>{StartOf(0)});
    EXPECT_EQ(name, QStringLiteral("Same"));
    EXPECT_EQ(error, 0);
}

TEST_F(StartSamplingTest, ValidCycleBehindAnUnansweredIndexIsOffered)
{
    // Index 0 is answered with "no data", so the list counts one item, stored at index 1.
    SimulatorLink link(ScenarioWithCycles({Cycle(1, 1, QStringLiteral("Late"))}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    // No entry is picked, so pressing OK starts the preselected one, and its request carries index
    // 1 although it is first in the list.
    startSampling(link, {std::nullopt, true});

    EXPECT_EQ(offered, QStringList({QStringLiteral("Late")}));
    EXPECT_EQ(StartRequests(link.simulator), std::vector<QByteArray>{StartOf(1)});
    EXPECT_EQ(error, 0);
}

TEST_F(StartSamplingTest, CancelSendsNothingAndGivesFifteen)
{
    SimulatorLink link(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    startSampling(link, {std::nullopt, false});

    EXPECT_TRUE(shown);
    EXPECT_TRUE(StartRequests(link.simulator).empty());
    // Cancelling has a result of its own and does not leave the preset 99.
    EXPECT_EQ(error, 15);
    EXPECT_EQ(name, QStringLiteral("before"));
}

TEST_F(StartSamplingTest, WithoutAValidCycleNothingIsShownStartedOrReportedAsStarted)
{
    // The only cycle has valid set to 0, so nothing is left to offer.
    SimulatorLink link(ScenarioWithCycles({Cycle(0, 0, QStringLiteral("Unused"))}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    startSampling(link, {std::nullopt, true});

    EXPECT_FALSE(shown);
    EXPECT_TRUE(StartRequests(link.simulator).empty());
    // Here 21 is a result code and has nothing to do with the first byte of a start request.
    EXPECT_EQ(error, 21);
    EXPECT_EQ(name, QStringLiteral("before"));
}

TEST_F(StartSamplingTest, RefusedStartKeepsTheNameAndGivesTheMappedResult)
{
    // Reason 5: a measurement is running.
    SimulatorLink link(
        WithFault(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")),
                  {{"action", "refuse"}, {"command", 21}, {"reason", 5}}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    startSampling(link, {0, true});

    // The request did go out and was refused by the instrument; reason 5 comes back to the caller
    // as result 12.
    EXPECT_EQ(StartRequests(link.simulator), std::vector<QByteArray>{StartOf(0)});
    EXPECT_EQ(error, 12);
    EXPECT_EQ(name, QStringLiteral("before"));
}

TEST_F(StartSamplingTest, FailureReadingTheCycleListIsReturnedWithoutTheDialog)
{
    // The identification that opens the list read asks for a later program version.
    SimulatorLink link(
        WithFault(SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json")),
                  {{"action", "control"}, {"command", 12}, {"occurrence", 1}, {"code", 27}}));
    ASSERT_TRUE(link.open()) << link.failure.toStdString();

    startSampling(link, {std::nullopt, true});

    EXPECT_FALSE(shown);
    // Control code 27, sent in answer to command 12, reaches the caller as result 34, and the
    // dialog is not opened after it.
    EXPECT_EQ(error, 34);
    EXPECT_TRUE(StartRequests(link.simulator).empty());
}

struct PlacementCase
{
    QRect foreground;
    QSize dialog;
    QSize screen;
    QPoint expected;
};

// Names a failing case by its expected position instead of printing raw bytes.
void PrintTo(const PlacementCase& row, std::ostream* os)
{
    *os << "dialog at " << row.expected.x() << "," << row.expected.y();
}

class DialogPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(DialogPlacement, CentresOnTheForegroundWindowInsideTheScreen)
{
    const PlacementCase& row = GetParam();
    // Half the difference in size is added to the window's corner: 100 + (800 - 200) / 2 = 400 and
    // 50 + (600 - 100) / 2 = 300.
    EXPECT_EQ(CentredDialogPosition(row.foreground, row.dialog, row.screen), row.expected);
}

// The other rows show the limits. For the small window x would be 10 + (100 - 300) / 2 = -90 and
// becomes 0. For the last one x would be 1850 and is held at 1920 - 300 = 1620, and y would be
// 1050 and is held at 1080 - 200 = 880.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPlacement,
    ::testing::Values(PlacementCase{QRect(100, 50, 800, 600), QSize(200, 100), QSize(1920, 1080),
                                    QPoint(400, 300)},
                      // A small window near the top left: not above or left of 0.
                      PlacementCase{QRect(10, 10, 100, 60), QSize(300, 200), QSize(1920, 1080),
                                    QPoint(0, 0)},
                      // A window near the bottom right: pulled back inside the screen.
                      PlacementCase{QRect(1800, 1000, 400, 300), QSize(300, 200), QSize(1920, 1080),
                                    QPoint(1620, 880)}));

} // namespace
