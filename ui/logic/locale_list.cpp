/*
 * Turns Qt locales into the entries of a choice list and derives the regional format from the
 * first of them. BuildLocaleList filters by empty strings: both name functions return one for a
 * locale that cannot be shown, and such a locale is skipped. LocaleList keeps the built result,
 * and UserRegionalFormat reads its front entry.
 */
#include "ui/logic/locale_list.h"

#include "core/i18n/qt_translations.h"
#include "core/text/format.h"
#include "core/text/locale_format_settings.h"

QString LocaleDisplayName(const QLocale& locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    const QString language = QLocale::languageToString(locale.language());
    if (locale.territory() == QLocale::AnyTerritory)
        return language;
    return QStringLiteral("%1 (%2)").arg(language, QLocale::territoryToString(locale.territory()));
}

QString LocaleSName(const QLocale& locale)
{
    // QLocale would name this locale "C", which is no language tag, so it gets an empty name
    // instead.
    if (locale.language() == QLocale::C)
        return {};
    return locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

std::vector<TLocaleInfo> BuildLocaleList(const QLocale& userDefault, const QList<QLocale>& system)
{
    std::vector<TLocaleInfo> list;
    const QString defaultName = LocaleSName(userDefault);
    const QString defaultDisplay = LocaleDisplayName(userDefault);
    if (!defaultName.isEmpty() && !defaultDisplay.isEmpty())
        list.push_back(TLocaleInfo{kUserDefaultLcid, defaultName,
                                   Format(QStringLiteral("System Default: %s"), {defaultDisplay})});
    // The default locale is not filtered out here, so it can appear again under its plain name.
    for (const QLocale& locale : system) {
        const QString name = LocaleSName(locale);
        const QString display = LocaleDisplayName(locale);
        if (name.isEmpty() || display.isEmpty())
            continue;
        list.push_back(TLocaleInfo{name.toUInt(), name, display});
    }
    return list;
}

const std::vector<TLocaleInfo>& LocaleList()
{
    // Built once on the first call; a later change of the default locale does not reach the list.
    static const std::vector<TLocaleInfo> list = BuildLocaleList(
        UserDefaultLocale(),
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory));
    return list;
}

TFormatSettings UserRegionalFormat()
{
    const std::vector<TLocaleInfo>& locales = LocaleList();
    // front() on an empty vector is undefined, so this test must come first.
    if (locales.empty())
        return DefaultFormatSettings();
    return FormatSettingsFromLocale(QLocale(locales.front().SName));
}
