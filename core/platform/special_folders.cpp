/*
 * Works out folder paths from environment variables, with a fixed fallback for each variable that
 * is unset or empty. Per-user folders fall back to a path below home, shared ones to an absolute
 * path. Trailing delimiters are dropped.
 */
#include "core/platform/special_folders.h"

#include "core/platform/environment.h"
#include "core/text/file_paths.h"

namespace {

QString fromVariableOrHome(const char* variable, const char* belowHome)
{
    const QString value = GetEnvironmentVariable(QString::fromLatin1(variable));
    if (!value.isEmpty())
        return ExcludeTrailingPathDelimiter(value);
    const QString home = environment().homeFolder();
    // Joining to an empty home could yield a path outside any user's folder, so the result stays
    // empty.
    if (home.isEmpty())
        return QString();
    return PathJoin(ExcludeTrailingPathDelimiter(home), QString::fromLatin1(belowHome));
}

// Needs no home folder, so the fallback is used as it stands.
QString fromVariableOr(const char* variable, const char* fallback)
{
    const QString value = GetEnvironmentVariable(QString::fromLatin1(variable));
    return ExcludeTrailingPathDelimiter(value.isEmpty() ? QString::fromLatin1(fallback) : value);
}

} // namespace

QString LocalAppDataFolder()
{
    return fromVariableOrHome("XDG_DATA_HOME", ".local/share");
}

QString RoamingAppDataFolder()
{
    return fromVariableOrHome("XDG_CONFIG_HOME", ".config");
}

QString AllUsersAppDataFolder()
{
    return fromVariableOr("ProgramData", "/var/lib");
}

QString CacheFolder()
{
    return fromVariableOrHome("XDG_CACHE_HOME", ".cache");
}

QString TempFolder()
{
    return fromVariableOr("TMPDIR", "/tmp");
}

QString ProgramFolder()
{
    return ExtractFileDir(environment().programPath());
}
