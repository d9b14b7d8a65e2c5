/*
 * Reads date and time texts by splitting them at the settings' separators, turning the fields into
 * plain numbers and handing these to TryEncodeDate or TryEncodeTime, which reject impossible
 * values. The Try functions return false on failure and leave value as it was, since it is written
 * only after everything has passed; the StrTo functions call them and throw instead. Missing and
 * two-digit years depend on today's date, so the same text can give another result in a later
 * year.
 */
#include "core/text/datetime_parse.h"

#include "core/text/number_parse.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// Accepts ASCII digits only, with no sign or blanks. Nine digits reach at most 999999999, which
// fits an int, so the sum cannot overflow.
std::optional<int> unsignedNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// 'd', 'm' and 'y' in the order ShortDateFormat names them.
std::array<char, 3> dateOrder(const QString& shortDateFormat)
{
    std::array<char, 3> order{};
    int found = 0;
    bool quoted = false;
    QChar quote;
    // A letter counts once, at its first appearance, so "yyyy-mm-dd" gives y, m, d. Quoted text is
    // skipped up to the same quote character, or its letters would be taken for fields.
    for (const QChar c : shortDateFormat) {
        if (quoted) {
            quoted = c != quote;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = true;
            quote = c;
            continue;
        }
        const char letter = char(c.toLower().unicode());
        if ((letter == 'd' || letter == 'm' || letter == 'y') && found < 3 &&
            std::find(order.begin(), order.begin() + found, letter) == order.begin() + found)
            order[std::size_t(found++)] = letter;
    }
    if (found < 3)
        return {'d', 'm', 'y'};
    return order;
}

// Places a two-digit year in the hundred years that start window years back. With current year
// 2024 and window 50 the earliest is 1974: 80 becomes 1980, while 30 gives 1930 first and then
// 2030. A window of 0 keeps the century of the current year.
int windowedYear(int year, int window)
{
    const int current = QDate::currentDate().year();
    const int earliest = current - window;
    year += earliest / 100 * 100;
    if (window > 0 && year < earliest)
        year += 100;
    return year;
}

bool parseDate(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    const QStringList fields = text.trimmed().split(settings.DateSeparator);
    if (fields.size() < 2 || fields.size() > 3)
        return false;
    const std::array<char, 3> order = dateOrder(settings.ShortDateFormat);
    int day = 0;
    int month = 0;
    int year = QDate::currentDate().year();
    // With two numbers the year is the one left out.
    qsizetype next = 0;
    for (const char part : order) {
        if (part == 'y' && fields.size() == 2)
            continue;
        // For the year the number of digits decides, not the value: "05" goes through the window,
        // "0005" is the year 5.
        const QString field = fields[next++].trimmed();
        const std::optional<int> number = unsignedNumber(field);
        if (!number)
            return false;
        if (part == 'd')
            day = *number;
        else if (part == 'm')
            month = *number;
        else
            year = field.size() <= 2 ? windowedYear(*number, settings.TwoDigitYearCenturyWindow)
                                     : *number;
    }
    return TryEncodeDate(year, month, day, value);
}

bool parseTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    QString body = text.trimmed();
    int addHours = -1; // -1: 24-hour text; 0: AM; 12: PM
    // The settings' own texts are tried before the fixed AM and PM. An empty one is skipped,
    // because endsWith would accept it for any text.
    for (const auto& [marker, hours] :
         {std::pair{settings.TimeAMString, 0}, std::pair{settings.TimePMString, 12},
          std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 12}}) {
        if (!marker.isEmpty() && body.endsWith(marker, Qt::CaseInsensitive)) {
            body = body.left(body.size() - marker.size()).trimmed();
            addHours = hours;
            break;
        }
    }
    QStringList fields = body.split(settings.TimeSeparator);
    if (fields.isEmpty() || fields.size() > 3)
        return false;
    int msec = 0;
    if (fields.size() == 3) {
        const qsizetype point = fields[2].indexOf(QLatin1Char('.'));
        if (point >= 0) {
            // A fraction of a second: ".5" is 500 ms.
            const QString fraction =
                fields[2].mid(point + 1).left(3).leftJustified(3, QLatin1Char('0'));
            // Only three digits count, so ".0459" is 45 ms, cut and not rounded. The full fraction
            // is checked too, so ".045x" and a bare point fail.
            const std::optional<int> ms = unsignedNumber(fraction);
            if (!ms || !unsignedNumber(fields[2].mid(point + 1)))
                return false;
            msec = *ms;
            fields[2] = fields[2].left(point);
        }
    }
    std::array<int, 3> hms{};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const std::optional<int> number = unsignedNumber(fields[i].trimmed());
        if (!number)
            return false;
        hms[std::size_t(i)] = *number;
    }
    int hour = hms[0];
    if (addHours >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        hour = hour % 12 + addHours;
    }
    return TryEncodeTime(hour, hms[1], hms[2], msec, value);
}

[[noreturn]] void invalid(const QString& text, const char* what)
{
    throw EConvertError("\"" + text.toStdString() + "\" is not a valid " + what);
}

} // namespace

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    return parseDate(text, value, settings);
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    return parseTime(text, value, settings);
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    TDateTime date = 0;
    // When the part before the blank is no date, the blank may belong to the time, as in "9:30
    // PM", so the whole text is tried below. Once it is a date, the rest must be a time.
    if (blank > 0 && parseDate(trimmed.left(blank), date, settings)) {
        TDateTime time = 0;
        if (!parseTime(trimmed.mid(blank + 1), time, settings))
            return false;
        // Before day 0 the time still counts forward.
        value = date >= 0 ? date + time : date - time;
        return true;
    }
    // One part: a time when it has the time separator, else a date.
    if (trimmed.contains(settings.TimeSeparator))
        return parseTime(trimmed, value, settings);
    return parseDate(trimmed, value, settings);
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToDate(text, value, settings))
        invalid(text, "date");
    return value;
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToTime(text, value, settings))
        invalid(text, "time");
    return value;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, settings))
        invalid(text, "date and time");
    return value;
}
