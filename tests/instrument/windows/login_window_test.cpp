// Login on demand with the real login window, driven offscreen against a simulated instrument
// whose every command needs a login.

#include "core/model/result_codes.h"
#include "instrument/instrument_commands.h"
#include "instrument/windows/login_window.h"
#include "tests/instrument/readout_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Sends a stop command to a simulated instrument that demands a login and lets scripted steps play
// the user in the real login window. A script has to be queued before the command, because the
// command blocks while the window is up and the steps run from timers inside that wait. Each step
// types and presses Login or closes the window. The tests then compare the recorded status texts
// with the requests the simulator received.
QByteArray LoginRequest(const QByteArray& name, std::uint16_t pin)
{
    // Byte 0 is the command, bytes 1 and 2 the PIN, and the name starts at byte 3. A name of 25
    // characters ends at byte 27, so a zero byte still follows it.
    QByteArray request(29, '\0');
    request[0] = 54;
    // The PIN goes low byte first: 1234 is 0x04D2, so byte 1 is 0xD2 and byte 2 is 0x04.
    request[1] = static_cast<char>(pin & 0xFF);
    request[2] = static_cast<char>(pin >> 8);
    // Overwrites as many bytes as the name has, which keeps the request at 29 bytes for names of
    // up to 26 characters.
    request.replace(3, name.size(), name);
    return request;
}

// What the user does in the window each time it is up: type and press Login, or close it.
struct Typing
{
    QString name;
    QString pin;
    // When set, the window is closed and name and pin are not typed.
    bool cancel = false;
};

class LoginWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a closed link.
        ASSERT_TRUE(link.open()) << link.failure.toStdString();
        // Must be in place before the first command, so that a login demand reaches these windows.
        link.logins.setPrompt(&windows);
    }

    // Plays the steps one after the other while the window is shown; records its status after
    // each step.
    void script(std::deque<Typing> steps)
    {
        steps_ = std::move(steps);
        // A zero timer fires only when an event loop runs, which here is while the command waits
        // for the window.
        QTimer::singleShot(0, [this] { nextStep(); });
    }

    // Plays one step and queues the next. The chain ends when no step is left or the window is
    // gone, as after a successful login.
    void nextStep()
    {
        TfrmTOVRLogin* form = windows.window(link.exchange.servedDevId());
        if (steps_.empty() || !form || !form->isVisible())
            return;
        const Typing step = steps_.front();
        // Taken off the queue before the window is touched; the copy above stays valid after the
        // pop.
        steps_.pop_front();
        // Counts played steps, not openings of the window: five tries in one open window would
        // count as five.
        ++shown;
        if (step.cancel) {
            form->reject();
            return;
        }
        form->findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(step.name);
        form->findChild<QLineEdit*>(QStringLiteral("edtPin"))->setText(step.pin);
        form->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
        // click() runs its handlers before it returns, so the status already belongs to this step.
        // A cancelled step returned earlier and records none.
        statuses << form->statusText();
        QTimer::singleShot(0, [this] { nextStep(); });
    }

    std::uint8_t stopMeasurement()
    {
        // Preset to a value no test expects, so a command that leaves err unwritten is noticed.
        std::uint8_t err = 99;
        StopMeasurement(link.exchange, err);
        return err;
    }

    std::vector<QByteArray> loginRequests() const
    {
        std::vector<QByteArray> found;
        for (const QByteArray& r : link.simulator.requests())
            if (r.at(0) == 54)
                found.push_back(r);
        return found;
    }

    ScriptedDialogService dialogs;
    // Comes before the windows, which are built from its logins and must be destroyed first.
    SimulatorLink link{SimulatorProcess::bundledScenario(QStringLiteral("login_protected.json"))};
    TLoginWindows windows{link.logins};
    std::deque<Typing> steps_;
    int shown = 0;
    QStringList statuses;
};

TEST_F(LoginWindowTest, LogsInThroughTheWindowThenSilentlyAfterALogout)
{
    script({{"admin", "1234"}});
    EXPECT_EQ(stopMeasurement(), 0);
    TfrmTOVRLogin* form = windows.window(QStringLiteral("sim-1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("\U0001F465"));
    EXPECT_EQ(statuses, QStringList{"Login success"});
    EXPECT_FALSE(form->isVisible());
    // The stop command is met with a login demand, the login is sent, and the same command is then
    // repeated.
    EXPECT_EQ(link.simulator.requests(),
              (std::vector<QByteArray>{QByteArray(1, 22), LoginRequest("admin", 1234),
                                       QByteArray(1, 22)}));

    // The end of the operation logs out; the next command logs in again without the window.
    EXPECT_EQ(link.exchange.LogoutCurrent(false), 0);
    EXPECT_EQ(stopMeasurement(), 0);
    // Two login requests but still one played step: the second login used the stored name and PIN.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loginRequests().size(), 2u);
}

TEST_F(LoginWindowTest, RefusedInputSendsNothingAndAWrongPinKeepsTheWindowOpen)
{
    // One command covers all five tries. The short PIN, the empty name and the PIN with a letter
    // are refused in the window, so only 1111 and 1234 appear among the login requests.
    script(
        {{"admin", "123"}, {"", "1234"}, {"admin", "12a4"}, {"admin", "1111"}, {"admin", "1234"}});
    EXPECT_EQ(stopMeasurement(), 0);
    EXPECT_EQ(statuses, QStringList({"Invalid PIN", "Invalid Username", "Invalid PIN",
                                     "Login failed", "Login success"}));
    EXPECT_EQ(loginRequests(),
              (std::vector<QByteArray>{LoginRequest("admin", 1111), LoginRequest("admin", 1234)}));
}

TEST_F(LoginWindowTest, ClosingTheWindowGives41AndTheStoredLoginCanBeCleared)
{
    // Empty name and pin with cancel set: the user just closes the window.
    script({{{}, {}, true}});
    EXPECT_EQ(stopMeasurement(), kResultLoginCancelled);
    // The operation that asked reports the 41, not the exchange.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(loginRequests().empty());

    script({{"admin", "1234"}});
    EXPECT_EQ(stopMeasurement(), 0);
    TfrmTOVRLogin* form = windows.window(QStringLiteral("sim-1"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->IsClear());
    // Both are needed to bring the window back: clearing removes the stored login, and the logout
    // below makes the instrument ask again.
    windows.clearLogin(QStringLiteral("sim-1"));
    EXPECT_TRUE(form->IsClear());
    // Without a stored login the next request shows the window again.
    link.exchange.LogoutCurrent(false);
    script({{{}, {}, true}});
    EXPECT_EQ(stopMeasurement(), kResultLoginCancelled);
    // One step for each script: closed, logged in, closed.
    EXPECT_EQ(shown, 3);
}

TEST_F(LoginWindowTest, OnlyTwentyFiveCharactersOfALongNameReachTheInstrument)
{
    // 26 letters, so the name that is sent ends with "y". The shortened name is refused and the
    // window stays open, which is why a second step has to close it.
    const QString name = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    script({{name, "1234"}, {{}, {}, true}});
    EXPECT_EQ(stopMeasurement(), kResultLoginCancelled);
    EXPECT_EQ(statuses, QStringList{"Login failed"});
    EXPECT_EQ(loginRequests(),
              std::vector<QByteArray>{LoginRequest(name.left(25).toLatin1(), 1234)});
}

} // namespace
