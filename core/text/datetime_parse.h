#pragma once
// Date and time texts back to TDateTime, in the order and with the separators of the settings:
// dates as two or three numbers in the order of ShortDateFormat (a missing year is the current
// one, a two-digit year falls into TwoDigitYearCenturyWindow), times as h[:n[:s[.fraction]]]
// with an optional AM/PM text, date-times as a date, blanks, a time. Blanks around are ignored.
// Anything else, or a date or time that does not exist, does not convert.

#include "core/text/datetime.h"
#include "core/text/format_settings.h"

#include <QString>

bool TryStrToDate(const QString& text, TDateTime& value,
                  const TFormatSettings& settings = DefaultFormatSettings());
bool TryStrToTime(const QString& text, TDateTime& value,
                  const TFormatSettings& settings = DefaultFormatSettings());
bool TryStrToDateTime(const QString& text, TDateTime& value,
                      const TFormatSettings& settings = DefaultFormatSettings());

// Throw EConvertError ""x" is not a valid date" (time, date and time).
TDateTime StrToDate(const QString& text, const TFormatSettings& settings = DefaultFormatSettings());
TDateTime StrToTime(const QString& text, const TFormatSettings& settings = DefaultFormatSettings());
TDateTime StrToDateTime(const QString& text,
                        const TFormatSettings& settings = DefaultFormatSettings());
