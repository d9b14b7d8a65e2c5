/*
 * Writes a date-time by walking a pattern from left to right: a run of the same letter is one
 * token whose length picks the form, and all output gathers in one string. FormatDateTime builds a
 * DateTimeWriter for one call, and the other functions only pick a pattern for it. Tokens that
 * stand for a format of the settings call append again on that format. The meaning of m depends on
 * the token before it and on whether a time format is being written.
 */
#include "core/text/datetime_text.h"

#include <QDate>

namespace {

// A date format that names another date format may not recurse without end.
constexpr int kMaxNesting = 2;

// Serves one write: out_ is not cleared, and settings_ is a reference, so the settings must
// outlive the writer.
class DateTimeWriter
{
public:
    // Decoding happens here, so an out-of-range value throws before anything is written. QDate
    // counts Monday 1 to Sunday 7; % 7 turns Sunday into 0 and leaves Saturday 6, the index into
    // the day-name tables.
    DateTimeWriter(TDateTime value, const TFormatSettings& settings)
        : parts_(DecodeDateTime(value)), settings_(settings)
    {
        // 1 = Sunday, as the day-name tables are ordered.
        dayOfWeek_ = QDate(parts_.year, parts_.month, parts_.day).dayOfWeek() % 7;
    }

    QString write(const QString& pattern)
    {
        append(pattern.isEmpty() ? QStringLiteral("c") : pattern, 0, false);
        return out_;
    }

private:
    // Width 0 means no padding, and a longer number is not cut.
    void number(int value, int width)
    {
        out_ += QString::number(value).rightJustified(width, QLatin1Char('0'));
    }

    static bool startsWithNoCase(const QString& text, qsizetype at, const char* word)
    {
        return text.mid(at, qsizetype(qstrlen(word)))
                   .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Looks through the whole pattern beforehand, since the marker usually follows the hour it
    // changes, as in "h:nn am/pm". Quoted text does not count.
    static bool usesTwelveHours(const QString& pattern)
    {
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const qsizetype close = pattern.indexOf(c, i + 1);
                i = close < 0 ? pattern.size() : close;
            } else if (startsWithNoCase(pattern, i, "am/pm") ||
                       startsWithNoCase(pattern, i, "a/p") ||
                       startsWithNoCase(pattern, i, "ampm")) {
                return true;
            }
        }
        return false;
    }

    void append(const QString& pattern, int nesting, bool timeFormat)
    {
        // A format that names itself is written at levels 0, 1 and 2 and adds nothing at level 3.
        // Each level finds its own twelveHours and lastToken, so a marker in the outer pattern
        // does not change the hours of a nested format.
        if (nesting > kMaxNesting)
            return;
        const bool twelveHours = usesTwelveHours(pattern);
        QChar lastToken = QLatin1Char(' ');
        qsizetype i = 0;
        while (i < pattern.size()) {
            const QChar c = pattern.at(i);
            const QChar token = c.toUpper();
            qsizetype count = 1;
            while (i + count < pattern.size() && pattern.at(i + count).toUpper() == token)
                ++count;

            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // A quote left open takes the rest of the pattern as literal text.
                const qsizetype close = pattern.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? pattern.size() : close;
                out_ += pattern.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            // ampm writes the settings' texts; am/pm and a/p copy their letters from the pattern,
            // so in the afternoon "AM/PM" gives PM and "am/pm" gives pm.
            if (token == QLatin1Char('A')) {
                const bool am = parts_.hour < 12;
                if (startsWithNoCase(pattern, i, "ampm")) {
                    out_ += am ? settings_.TimeAMString : settings_.TimePMString;
                    i += 4;
                } else if (startsWithNoCase(pattern, i, "am/pm")) {
                    out_ += am ? pattern.mid(i, 2) : pattern.mid(i + 3, 2);
                    i += 5;
                } else if (startsWithNoCase(pattern, i, "a/p")) {
                    out_ += am ? pattern.mid(i, 1) : pattern.mid(i + 2, 1);
                    i += 3;
                } else {
                    out_ += c;
                    ++i;
                }
                continue;
            }

            bool isToken = true;
            switch (token.unicode()) {
            case 'Y':
                if (count > 2)
                    number(parts_.year, 4);
                else
                    number(parts_.year % 100, 2);
                break;
            case 'M':
                // In "hh:mm" the colon leaves lastToken at H, so mm is minutes; in "hh mm" the
                // blank is a token itself and mm is the month, unless timeFormat is set.
                if (lastToken == QLatin1Char('H') || timeFormat)
                    number(parts_.minute, count == 1 ? 0 : 2);
                else if (count <= 2)
                    number(parts_.month, count == 1 ? 0 : 2);
                else if (count == 3)
                    out_ += settings_.ShortMonthNames[std::size_t(parts_.month - 1)];
                else
                    out_ += settings_.LongMonthNames[std::size_t(parts_.month - 1)];
                break;
            case 'D':
                if (count <= 2)
                    number(parts_.day, count == 1 ? 0 : 2);
                else if (count == 3)
                    out_ += settings_.ShortDayNames[std::size_t(dayOfWeek_)];
                else if (count == 4)
                    out_ += settings_.LongDayNames[std::size_t(dayOfWeek_)];
                else if (count == 5)
                    append(settings_.ShortDateFormat, nesting + 1, false);
                else
                    append(settings_.LongDateFormat, nesting + 1, false);
                break;
            case 'H': {
                int hour = parts_.hour;
                if (twelveHours) {
                    // Hours 0 and 12 both show as 12, and 13 as 1.
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                number(hour, count == 1 ? 0 : 2);
                break;
            }
            case 'N':
                number(parts_.minute, count == 1 ? 0 : 2);
                break;
            case 'S':
                number(parts_.second, count == 1 ? 0 : 2);
                break;
            case 'Z':
                number(parts_.msec, count == 1 ? 0 : 3);
                break;
            case 'T':
                append(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat,
                       nesting + 1, true);
                break;
            case 'C':
                append(settings_.ShortDateFormat, nesting + 1, false);
                // Milliseconds do not count here: 00:00:00.500 gives the date alone.
                if (parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0) {
                    out_ += QLatin1Char(' ');
                    append(settings_.LongTimeFormat, nesting + 1, true);
                }
                break;
            case ' ':
                out_ += QString(count, QLatin1Char(' '));
                break;
            default:
                isToken = false;
                break;
            }
            // A token takes its whole run and is remembered for a following m. Other characters go
            // one at a time, so "//" writes two separators.
            if (isToken) {
                lastToken = token;
                i += count;
                continue;
            }
            if (c == QLatin1Char('/'))
                out_ += settings_.DateSeparator;
            else if (c == QLatin1Char(':'))
                out_ += settings_.TimeSeparator;
            else
                out_ += c;
            ++i;
        }
    }

    DateTimeParts parts_;
    const TFormatSettings& settings_;
    int dayOfWeek_ = 0;
    QString out_;
};

} // namespace

QString FormatDateTime(const QString& pattern, TDateTime value, const TFormatSettings& settings)
{
    return DateTimeWriter(value, settings).write(pattern);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

QString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(settings.LongTimeFormat, value, settings);
}

// The quotes are needed: a bare T would insert the short time format and a bare colon the
// settings' separator.
QString DateTimeToISO8601Text(TDateTime value)
{
    return FormatDateTime(QStringLiteral("yyyy\"-\"mm\"-\"dd\"T\"hh\":\"nn\":\"ss\".\"zzz"), value);
}
