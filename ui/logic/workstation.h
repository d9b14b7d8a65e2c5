#pragma once
// Small stateless routines of the main window: the client identity that names this program to the
// registration service, the user and host names, a process's start time, and the constant texts
// of the action categories and the yes/no words.

#include <QString>
#include <array>
#include <cstdint>

// The identity always has this form; the builder keeps its name part free of "_".
inline constexpr char kInstanceIdPattern[] = "^(?<name>[^_]+)_(?<pid>[0-9]+)_(?<time>[0-9]+)$";

// The 18 reserved characters of URIs (gen-delims and sub-delims) removed; characters above 255
// are always kept.
QString RemoveUriReservedChars(const QString& text);

// Format("%s_%d_%d", base, processId, startUnixTime): base is `name`, or the program file name
// without folder and extension when `name` is empty, without reserved characters, "-", "_" and
// blanks.
QString MakeInstanceId(const QString& name, std::int64_t processId, std::int64_t startUnixTime);
// The same for the running process.
QString MakeInstanceId(const QString& name);

// Whole seconds since 1 January 1970 UTC at which the process started, read from procfs under
// `procRoot`; -1 when the process or its times cannot be read.
std::int64_t GetProcessStartUnixTime(std::int64_t processId,
                                     const QString& procRoot = QStringLiteral("/proc"));

// The user name of the installed environment ($USER, else the account the program runs as);
// throws std::system_error when there is none.
QString GetWindowsUserName();
// The environment's computer name without its domain; throws std::system_error when there is
// none.
QString GetDnsHostName();

// The instrument action categories of the main window.
inline const std::array<QString, 3> kActionCategories = {QStringLiteral("DeviceControl"),
                                                         QStringLiteral("DataControl"),
                                                         QStringLiteral("SettingsControl")};

// "no" and "yes", indexed by a boolean.
inline QString YesNoText(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}
