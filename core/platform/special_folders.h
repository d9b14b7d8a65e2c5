#pragma once
// The folders the program keeps its data in, read through the installed Environment. A result
// is empty when neither the variable nor a home folder gives one; callers then have no such
// folder (never the root folder).

#include <QString>

// $XDG_DATA_HOME, else ~/.local/share (the local application data of the user).
QString LocalAppDataFolder();
// $XDG_CONFIG_HOME, else ~/.config (the roaming application data of the user).
QString RoamingAppDataFolder();
// $ProgramData, else /var/lib (application data shared by all users).
QString AllUsersAppDataFolder();
// $XDG_CACHE_HOME, else ~/.cache (what may be fetched again when lost).
QString CacheFolder();
// $TMPDIR, else /tmp.
QString TempFolder();
// The folder of the running executable.
QString ProgramFolder();
