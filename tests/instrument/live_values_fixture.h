#pragma once
// Result answers and values built in code for the live-value tests.

#include "instrument/value_list.h"

#include <QString>

namespace live_values_test {

inline void PutText(TMsgData& raw, int position, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    for (int i = 0; i < bytes.size(); ++i)
        raw[std::size_t(position + i)] = std::uint8_t(bytes[i]);
}

// An answer as the instruments send it: count, component, sensor, value, then two time-stamp
// texts in the given order.
inline TMsgData Answer(int count, const QString& component, const QString& sensor,
                       const QString& value, const QString& first = QString(),
                       const QString& second = QString())
{
    TMsgData raw{};
    raw[0] = std::uint8_t(count);
    PutText(raw, 1, component);
    PutText(raw, 18, sensor);
    PutText(raw, 35, value);
    PutText(raw, 52, first);
    PutText(raw, 69, second);
    return raw;
}

// The four values of one sensor as the scan delivers them: the current value from its own answer,
// the other kinds from the average answer.
inline void AddSensor(std::vector<TValue>& values, std::uint32_t component, std::uint8_t sensor,
                      const TMsgData& current, const TMsgData& average)
{
    values.emplace_back(component, sensor, 0, current, 0);
    for (std::uint8_t kind = 1; kind < kValueKindCount; ++kind)
        values.emplace_back(component, sensor, kind, average, 0);
}

} // namespace live_values_test
