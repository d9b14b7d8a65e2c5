#pragma once
// Date/time texts from patterns with the run-time library's tokens:
//   y/yy (2-digit year), yyy+ (4-digit year), m mm mmm mmmm (month; minutes right after an hour
//   token or inside a time format), d dd ddd dddd (day, day names), ddddd dddddd (short/long
//   date format), h hh n nn s ss z zzz, t tt (short/long time format), c (short date, then the
//   long time unless it is midnight), am/pm a/p ampm (12-hour clock), "/" and ":" (the
//   settings' separators), '...' and "..." (literal text). Any other character stands for itself.
// An empty pattern means "c". A value outside the years 1..9999 or not finite raises
// std::out_of_range.

#include "core/text/datetime.h"
#include "core/text/format_settings.h"

#include <QString>

QString FormatDateTime(const QString& pattern, TDateTime value,
                       const TFormatSettings& settings = DefaultFormatSettings());

// ShortDateFormat, then LongTimeFormat unless the time is midnight ("c").
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings = DefaultFormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& settings = DefaultFormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& settings = DefaultFormatSettings());

// "2024-01-05T09:03:07.045", independent of any settings.
QString DateTimeToISO8601Text(TDateTime value);
