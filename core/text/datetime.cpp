/*
 * Checks calendar fields and turns them into a day count plus a fraction, and back. The encoders
 * validate first, then count days with QDate's Julian day numbers and the time in whole
 * milliseconds; the throwing forms wrap the Try forms. Before day 0 the fraction is subtracted
 * from the day, so encoding and decoding must keep the same rule: 29 December 1899 06:00 is -1.25
 * both ways.
 */
#include "core/text/datetime.h"

#include <QDate>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Julian day number of 30 December 1899, day 0 of TDateTime.
constexpr qint64 kJulianDayOfZero = 2415019;
// Integer twin of kMSecsPerDay, so that / and % split a millisecond total exactly.
constexpr qint64 kMSecsPerDayInt = 86400000;

// 1 January 0001 and 31 December 9999 as TDateTime days.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0));
}

// A month outside 1..12 has 0 days, which also keeps the table index in range.
int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           msec >= 0 && msec < 1000;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (!IsValidDate(year, month, day))
        return false;
    result = static_cast<double>(QDate(year, month, day).toJulianDay() - kJulianDayOfZero);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result)
{
    if (!IsValidTime(hour, minute, second, msec))
        return false;
    // Whole milliseconds are summed first, so only the one division rounds: 18:00 is 64800000 ms
    // and gives 0.75.
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    result = static_cast<double>(ms) / kMSecsPerDay;
    return true;
}

bool TryEncodeDateTime(const DateTimeParts& parts, TDateTime& result)
{
    // Both halves go to locals, so a valid date with a bad time leaves result untouched.
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(parts.year, parts.month, parts.day, date) ||
        !TryEncodeTime(parts.hour, parts.minute, parts.second, parts.msec, time))
        return false;
    // Before day 0 the fraction still counts forward in time, as the data model defines it.
    result = date >= 0 ? date + time : date - time;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw std::invalid_argument("Invalid date: " + std::to_string(year) + "-" +
                                    std::to_string(month) + "-" + std::to_string(day));
    return result;
}

TDateTime EncodeDateTime(const DateTimeParts& parts)
{
    TDateTime result = 0;
    if (!TryEncodeDateTime(parts, result))
        throw std::invalid_argument(
            "Invalid date/time: " + std::to_string(parts.year) + "-" + std::to_string(parts.month) +
            "-" + std::to_string(parts.day) + " " + std::to_string(parts.hour) + ":" +
            std::to_string(parts.minute) + ":" + std::to_string(parts.second) + "." +
            std::to_string(parts.msec));
    return result;
}

DateTimeParts DecodeDateTime(TDateTime value)
{
    // Before day 0 the fraction counts forward, so the first day covers (kFirstDay - 1, kFirstDay].
    if (!std::isfinite(value) || value <= kFirstDay - 1.0 || value >= kLastDay + 1.0)
        throw std::out_of_range("Date/time value out of range: " + std::to_string(value));

    qint64 days = 0;
    qint64 ms = 0;
    if (value >= 0) {
        // Rounding the whole value before splitting it lets a carry reach the day: 1.9999999999
        // rounds to 172800000 ms, which is day 2 at 00:00.
        const qint64 total = std::llround(value * kMSecsPerDay);
        days = total / kMSecsPerDayInt;
        ms = total % kMSecsPerDayInt;
    } else {
        // trunc goes towards zero, so -1.25 is day -1 with 0.25 of a day, 06:00; floor would give
        // day -2. Between -1 and 0 the day is 0, so -0.25 and 0.25 decode to the same moment.
        days = static_cast<qint64>(std::trunc(value));
        ms = std::llround(std::fabs(value - std::trunc(value)) * kMSecsPerDay);
        // The fraction counts forward in time here too: a full day is the start of the next.
        if (ms >= kMSecsPerDayInt) {
            // -1.9999999999 has a fraction that rounds to 86400000 ms, so it becomes day 0 at
            // 00:00.
            days += 1;
            ms = 0;
        }
    }
    // Rounding to the millisecond may still carry past the last day or before the first.
    if (days < qint64(kFirstDay) || days > qint64(kLastDay))
        throw std::out_of_range("Date/time value out of range: " + std::to_string(value));
    const QDate date = QDate::fromJulianDay(days + kJulianDayOfZero);
    DateTimeParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.hour = static_cast<int>(ms / 3600000);
    parts.minute = static_cast<int>(ms / 60000 % 60);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.msec = static_cast<int>(ms % 1000);
    return parts;
}
