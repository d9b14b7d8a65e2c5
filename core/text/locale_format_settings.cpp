/*
 * Builds a TFormatSettings from what QLocale reports. The separators are found first, by scanning
 * the short date and time patterns, because the pattern conversion then needs them to know which
 * characters to replace by "/" and ":". The conversion walks each Qt pattern run by run,
 * translating letters and copying quoted text. Month and day names are copied into zero-based
 * tables at the end.
 */
#include "core/text/locale_format_settings.h"

namespace {

// The first character of a pattern that is neither a letter nor quoted: the separator.
QChar firstSeparator(const QString& pattern, QChar fallback)
{
    // Each quote flips the state, so letters and punctuation inside quotes are passed over.
    // "dd.MM.yyyy" gives "."; "d 'de' MMMM" has only blanks outside the quotes and gives the
    // fallback.
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// Qt's pattern letters to the run-time library's; `separator` becomes `placeholder`.
QString convertPattern(const QString& pattern, QChar separator, QChar placeholder)
{
    // With "." as separator, "dd.MM.yyyy" becomes "dd/mm/yyyy"; with ":", "h:mm AP" becomes "h:nn
    // ampm".
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text is copied with its quotes, so its letters are not taken for tokens. If
            // the closing quote is missing, the rest of the pattern counts as quoted.
            const qsizetype close = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            out += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        // The length of a run carries meaning ("M" against "MMMM"), so equal characters are
        // handled together.
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern.at(i + count) == c)
            ++count;
        switch (c.unicode()) {
        // Qt tells months from minutes by case. Here "m" is the month, so minutes must become "n".
        case 'M':
            out += QString(count, QLatin1Char('m'));
            break;
        case 'm':
            out += QString(count, QLatin1Char('n'));
            break;
        case 'H':
        case 'h':
            out += QString(std::min<qsizetype>(count, 2), QLatin1Char('h'));
            break;
        case 'A':
        case 'a':
            // "AP", "ap", "A" or "a": the locale's AM/PM texts.
            if (i + count < pattern.size() && pattern.at(i + count).toUpper() == QLatin1Char('P'))
                ++count;
            out += QLatin1String("ampm");
            break;
        case 't':
            break; // time zone: not part of these texts
        default:
            if (c == separator)
                out += QString(count, placeholder);
            else
                out += QString(count, c);
            // Day, year and second letters arrive here and keep their letter and count.
            break;
        }
        i += count;
    }
    // A dropped time zone leaves its blank behind: "HH:mm:ss t" would otherwise end as "hh:nn:ss
    // ".
    return out.trimmed();
}

} // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& locale)
{
    TFormatSettings s;
    // QLocale returns strings, while the settings hold one character, so the first is taken. The
    // decimal separator always gets a value; the thousand separator stays a null character if the
    // locale has none.
    s.DecimalSeparator =
        locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    s.ThousandSeparator =
        locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);

    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    s.DateSeparator = firstSeparator(shortDate, QLatin1Char('/'));
    s.TimeSeparator = firstSeparator(shortTime, QLatin1Char(':'));
    s.ShortDateFormat = convertPattern(shortDate, s.DateSeparator, QLatin1Char('/'));
    // Uses the separator of the short date; other punctuation in the long pattern is kept as
    // literal characters.
    s.LongDateFormat = convertPattern(longDate, s.DateSeparator, QLatin1Char('/'));
    s.ShortTimeFormat = convertPattern(shortTime, s.TimeSeparator, QLatin1Char(':'));
    // The long time format of a locale may name the time zone; the seconds are what matter.
    s.LongTimeFormat = convertPattern(longTime, s.TimeSeparator, QLatin1Char(':'));
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    // Qt numbers months from 1, the tables from 0.
    for (int m = 1; m <= 12; ++m) {
        s.ShortMonthNames[std::size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat);
        s.LongMonthNames[std::size_t(m - 1)] = locale.monthName(m, QLocale::LongFormat);
    }
    // Sunday is Qt's day 7 and lands at 7 % 7 = 0; Monday to Saturday keep 1 to 6.
    for (int d = 1; d <= 7; ++d) {
        // Qt counts from Monday, the tables from Sunday.
        s.ShortDayNames[std::size_t(d % 7)] = locale.dayName(d, QLocale::ShortFormat);
        s.LongDayNames[std::size_t(d % 7)] = locale.dayName(d, QLocale::LongFormat);
    }
    return s;
}
