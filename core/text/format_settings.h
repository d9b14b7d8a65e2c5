#pragma once
// Separators and date/time patterns used by number and date texts. The defaults are the run-time
// library's neutral ones ('.' and ','); the user's regional format (settings window) is installed
// once through SetRegionalFormatSettings and read through RegionalFormatSettings().

#include <QChar>
#include <QString>
#include <array>

struct TFormatSettings
{
    QChar DecimalSeparator = QLatin1Char('.');
    // A null QChar means "no grouping".
    QChar ThousandSeparator = QLatin1Char(',');
    // Replace "/" and ":" in date/time patterns.
    QChar DateSeparator = QLatin1Char('-');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("d/m/y");
    QString LongDateFormat = QStringLiteral("dd\" \"mmmm\" \"yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    // A two-digit year read from a text lies within this many years before the current year
    // and the rest of the century after it.
    int TwoDigitYearCenturyWindow = 50;
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    // Index 0 is January / Sunday.
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    std::array<QString, 12> LongMonthNames = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    std::array<QString, 7> ShortDayNames = {
        QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    std::array<QString, 7> LongDayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                           QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                           QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                           QStringLiteral("Saturday")};
};

// The neutral settings of the run-time library; Format and the float texts use them unless a
// caller passes other settings.
const TFormatSettings& DefaultFormatSettings();

// The user's regional format: the neutral settings until the program installs the locale's.
const TFormatSettings& RegionalFormatSettings();
void SetRegionalFormatSettings(const TFormatSettings& settings);
