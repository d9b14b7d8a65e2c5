// The users manager's slots against the simulator: reading all eight, creating and deleting with
// the exact request bytes, and a read that the instrument refuses.

#include "core/model/result_codes.h"
#include "instrument/instrument_commands.h"
#include "instrument/users_table.h"
#include "readout_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <gtest/gtest.h>

namespace {

// The tests send no login and compare the simulator's request list exactly, so the bundled
// scenario is used without its login entry.
QJsonObject UsersScenario()
{
    QJsonObject scenario =
        SimulatorProcess::bundledScenario(QStringLiteral("login_protected.json"));
    scenario.remove(QStringLiteral("login"));
    return scenario;
}

// Takes int so that values above 127, such as 0x94, can be written without a cast; each is
// narrowed to one byte.
QByteArray Request(std::initializer_list<int> bytes)
{
    QByteArray request;
    for (const int b : bytes)
        request.append(static_cast<char>(b));
    return request;
}

QByteArray ReadOf(int slot)
{
    return Request({kCmdReadUser, slot});
}

// Little-endian type-4 instrument, language 0.
class UsersTableTest : public ::testing::Test
{
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test works on a link
    // that did not open.
    void SetUp() override { ASSERT_TRUE(link.open()) << link.failure.toStdString(); }

    // The list is copied into a local first, so that both iterators belong to the same vector. The
    // argument must not exceed the number of requests sent so far.
    std::vector<QByteArray> requestsSince(std::size_t first) const
    {
        const std::vector<QByteArray> all = link.simulator.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }

    std::vector<QString> entryTexts() const
    {
        std::vector<QString> texts;
        for (const TUserEntry& entry : users.Entries())
            texts.push_back(entry.text);
        return texts;
    }

    // Declared first, so the dialog service exists before the link and the table are made and is
    // still there when they are destroyed.
    ScriptedDialogService dialogs;
    SimulatorLink link{UsersScenario()};
    TUsersTable users{0, 1};
};

TEST_F(UsersTableTest, LoadsEightSlotsAndListsTheUsedOnes)
{
    std::vector<int> progress;
    // The callback gets each slot number in ascending order, and one read is sent for each, free
    // slots included. Only used slots become entries: slots 0 and 1 here, which makes 2 the first
    // free one.
    EXPECT_EQ(users.LoadAll(link.exchange, [&](int slot) { progress.push_back(slot); }), 0);
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(link.simulator.requests(),
              (std::vector<QByteArray>{ReadOf(0), ReadOf(1), ReadOf(2), ReadOf(3), ReadOf(4),
                                       ReadOf(5), ReadOf(6), ReadOf(7)}));
    EXPECT_EQ(entryTexts(),
              (std::vector<QString>{"User: admin, Level: Administrator, Failed attempts: 0",
                                    "User: operator, Level: User, Failed attempts: 2"}));
    EXPECT_EQ(users.FirstFreeSlot(), 2);
}

TEST_F(UsersTableTest, CreateSendsTheRecordLowByteFirstAndReadsTheSlotAgain)
{
    ASSERT_EQ(users.LoadAll(link.exchange, {}), 0);
    // Marks the end of the eight reads of LoadAll, so that only what CreateInSlot sends is
    // compared.
    const std::size_t before = link.simulator.requests().size();
    // 26 characters: only 25 fit the record's name field before its NUL.
    const QString name = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(users.CreateInSlot(link.exchange, 2, name, 9876, 3), 0);

    // After command and slot comes a 32-byte record: 25 name bytes, the NUL, two PIN bytes, the
    // level and three zeros. The PIN 9876 is 0x2694, so 0x94 goes first and then 0x26. The letter
    // z does not fit and is dropped.
    QByteArray create = Request({kCmdCreateUser, 2});
    create += name.left(25).toLatin1();
    create += Request({0, 0x94, 0x26, 3, 0, 0, 0}); // NUL, PIN 9876, level 3, no failed attempts
    EXPECT_EQ(requestsSince(before), (std::vector<QByteArray>{create, ReadOf(2)}));
    // The entry shows the shortened name, as the slot was read back after the create request.
    EXPECT_EQ(
        entryTexts().back(),
        QStringLiteral("User: abcdefghijklmnopqrstuvwxy, Level: Supervisor, Failed attempts: 0"));
    EXPECT_EQ(users.FirstFreeSlot(), 3);
}

TEST_F(UsersTableTest, DeleteFreesEachSlotInTheOrderGiven)
{
    ASSERT_EQ(users.LoadAll(link.exchange, {}), 0);
    const std::size_t before = link.simulator.requests().size();
    // Slot 1 is deleted before slot 0 because the list says so; the table does not sort it. Each
    // delete is followed by a read of the same slot before the next delete goes out.
    EXPECT_EQ(users.DeleteSlots(link.exchange, {1, 0}), 0);
    EXPECT_EQ(requestsSince(before),
              (std::vector<QByteArray>{Request({kCmdDeleteUser, 1}), ReadOf(1),
                                       Request({kCmdDeleteUser, 0}), ReadOf(0)}));
    EXPECT_TRUE(entryTexts().empty());
    EXPECT_EQ(users.FirstFreeSlot(), 0);
}

TEST(UsersTableFaults, ARefusedReadIsAFailureAndKeepsTheSlot)
{
    ScriptedDialogService dialogs;
    QJsonObject scenario = UsersScenario();
    // The second round's read of slot 1 is refused.
    scenario.insert(
        QStringLiteral("faults"),
        QJsonArray{QJsonObject{{"action", "refuse"}, {"command", 58}, {"occurrence", 10}}});
    SimulatorLink link(scenario);
    ASSERT_TRUE(link.open()) << link.failure.toStdString();
    TUsersTable users(0, 1);
    ASSERT_EQ(users.LoadAll(link.exchange, {}), 0);
    const auto before = users.userData();

    std::vector<int> progress;
    EXPECT_EQ(users.LoadAll(link.exchange, [&](int slot) { progress.push_back(slot); }),
              kResultUnexpectedResponse);
    // Progress is reported for a slot even when its read then fails, so 1 is in the list. The
    // loading stops there, and slots 2 to 7 are not asked.
    EXPECT_EQ(progress, (std::vector<int>{0, 1}));
    EXPECT_EQ(users.userData(), before) << "the refusal's bytes are no user";
    EXPECT_EQ(users.Entries().size(), 2u);
}

TEST(UsersActionStates, FollowEntriesSelectionAndTicks)
{
    // The rows follow four rules: create needs a free slot, so fewer than eight entries; delete
    // needs a selection or a tick; reset needs a selection, a tick is not enough; disable needs at
    // least one entry.
    const struct
    {
        int entries;
        bool selected;
        bool ticked;
        bool create, del, reset, disable;
    } cases[] = {
        {0, false, false, true, false, false, false}, {2, false, false, true, false, false, true},
        {2, true, false, true, true, true, true},     {2, false, true, true, true, false, true},
        {7, false, false, true, false, false, true},  {8, true, false, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entries << c.selected << c.ticked);
        const TUsersActionStates states = UsersActionStates(c.entries, c.selected, c.ticked);
        EXPECT_EQ(states.create, c.create);
        EXPECT_EQ(states.del, c.del);
        EXPECT_EQ(states.reset, c.reset);
        EXPECT_EQ(states.disable, c.disable);
    }
}

} // namespace
