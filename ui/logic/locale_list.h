#pragma once
// The locales the regional-format box offers: the user's default locale first, then every
// locale the system knows. Locales without a name or display name are left out.

#include "core/text/format_settings.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <vector>

struct TLocaleInfo
{
    std::uint32_t LCID = 0;
    QString SName;       // e.g. "en-US"
    QString DisplayName; // text shown
};

constexpr std::uint32_t kUserDefaultLcid = 1024;

// "German (Germany)": the language and territory in the program's (English) words.
QString LocaleDisplayName(const QLocale& locale);
// "de-DE".
QString LocaleSName(const QLocale& locale);

std::vector<TLocaleInfo> BuildLocaleList(const QLocale& userDefault, const QList<QLocale>& system);
// The program's list, built on first use from QLocale() and every locale Qt knows.
const std::vector<TLocaleInfo>& LocaleList();

// The format settings of the user's default locale (the list's first entry), which the start-up
// installs for the whole run; the neutral settings when the list is empty.
TFormatSettings UserRegionalFormat();
