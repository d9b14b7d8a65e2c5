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
    SimulatorProcess simulator{Scenario()};
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    TInstrumentOperations operations{exchange};
    FakeInstrumentList list;
};

struct Case
{
    const char* name;
    int slot;
    bool confirm;         // the user presses OK in the editor
    MessageButton answer; // to "write back?"
    TResultCode result;
    bool written;
    std::size_t messages;
};

TEST(ComponentEditing, ReadsEditsAndWritesBackOnlyWhatTheUserConfirmed)
{
    const Case cases[] = {
        {"confirmed and written", kTransmitterSlot, true, MessageButton::Yes, kResultOk, true, 1},
        {"not written when the user says no", kTransmitterSlot, true, MessageButton::No,
         kResultCancelled, false, 1},
        {"cancelled editor", kTransmitterSlot, false, MessageButton::Yes, kResultCancelled, false,
         0},
        {"a component without an editor", 0, true, MessageButton::Yes, kResultInvalidOperation,
         false, 1},
        {"a slot the instrument does not have", 7, true, MessageButton::Yes,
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
                QTest::keyClicks(name, QStringLiteral("Gas"));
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
    }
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
    for (const QByteArray& request : rig.simulator.requests()) {
        const int command = request.isEmpty() ? -1 : std::uint8_t(request[0]);
        for (const int write :
             {kCmdWriteConfiguration, kCmdWriteExtConfiguration, kCmdWriteChunkedConfiguration})
            EXPECT_NE(command, write);
    }
}

} // namespace
