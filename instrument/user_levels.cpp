/*
 * Maps level numbers to display rows and checks typed names and PINs before they are sent to an
 * instrument. The login check stops at the first error and yields the PIN as a number, while the
 * new-user check collects its errors and yields no number. Both accept ASCII digits only.
 */
#include "instrument/user_levels.h"

#include "core/i18n/translate.h"
#include "core/text/format.h"

#include <algorithm>

namespace {

bool AllDigits(const QString& text)
{
    // The empty test is needed because all_of is true for an empty range. Comparing with '0' to
    // '9' also refuses digits of other scripts, which QChar::isDigit would accept.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

const QString kLoginContext = QStringLiteral("TfrmTOVRLogin");
const QString kUsersCreateContext = QStringLiteral("TUsersCreate");

} // namespace

TUserLevel UserLevelOf(int level)
{
    switch (level) {
    case 1:
        return {1, QStringLiteral("User"), true};
    case 2:
        return {2, QStringLiteral("Administrator"), true};
    case 3:
        return {3, QStringLiteral("Supervisor"), true};
    case 4:
        return {4, QStringLiteral("Manufacturer"), false};
    default:
        return {4, QStringLiteral("Invalid"), false};
    }
}

std::vector<TUserLevel> CreatableUserLevels()
{
    // Listed by hand, so a change to a Creatable flag in UserLevelOf has to be repeated here.
    return {UserLevelOf(1), UserLevelOf(2), UserLevelOf(3)};
}

QString CheckLogin(const QString& userName, const QString& pinText, std::uint16_t& pin)
{
    if (userName.isEmpty() || userName.size() > kLoginNameMaxLength)
        return translate(kLoginContext, "Invalid Username");
    if (pinText.size() != kPinLength || !AllDigits(pinText))
        return translate(kLoginContext, "Invalid PIN");
    // Four digits give at most 9999, which fits 16 bits. Leading zeros pass: "0042" becomes 42.
    // After an error `pin` keeps its old value.
    pin = static_cast<std::uint16_t>(pinText.toInt());
    return {};
}

QStringList CheckNewUser(const QString& userName, const QString& pinText)
{
    QStringList errors;
    // Unusable text becomes -1 and so fails the range test below: "12345" is too long, and "0999"
    // is read as 999 but is still under 1000.
    const int pin = AllDigits(pinText) && pinText.size() <= kPinLength ? pinText.toInt() : -1;
    if (pin < kMinPin || pin > kMaxPin)
        errors << Format(translate(kUsersCreateContext, "PIN needs to be between %d and %d."),
                         {kMinPin, kMaxPin});
    if (userName.size() > kNewUserNameMaxLength)
        errors << Format(
            translate(kUsersCreateContext, "Username can not be longer then %d characters."),
            {kNewUserNameMaxLength});
    if (userName.isEmpty())
        errors << translate(kUsersCreateContext, "Please enter an username.");
    return errors;
}
