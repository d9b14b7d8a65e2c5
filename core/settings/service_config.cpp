/*
 * Gathers what is known of a companion service from three places: its address from the registry,
 * its file path from the environment and one clock flag from that file. The functions keep no
 * state and read afresh on each call. IsSetRealtimeClockAutomatic takes its path as an argument,
 * which ServiceConfigPath can supply. Where a source is absent, they answer with defaults or
 * false.
 */
#include "core/settings/service_config.h"

#include "core/platform/environment.h"
#include "core/platform/registry.h"
#include "core/text/cp1252.h"
#include "core/text/file_paths.h"

#include <QFile>
#include <QStringConverter>
#include <QStringList>

bool GetZfdValues(QString& ZfdIp, QString& ZfdPort, const QString& f_applicationName)
{
    QStringList keys;
    if (!f_applicationName.isEmpty())
        keys << QStringLiteral("Software\\QUELT\\%1\\8\\Connectivity").arg(f_applicationName);
    keys << QStringLiteral("Software\\QUELT\\mKestra\\8\\Connectivity")
         << QStringLiteral("Software\\QUELT\\Quorbalitan\\8\\Connectivity");
    for (const QString& key : keys) {
        Registry registry(RegistryRoot::CurrentUser, true);
        if (!registry.OpenKeyReadOnly(key))
            continue;
        try {
            ZfdIp = registry.ReadString(QStringLiteral("ZfdIp"));
            ZfdPort = registry.ReadString(QStringLiteral("ZfdPort"));
            return true;
        } catch (const ERegistryException&) {
            continue; // a value of another type: the next key
        }
    }
    ZfdIp = kDefaultZfdIp;
    ZfdPort = kDefaultZfdPort;
    return false;
}

QString ServiceConfigPath()
{
    const std::optional<QString> programData =
        environment().variable(QStringLiteral("ProgramData"));
    // A variable that is set but empty is treated like an absent one.
    const QString root =
        programData && !programData->isEmpty() ? *programData : QStringLiteral("/etc");
    return PathJoin(ExcludeTrailingPathDelimiter(root),
                    QStringLiteral("QUELT/Zemforder-Service/config.toml"));
}

bool IsSetRealtimeClockAutomatic(const QString& tomlPath)
{
    QFile file(tomlPath);
    if (tomlPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
    QString text;
    if (bom) {
        QStringDecoder decoder(*bom);
        text = decoder(bytes);
        // trimmed() does not remove this mark. Left in place, it would become part of the first
        // line's key, and a setting there would be missed.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = Cp1252ToString(bytes);
    }
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList parts = line.split(u'=');
        if (parts.size() != 2 || parts[0].trimmed() != QStringLiteral("set_realtime_clock"))
            continue;
        // The first line with the key settles the answer, whatever its value; lines after it are
        // not looked at.
        return parts[1].trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    return false;
}
