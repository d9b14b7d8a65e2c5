// What a user may type as login or as a new user, and the level table.

#include "instrument/user_levels.h"

#include <gtest/gtest.h>

namespace {

// Numbers outside 1 to 4 get the ID of level 4 but the text "Invalid", so the ID alone does not
// tell a manufacturer from an unknown level.
TEST(UserLevels, TableByNumber)
{
    const struct
    {
        int level;
        int id;
        const char* text;
        bool creatable;
    } cases[] = {{1, 1, "User", true},        {2, 2, "Administrator", true},
                 {3, 3, "Supervisor", true},  {4, 4, "Manufacturer", false},
                 {0, 4, "Invalid", false},    {5, 4, "Invalid", false},
                 {65535, 4, "Invalid", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const TUserLevel level = UserLevelOf(c.level);
        EXPECT_EQ(level.ID, c.id);
        EXPECT_EQ(level.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(level.Creatable, c.creatable);
    }
    // The vector comparison also fixes the order, lowest level first, and shows that level 4 is
    // not offered.
    std::vector<QString> creatable;
    for (const TUserLevel& level : CreatableUserLevels())
        creatable.push_back(level.Text);
    EXPECT_EQ(creatable, (std::vector<QString>{"User", "Administrator", "Supervisor"}));
}

TEST(UserLevels, LoginCheck)
{
    // The login accepts one character more than CheckNewUser, whose limit is 25; the two limits
    // are tested separately and must not be merged.
    const QString name26(26, QLatin1Char('n'));
    const struct
    {
        const char* name;
        QString user;
        QString pin;
        QString error;
        std::uint16_t expectedPin;
    } cases[] = {
        {"usable", "anna", "1234", {}, 1234},
        {"leading zero", "anna", "0042", {}, 42},
        {"26 characters pass", name26, "1234", {}, 1234},
        {"27 characters", name26 + "x", "1234", "Invalid Username", 7},
        {"no name", "", "1234", "Invalid Username", 7},
        {"three digits", "anna", "123", "Invalid PIN", 7},
        {"five digits", "anna", "12345", "Invalid PIN", 7},
        {"sign", "anna", "-999", "Invalid PIN", 7},
        {"blank", "anna", " 123", "Invalid PIN", 7},
        {"hexadecimal", "anna", "$3E8", "Invalid PIN", 7},
        {"other digits", "anna", "١٢٣٤", "Invalid PIN", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckLogin writes the PIN only when it accepts the login. The preset 7 must survive
        // every refusal, while "0042" is stored as 42.
        std::uint16_t pin = 7;
        EXPECT_EQ(CheckLogin(c.user, c.pin, pin), c.error);
        EXPECT_EQ(pin, c.expectedPin);
    }
}

// Errors are collected rather than stopping at the first, and their order is fixed: the PIN
// message comes before the name message. "+1000" is refused although its number lies in the range.
TEST(UserLevels, NewUserCheckListsEveryError)
{
    const QString range = "PIN needs to be between 1000 and 9999.";
    const QString tooLong = "Username can not be longer then 25 characters.";
    const QString empty = "Please enter an username.";
    const struct
    {
        const char* name;
        QString user;
        QString pin;
        QStringList errors;
    } cases[] = {
        {"lowest PIN", "anna", "1000", {}},
        {"highest PIN", "anna", "9999", {}},
        {"0999 is below the range", "anna", "0999", {range}},
        {"no PIN", "anna", "", {range}},
        {"sign", "anna", "+1000", {range}},
        {"25 characters", QString(25, 'a'), "1234", {}},
        {"26 characters", QString(26, 'a'), "1234", {tooLong}},
        {"nothing at all", "", "", {range, empty}},
        {"long name and bad PIN", QString(30, 'a'), "12", {range, tooLong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckNewUser(c.user, c.pin), c.errors);
    }
}

} // namespace
