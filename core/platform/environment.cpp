/*
 * Answers questions about the process, its user and the machine through a replaceable object.
 * environment() returns the installed object or else one built on Qt and POSIX calls.
 * GetEnvironmentVariable takes the same route, so an installed replacement decides those lookups
 * too.
 */
#include "core/platform/environment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace {

Environment*& installed()
{
    static Environment* environment = nullptr;
    return environment;
}

SystemEnvironment& systemEnvironment()
{
    static SystemEnvironment environment;
    return environment;
}

QString passwdField(bool home)
{
    // Looks up the effective user. The entry lies in storage that a later getpw call may
    // overwrite, which is why the field is copied into a QString right away.
    const passwd* entry = getpwuid(geteuid());
    if (!entry)
        return QString();
    return QString::fromLocal8Bit(home ? entry->pw_dir : entry->pw_name);
}

} // namespace

std::optional<QString> SystemEnvironment::variable(const QString& name) const
{
    const QByteArray key = name.toLocal8Bit();
    // Tested separately because qEnvironmentVariable alone gives an empty string for both an unset
    // and an empty variable.
    if (!qEnvironmentVariableIsSet(key.constData()))
        return std::nullopt;
    return qEnvironmentVariable(key.constData());
}

void SystemEnvironment::setVariable(const QString& name, const QString& value)
{
    qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

void SystemEnvironment::unsetVariable(const QString& name)
{
    qunsetenv(name.toLocal8Bit().constData());
}

QString SystemEnvironment::programPath() const
{
    // applicationFilePath needs the application object; before that exists, the link to the
    // running executable is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString SystemEnvironment::homeFolder() const
{
    const std::optional<QString> home = variable(QStringLiteral("HOME"));
    // A HOME that is set but empty counts as missing.
    return home && !home->isEmpty() ? *home : passwdField(true);
}

TDateTime SystemEnvironment::now() const
{
    // Local date and time of day as the clock shows them, turned into days arithmetically.
    const QDateTime current = QDateTime::currentDateTime();
    // Date and time come from the same reading, so midnight cannot fall between them.
    const QDate date = current.date();
    const QTime time = current.time();
    return EncodeDateTime({date.year(), date.month(), date.day(), time.hour(), time.minute(),
                           time.second(), time.msec()});
}

QString SystemEnvironment::computerName() const
{
    return QSysInfo::machineHostName();
}

QString SystemEnvironment::userName() const
{
    const std::optional<QString> user = variable(QStringLiteral("USER"));
    return user && !user->isEmpty() ? *user : passwdField(false);
}

Environment& environment()
{
    Environment* current = installed();
    return current ? *current : systemEnvironment();
}

Environment* installEnvironment(Environment* environment)
{
    return std::exchange(installed(), environment);
}

QString GetEnvironmentVariable(const QString& name)
{
    // Unset and empty look the same here; callers that must tell them apart use variable().
    return environment().variable(name).value_or(QString());
}
