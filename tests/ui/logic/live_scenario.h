#pragma once
// An instrument with live values for the simulator: component 0 with two sensors, component 3
// whose first sensor is "Not Used", component 5 that reports no sensor, and component 32, present
// only through bit 0 of the second availability word. The current value (item 0) of each sensor
// and its average (item 1) name the sensor alike; the current value has no date.

#include "tests/support/simulator/simulator_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace live_test {

inline QJsonObject Answer(const QString& component, const QString& sensor, const QString& value,
                          const QString& date = QString(), const QString& time = QString())
{
    return {{"name", component}, {"value", sensor}, {"result", value},
            {"time", time},      {"date", date},    {"gps", ""}};
}

// A sensor's four items: current, average, minimum, maximum.
inline QJsonObject Sensor(const QString& component, const QString& sensor, int base)
{
    QJsonArray items{Answer(component, sensor, QString::number(base))};
    for (int kind = 1; kind < 4; ++kind)
        items.append(Answer(component, sensor, QString::number(base + kind), "01.02.2024",
                            QStringLiteral("12:0%1:00").arg(kind)));
    return {{"items", items}};
}

inline QJsonObject Component(int slot, int type, const QString& name, const QJsonArray& sensors)
{
    return {{"slot", slot},
            {"type", type},
            {"name", name},
            {"configuration", QJsonObject{{"size", 16}}},
            {"live", QJsonObject{{"count", int(sensors.size())}, {"results", sensors}}}};
}

inline QJsonObject LiveScenario()
{
    QJsonObject scenario = SimulatorProcess::bundledScenario(QStringLiteral("logger_type4.json"));
    scenario.remove(QStringLiteral("records"));
    QJsonObject identification = scenario.value(QStringLiteral("identification")).toObject();
    identification.insert("availability_bit_control", (1 << 0) | (1 << 3) | (1 << 5));
    identification.insert("availability_value_control", 1);
    scenario.insert("identification", identification);
    scenario.insert(
        "components",
        QJsonArray{Component(0, 2, "Radon",
                             {Sensor("Radon", "Chamber", 100), Sensor("Radon", "Outdoor", 200)}),
                   Component(3, 4, "Counter", {Sensor("Counter", "Not Used", 300)}),
                   Component(5, 3, "Status", {}),
                   Component(32, 2, "Extra", {Sensor("Extra", "Probe", 400)})});
    return scenario;
}

// The scenario with these simulator fault rules.
inline QJsonObject WithFaults(QJsonObject scenario, const QJsonArray& faults)
{
    scenario.insert(QStringLiteral("faults"), faults);
    return scenario;
}

// The n-th result request (26) gets the instrument's frame-error answer.
inline QJsonObject FailedResultRequest(int occurrence)
{
    return {{"action", "control"}, {"code", 231}, {"command", 26}, {"occurrence", occurrence}};
}

} // namespace live_test
