/*
 * Builds the client identity and looks up user and host names. The identity joins a cleaned name,
 * the process id and the process start time, which is worked out from procfs as boot time plus the
 * start offset in clock ticks. The procfs helpers report failure by returning false, which
 * GetProcessStartUnixTime turns into -1, whereas the name lookups throw when they find nothing.
 */
#include "ui/logic/workstation.h"

#include "core/platform/environment.h"
#include "core/text/format.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char16_t kUriReserved[] = u"!#$&'()*+,/:;=?@[]";

// The text of a procfs file, empty when it cannot be read.
QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool parseInt64(const QByteArray& text, std::int64_t& value)
{
    bool ok = false;
    // Text that is not a number sets value to 0, so callers have to test the result.
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// The boot time in Unix seconds ("btime" of /proc/stat).
bool bootUnixTime(const QString& procRoot, std::int64_t& seconds)
{
    const QList<QByteArray> lines = readProcFile(procRoot + QStringLiteral("/stat")).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("btime "))
            return parseInt64(line.mid(6), seconds);
    }
    return false;
}

// Field 22 of /proc/<pid>/stat: the start in clock ticks after boot. The command name (field 2)
// is in parentheses and may hold blanks and parentheses itself, so fields count from the last ")".
bool startTicksAfterBoot(const QString& procRoot, std::int64_t processId, std::int64_t& ticks)
{
    const QByteArray stat = readProcFile(procRoot + QStringLiteral("/%1/stat").arg(processId));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    // simplified() drops the blank after the parenthesis; otherwise split would yield an empty
    // first element and shift every field by one. From "7 (my (x) app) S 1 ..." the list starts
    // with "S", which is field 3.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // Field 22 thus has index 19, and at least 20 fields must follow the name.
    constexpr int kStartTimeField = 22 - 3; // fields after ")" start with field 3
    if (fields.size() <= kStartTimeField)
        return false;
    return parseInt64(fields[kStartTimeField], ticks) && ticks >= 0;
}

} // namespace

QString RemoveUriReservedChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // The reserved characters all lie below 256, so the first test merely spares the lookup.
        if (c.unicode() > 255 || !QStringView(kUriReserved).contains(c))
            result.append(c);
    }
    return result;
}

QString MakeInstanceId(const QString& name, std::int64_t processId, std::int64_t startUnixTime)
{
    QString base = name;
    if (base.isEmpty())
        base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    base = RemoveUriReservedChars(base);
    // Underscores separate the three parts, so none may remain in the name. "My-App_2 (x)" with
    // process 42 and start 1700000000 becomes "MyApp2x_42_1700000000".
    base.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    return Format(QStringLiteral("%s_%d_%d"), {base, processId, startUnixTime});
}

QString MakeInstanceId(const QString& name)
{
    const std::int64_t pid = QCoreApplication::applicationPid();
    return MakeInstanceId(name, pid, GetProcessStartUnixTime(pid));
}

std::int64_t GetProcessStartUnixTime(std::int64_t processId, const QString& procRoot)
{
    std::int64_t boot = 0;
    std::int64_t ticks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // sysconf returns -1 on failure; testing for a positive rate also protects the division below.
    if (ticksPerSecond <= 0 || !bootUnixTime(procRoot, boot) ||
        !startTicksAfterBoot(procRoot, processId, ticks))
        return -1;
    // The division drops part seconds: boot 1000 and 250 ticks at 100 per second give 1002.
    return boot + ticks / ticksPerSecond;
}

QString GetWindowsUserName()
{
    const QString user = environment().userName();
    if (user.isEmpty())
        throw std::system_error(ENOENT, std::system_category(), "user name");
    return user;
}

QString GetDnsHostName()
{
    // Keeps what precedes the first dot: "pc7.lab.local" gives "pc7".
    const QString host = environment().computerName().section(QLatin1Char('.'), 0, 0);
    if (host.isEmpty())
        throw std::system_error(ENOENT, std::system_category(), "host name");
    return host;
}
