// "Edit configuration..." from start to end against the instrument simulator: the component is
// read through the instrument access, edited in the editor of its type on a copy and, after the
// user said yes, written back; every other way out leaves the instrument as it was.

#include "instrument/command_exchange.h"
#include "instrument/configuration_transfer.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_session.h"
#include "instrument/login_registry.h"
#include "modules/windows/component_editing.h"
#include "modules/windows/i2c_window.h"
#include "tests/instrument/operations_fake_list.h"
#include "tests/instrument/test_timeouts.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/simulator/simulator_process.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kDevice = QStringLiteral("5-4-4321");
constexpr int kTransmitterSlot = 1;
constexpr int kI2cSlot = 2;

// A regulator of device type 2: its 126-byte block is one byte more than a write request takes.
QJsonObject OldRegulatorScenario()
{
    const QJsonArray components{QJsonObject{
        {"slot", 0},
        {"type", 8},
        {"name", "VREG"},
        {"configuration", QJsonObject{{"hex", "0052656700"}, {"size", 126}, {"fill", 0}}}}};
    return QJsonObject{{"device_type", 2},
                       {"identification", QJsonObject{{"serial", 4321}, {"firmware_version", 9}}},
                       {"components", components}};
}

QJsonObject Scenario()
{
    QJsonArray components;
    components.append(
        QJsonObject{{"slot", 0}, {"type", 13}, {"name", "Relay"}, {"availability", 8}});
    components.append(QJsonObject{{"slot", kI2cSlot}, {"type", 14}, {"name", "Climate"}});
    // A transmitter of revision 2 named "Flow" with unit factor 1.
    components.append(QJsonObject{
        {"slot", kTransmitterSlot},
        {"type", 12},
        {"name", "TRMT"},
        {"revision", 2},
        {"configuration", QJsonObject{{"hex", "466C6F7700"}, {"size", 69}, {"fill", 0}}},
        {"patch", QJsonObject{{"43", "0000803F"}}}});
    return QJsonObject{{"device_type", 4},
                       {"identification", QJsonObject{{"serial", 4321}, {"firmware_version", 9}}},
                       {"components", components}};
}

// The simulated instrument of the scenario and the instrument access the entry goes through.
struct InstrumentRig
{
    explicit InstrumentRig(const QJsonObject& scenario = Scenario()) : simulator(scenario) {}

    SimulatorProcess simulator;
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    TInstrumentOperations operations{exchange};
    FakeInstrumentList list;
};

bool SentAWrite(const SimulatorProcess& simulator)
{
    for (const QByteArray& request : simulator.requests()) {
        const int command = request.isEmpty() ? -1 : std::uint8_t(request[0]);
        for (const int write :
             {kCmdWriteConfiguration, kCmdWriteExtConfiguration, kCmdWriteChunkedConfiguration})
            if (command == write)
                return true;
    }
    return false;
}

struct Case
{
    const char* name;
    int slot;
    const char* typed;    // into the name field
    bool confirm;         // the user presses OK in the editor
    MessageButton answer; // to "write back?"
    TResultCode result;
    bool written;
    std::size_t messages;
};

TEST(ComponentEditing, ReadsEditsAndWritesBackOnlyWhatTheUserConfirmed)
{
    // Messages: the question whether to write, and the note that the block was written.
    const Case cases[] = {
        {"confirmed and written", kTransmitterSlot, "Gas", true, MessageButton::Yes, kResultOk,
         true, 2},
        {"not written when the user says no", kTransmitterSlot, "Gas", true, MessageButton::No,
         kResultCancelled, false, 1},
        {"cancelled editor", kTransmitterSlot, "Gas", false, MessageButton::Yes, kResultCancelled,
         false, 0},
        {"OK without a change asks nothing", kTransmitterSlot, "Flow", true, MessageButton::Yes,
         kResultCancelled, false, 0},
        {"a component without an editor", 0, "Gas", true, MessageButton::Yes,
         kResultInvalidOperation, false, 1},
        {"a slot the instrument does not have", 7, "Gas", true, MessageButton::Yes,
         kResultInvalidComponentIndex, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentRig rig;
        ASSERT_TRUE(rig.simulator.start()) << rig.simulator.failure().toStdString();
        rig.list.add(kDevice, {.port = rig.simulator.port()});
        TInstrumentOperations& operations = rig.operations;
        FakeInstrumentList& list = rig.list;
        ScriptedDialogService dialogs;
        dialogs.queueAnswer(c.answer);

        bool shown = false;
        const TResultCode result = EditComponentConfiguration(
            operations, &list, kDevice, c.slot, nullptr, [&](TComponentEditorWindow& window) {
                shown = true;
                auto* name = window.findChild<QLineEdit*>(QStringLiteral("TransmitterNameEdit"));
                EXPECT_EQ(name->text(), QStringLiteral("Flow"));
                name->selectAll();
                QTest::keyClicks(name, QString::fromLatin1(c.typed));
                QTest::mouseClick(c.confirm ? window.OkButton() : window.CancelButton(),
                                  Qt::LeftButton);
                return window.result() == QDialog::Accepted;
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown, c.slot == kTransmitterSlot);
        EXPECT_EQ(dialogs.messages().size(), c.messages)
            << dialogs.messageTexts().join(';').toStdString();
        EXPECT_TRUE(list.connected.empty());

        const auto after = std::make_unique<TTOVR_Configuration>();
        operations.ExecuteOnInstruments(
            &list,
            [&after](const TInstrumentSession& session) {
                return ReadInstrumentConfiguration(session.exchange(), *after);
            },
            nullptr, kDevice);
        const TComponentConfiguration& block =
            after->TOVR_Components[kTransmitterSlot].ComponentConfiguration;
        const QByteArray name(reinterpret_cast<const char*>(block.data()), 5);
        EXPECT_EQ(name, c.written ? QByteArray("Gas\0\0", 5) : QByteArray("Flow\0", 5));
        EXPECT_EQ(SentAWrite(rig.simulator), c.written);
        if (c.written) {
            EXPECT_EQ(dialogs.messageTexts().last(),
                      QStringLiteral("The configuration of \"TRMT\" was written to the "
                                     "instrument."));
        }
    }
}

// The write requests of device types 1 to 3 take 125 bytes, a regulator's block has 126: the
// user is told before editing, the editor has no OK, and nothing is written.
TEST(ComponentEditing, ABlockTooLongToWriteIsShownWithoutOk)
{
    InstrumentRig rig(OldRegulatorScenario());
    ASSERT_TRUE(rig.simulator.start()) << rig.simulator.failure().toStdString();
    rig.list.add(kDevice, {.port = rig.simulator.port()});
    ScriptedDialogService dialogs;

    bool shown = false;
    std::size_t notesBefore = 0;
    const TResultCode result = EditComponentConfiguration(
        rig.operations, &rig.list, kDevice, 0, nullptr, [&](TComponentEditorWindow& window) {
            shown = true;
            notesBefore = dialogs.messages().size();
            EXPECT_TRUE(window.OkButton()->isHidden());
            window.grab().save(QDir::current().filePath(QStringLiteral("regulator_view_only.png")));
            window.accept();
            return true;
        });
    EXPECT_EQ(result, kResultCancelled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(notesBefore, 1u);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QStringLiteral("(126 bytes)")))
        << dialogs.messageTexts()[0].toStdString();
    EXPECT_FALSE(SentAWrite(rig.simulator));
}

// No encoder writes an I2C block: its editor is the "*.i2c" file editor, opened on the sensor's
// configuration as read, and nothing goes back to the instrument.
TEST(ComponentEditing, AnI2cSensorOpensItsFileEditorAndWritesNothing)
{
    InstrumentRig rig;
    ASSERT_TRUE(rig.simulator.start()) << rig.simulator.failure().toStdString();
    rig.list.add(kDevice, {.port = rig.simulator.port()});
    ScriptedDialogService dialogs;

    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TI2C_ConfigurationWindow*>(QApplication::activeModalWidget());
        shown = window != nullptr;
        if (window)
            window->accept();
    });
    EXPECT_TRUE(HasEditorWindow(14));
    EXPECT_EQ(EditComponentConfiguration(rig.operations, &rig.list, kDevice, kI2cSlot, nullptr),
              kResultCancelled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messageTexts().join(';').toStdString();
    EXPECT_FALSE(SentAWrite(rig.simulator));
}

} // namespace
