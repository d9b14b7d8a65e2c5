#pragma once
// What the program reads about the registration service that runs beside it: where it listens
// (registry values with defaults) and whether its configuration file asks the program not to
// offer setting the instrument clock.

#include <QString>

inline const QString kDefaultZfdIp = QStringLiteral("[::1]");
inline const QString kDefaultZfdPort = QStringLiteral("8008");

// The service's address from the first of these current-user keys that opens:
// "Software\QUELT\<f_applicationName>\8\Connectivity" (when the name is not empty), then the
// same below "mKestra" and "Quorbalitan". A missing value reads as empty; a key whose values
// cannot be read is skipped (a host read from it stays). True when a key supplied them;
// otherwise the defaults "[::1]" and "8008" and false.
bool GetZfdValues(QString& ZfdIp, QString& ZfdPort, const QString& f_applicationName);

// The service's configuration file: <ProgramData>/QUELT/Zemforder-Service/config.toml, with
// /etc in place of ProgramData when that variable is not set.
QString ServiceConfigPath();

// True when a line of the file reads set_realtime_clock = true (the key exactly, the value in
// any case, blanks around both, no second "="). A byte-order mark decides the encoding; without
// one the file is Windows-1252. False when the file does not exist.
bool IsSetRealtimeClockAutomatic(const QString& tomlPath);
