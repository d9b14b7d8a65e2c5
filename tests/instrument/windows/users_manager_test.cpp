// The users window of a simulated instrument, driven offscreen: loading, creating (with the entry
// dialog's checks), deleting ticked users and switching the PIN protection off.

#include "instrument/instrument_commands.h"
#include "instrument/windows/users_create_dialog.h"
#include "instrument/windows/users_manager.h"
#include "tests/instrument/readout_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds an expected request byte by byte. Going through append keeps zero bytes such as slot 0,
// and the cast lets values above 127, such as 0x92 or 255, be written as plain numbers.
QByteArray Request(std::initializer_list<int> bytes)
{
    QByteArray request;
    for (const int b : bytes)
        request.append(static_cast<char>(b));
    return request;
}

class UsersManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scenario has to be edited before the link is built from it. If open() fails, the
        // fatal assertion ends SetUp, the test body is skipped and form stays null, which TearDown
        // can still delete.
        QJsonObject scenario =
            SimulatorProcess::bundledScenario(QStringLiteral("login_protected.json"));
        scenario.remove(QStringLiteral("login"));
        link = std::make_unique<SimulatorLink>(scenario);
        ASSERT_TRUE(link->open()) << link->failure.toStdString();
        form = TusersManager::CreateForm(link->exchange, QStringLiteral("sim-1"), 0, 1);
    }
    // GoogleTest calls TearDown before it destroys the fixture's members, so the window goes while
    // the exchange it was created with still exists.
    void TearDown() override { delete form; }

    QAction* action(const char* name) const
    {
        return form->findChild<QAction*>(QString::fromLatin1(name));
    }
    QListWidget* list() const { return form->findChild<QListWidget*>(QStringLiteral("clstUsers")); }
    QString label() const
    {
        return form->findChild<QLabel*>(QStringLiteral("lblUserCount"))->text();
    }

    // Runs the window; `user` acts once it is up, then the window is closed.
    void run(const std::function<void()>& user)
    {
        // Queued before exec(), so it fires once the window's own event loop runs. Calling
        // reject() afterwards is what lets exec() return; a failed ASSERT inside `user` leaves
        // just that lambda, so the window still closes.
        QTimer::singleShot(0, form, [this, user] {
            if (form->isVisible())
                user();
            form->reject();
        });
        form->exec();
    }

    std::vector<QByteArray> requestsAfterLoading() const
    {
        // Loading accounts for the first eight requests, one for each slot of the "2/8" label, and
        // they are cut off here. The min keeps the iterator in range when fewer were sent, and the
        // result is then empty.
        const std::vector<QByteArray> all = link->simulator.requests();
        return {all.begin() + std::min<std::ptrdiff_t>(8, static_cast<std::ptrdiff_t>(all.size())),
                all.end()};
    }

    ScriptedDialogService dialogs;
    std::unique_ptr<SimulatorLink> link;
    TusersManager* form = nullptr;
};

// Fills the entry dialog when it comes up: each attempt sets level, name and PIN and presses
// Create; the errors after each press are recorded.
void FillEntryDialog(std::vector<std::array<QString, 3>> attempts, QStringList* errors,
                     QString* proposedName = nullptr)
{
    // Must be called before the action is triggered: the trigger blocks in the entry dialog, and
    // this timer fires inside that nested event loop. The attempts are copied, but errors and
    // proposedName are raw pointers that have to outlive the timer.
    QTimer::singleShot(0, [attempts, errors, proposedName] {
        // While both windows are open, the entry dialog is the active modal one, not the users
        // window below it. If something else is on top, nothing is filled in.
        auto* dialog = qobject_cast<TUsersCreate*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before the first attempt overwrites the field, so it holds what the dialog itself
        // proposed.
        if (proposedName)
            *proposedName = dialog->userName();
        // The attempts go into the same open dialog one after another. An accepted one adds an
        // empty string to errors, so the list has one entry per attempt.
        for (const auto& [level, name, pin] : attempts) {
            auto* levels = dialog->findChild<QComboBox*>(QStringLiteral("cbUserLevel"));
            levels->setCurrentIndex(levels->findText(level));
            dialog->findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(name);
            dialog->findChild<QLineEdit*>(QStringLiteral("edtPin"))->setText(pin);
            dialog->findChild<QPushButton*>(QStringLiteral("btnCreate"))->click();
            *errors << dialog->errors().join(QLatin1Char('|'));
        }
        // An accepted attempt has already closed the dialog. Otherwise it is cancelled here, since
        // an open dialog would keep the triggering action from returning; an empty attempt list is
        // thus a plain cancel.
        if (dialog->isVisible())
            dialog->reject();
    });
}

TEST_F(UsersManagerTest, LoadsCreatesAndDeletesUsers)
{
    // Declared outside the lambda because they are compared after the window has closed.
    QStringList errors;
    QStringList texts;
    run([&] {
        ASSERT_EQ(list()->count(), 2);
        EXPECT_EQ(label(), QStringLiteral("User 2/8"));
        EXPECT_FALSE(action("acDelete")->isEnabled());
        EXPECT_FALSE(action("acReset")->isEnabled());
        EXPECT_TRUE(action("acDisable")->isEnabled());

        // "0999" is the number 999, just below the lower limit of 1000, so the dialog stays open
        // for the second attempt with 4242.
        FillEntryDialog({{"Supervisor", "anna", "0999"}, {"Supervisor", "anna", "4242"}}, &errors);
        action("acCreate")->trigger();
        ASSERT_EQ(list()->count(), 3);
        EXPECT_EQ(label(), QStringLiteral("User 3/8"));
        EXPECT_EQ(list()->item(2)->text(),
                  QStringLiteral("User: anna, Level: Supervisor, Failed attempts: 0"));

        // Rows 0 and 2 are ticked and row 1 is left out, so the deletion has to skip a user in the
        // middle of the list.
        list()->item(0)->setCheckState(Qt::Checked);
        list()->item(2)->setCheckState(Qt::Checked);
        EXPECT_TRUE(action("acDelete")->isEnabled());
        action("acDelete")->trigger();
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
    });

    EXPECT_EQ(errors, QStringList({"PIN needs to be between 1000 and 9999.", ""}));
    EXPECT_EQ(texts, QStringList{"User: operator, Level: User, Failed attempts: 2"});
    // Layout of the create request: command, slot 2, the name filled up with zeros to 26 bytes (4
    // + 22), then the PIN with its low byte first: 0x1092 is 4242.
    QByteArray create = Request({kCmdCreateUser, 2}) + QByteArray("anna");
    create += QByteArray(22, '\0') + Request({0x92, 0x10, 3, 0, 0, 0}); // PIN 4242, level 3
    // The refused PIN leaves no request. Each change is followed by a read of the same slot, and
    // the ticked users are deleted from the highest slot down, 2 before 0.
    EXPECT_EQ(requestsAfterLoading(),
              (std::vector<QByteArray>{create, Request({kCmdReadUser, 2}),
                                       Request({kCmdDeleteUser, 2}), Request({kCmdReadUser, 2}),
                                       Request({kCmdDeleteUser, 0}), Request({kCmdReadUser, 0})}));
}

TEST_F(UsersManagerTest, CancelledEntrySendsNothingAndResetRereadsTheSlot)
{
    QStringList errors;
    QString proposed;
    run([&] {
        // With no attempts the dialog is cancelled at once, and no create request may follow.
        FillEntryDialog({}, &errors);
        action("acCreate")->trigger();
        // Resetting works on the current row, not on ticked ones: selecting row 1 is enough to
        // enable it.
        list()->setCurrentRow(1);
        EXPECT_TRUE(action("acReset")->isEnabled());
        FillEntryDialog({}, &errors, &proposed);
        action("acReset")->trigger();
    });
    EXPECT_EQ(proposed, QStringLiteral("operator"));
    // The single request belongs to the reset, which reads slot 1 again although its dialog was
    // cancelled.
    EXPECT_EQ(requestsAfterLoading(), std::vector<QByteArray>{Request({kCmdReadUser, 1})});
}

TEST_F(UsersManagerTest, AllNoneAndDisable)
{
    run([&] {
        action("acAll")->trigger();
        EXPECT_EQ(list()->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list()->item(1)->checkState(), Qt::Checked);
        EXPECT_TRUE(action("acDelete")->isEnabled());
        // A current row is set first so that the check below can show that acNone clears the
        // selection as well as the ticks.
        list()->setCurrentRow(0);
        action("acNone")->trigger();
        EXPECT_EQ(list()->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list()->currentItem(), nullptr);
        EXPECT_FALSE(action("acDelete")->isEnabled());
        action("acDisable")->trigger();
    });
    // Switching off takes one delete request with 255 in the slot byte, with no read after it.
    // Ticking and unticking send nothing.
    EXPECT_EQ(requestsAfterLoading(), std::vector<QByteArray>{Request({kCmdDeleteUser, 255})});
}

TEST(UsersManagerFaults, StopsLoadingAtTheFirstFailedSlotAndSaysSoOnce)
{
    ScriptedDialogService dialogs;
    QJsonObject scenario =
        SimulatorProcess::bundledScenario(QStringLiteral("login_protected.json"));
    scenario.remove(QStringLiteral("login"));
    // The fault has to be in the scenario before the link starts, so this test builds its own link
    // instead of using the fixture.
    scenario.insert(
        QStringLiteral("faults"),
        QJsonArray{QJsonObject{{"action", "refuse"}, {"command", 58}, {"occurrence", 3}}});
    SimulatorLink link(scenario);
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    TusersManager form(link.exchange, QStringLiteral("sim-1"), 0, 1);
    QTimer::singleShot(0, &form, [&] { form.reject(); });
    form.exec();
    // The third request is refused and no fourth follows. The users in slots 0 and 1 had been read
    // by then, yet the list stays empty.
    EXPECT_EQ(link.simulator.requests().size(), 3u);
    EXPECT_EQ(form.findChild<QListWidget*>(QStringLiteral("clstUsers"))->count(), 0);
    // The window reports its own failure; the exchange underneath shows nothing.
    ASSERT_EQ(dialogs.messages().size(), 1u) << dialogs.messageTexts().join('|').toStdString();
    EXPECT_EQ(dialogs.messages().front().icon, MessageIcon::Error);
}

} // namespace
