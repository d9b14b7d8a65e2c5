#pragma once
// The registration-service stand-in (tools/app-adapter) as tests use it: where it lives, the
// devices of a scenario, and its journal of calls.

#include "tests/support/simulator/simulator_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <vector>

inline const QString kDeviceFilter =
    QStringLiteral("[{\"family\": 5, \"type\": list(range(1, 16))},{\"family\": 6, \"type\": "
                   "list(range(1, 32))}]");

inline QJsonObject Device(const QString& id, int state = 1, int port = 50000)
{
    return {{"id", id},       {"name", id.section(QLatin1Char('.'), 0, 0)},
            {"state", state}, {"family", 5},
            {"type", 4},      {"serial_number", 17},
            {"host", "pc7"},  {"socket", QJsonObject{{"ip", "127.0.0.1"}, {"port", port}}}};
}

// One line of the stand-in's journal: a call with its arguments and what it raised.
struct AdapterCall
{
    QString call;
    QStringList args;
    QString raised;
};

inline QString AppAdapterFolder()
{
    return QDir(SimulatorProcess::simulatorDirectory()).filePath(QStringLiteral("../app-adapter"));
}

// Every line of the journal file, in order.
inline std::vector<QJsonObject> ReadAdapterJournal(const QString& path)
{
    std::vector<QJsonObject> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

// The calls that name a device (reservations, states, releases), in order.
inline std::vector<AdapterCall> AdapterDeviceCalls(const QString& journalPath)
{
    std::vector<AdapterCall> calls;
    for (const QJsonObject& line : ReadAdapterJournal(journalPath)) {
        const QString call = line.value(QStringLiteral("call")).toString();
        if (call.isEmpty() || call == QStringLiteral("get_device_list"))
            continue;
        AdapterCall entry{call, {}, line.value(QStringLiteral("raised")).toString()};
        for (const QJsonValue arg : line.value(QStringLiteral("args")).toArray())
            entry.args << arg.toString();
        calls.push_back(entry);
    }
    return calls;
}

// "call last-argument" for each device call, in order.
inline QStringList AdapterCallNames(const QString& journalPath)
{
    QStringList names;
    for (const AdapterCall& call : AdapterDeviceCalls(journalPath))
        names << call.call + QLatin1Char(' ') + call.args.value(call.args.size() - 1);
    return names;
}
