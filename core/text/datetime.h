#pragma once
// Calendar date-times as the instruments' data model keeps them: a double counting days since
// 30 December 1899, with the time of day as the fraction. Conversion is pure arithmetic so that
// no local-time rule (daylight saving gaps) can shift a measurement.

#include <cstdint>

using TDateTime = double;

struct DateTimeParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;

    bool operator==(const DateTimeParts&) const = default;
};

constexpr double kMSecsPerDay = 86400000.0;
constexpr double kSecondsPerDay = 86400.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int msec);

// False (and `result` untouched) for a date outside 1..9999 or a time outside one day.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
bool TryEncodeDateTime(const DateTimeParts& parts, TDateTime& result);

// Throw std::invalid_argument naming the impossible value.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(const DateTimeParts& parts);

// Rounded to the millisecond; a value that rounds up to midnight belongs to the next day.
// Throws std::out_of_range for a non-finite value or one outside the years 1..9999.
DateTimeParts DecodeDateTime(TDateTime value);
