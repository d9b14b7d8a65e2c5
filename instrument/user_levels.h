#pragma once
// User levels of the instruments and the checks of what a user types as name and PIN, for the
// login window and for the user entry dialog.
//
// A PIN is four decimal digits; signs, blanks or hexadecimal forms are refused, since the
// instrument compares the 16-bit number and "-999" or "$3E8" would send a PIN the user never saw.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TUserLevel
{
    std::int32_t ID = 0;
    QString Text;
    bool Creatable = false;
};

// Levels 1 to 4 by number; any other number gives the "Invalid" row.
TUserLevel UserLevelOf(int level);
// The levels a new user can have, in order (User, Administrator, Supervisor).
std::vector<TUserLevel> CreatableUserLevels();

constexpr int kLoginNameMaxLength = 26;
constexpr int kPinLength = 4;
constexpr int kNewUserNameMaxLength = 25;
constexpr int kMinPin = 1000;
constexpr int kMaxPin = 9999;

// The login window's check: the translated error ("Invalid Username", "Invalid PIN"), empty when
// name and PIN are usable; then `pin` holds the PIN's number.
QString CheckLogin(const QString& userName, const QString& pinText, std::uint16_t& pin);

// The user entry dialog's checks: every error in order (PIN range, name too long, no name),
// translated and filled; empty when the entry is usable.
QStringList CheckNewUser(const QString& userName, const QString& pinText);
