/*
 * Checks the order and the labels of the locale list: the user's default comes first with its own
 * LCID and prefix, followed by the given locales without the C locale.
 */
#include "ui/logic/locale_list.h"

#include <gtest/gtest.h>

TEST(LocaleList, UserDefaultFirstThenTheSystemsLocales)
{
    const std::vector<TLocaleInfo> list =
        BuildLocaleList(QLocale(QLocale::German, QLocale::Germany),
                        {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                         QLocale(QLocale::French, QLocale::France)});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].LCID, kUserDefaultLcid);
    EXPECT_EQ(list[0].SName, QStringLiteral("de-DE"));
    EXPECT_EQ(list[0].DisplayName, QStringLiteral("System Default: German (Germany)"));
    EXPECT_EQ(list[1].SName, QStringLiteral("en-US"));
    EXPECT_EQ(list[1].DisplayName, QStringLiteral("English (United States)"));
    EXPECT_EQ(list[1].LCID, 0u);
    EXPECT_EQ(list[2].SName, QStringLiteral("fr-FR"));
}

TEST(LocaleList, ProgramListStartsWithTheDefaultLocale)
{
    // The changed default stays in force for tests that run later in the same process, and
    // LocaleList() must not have been called earlier in it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria)); // before the list is built
    const std::vector<TLocaleInfo>& list = LocaleList();
    ASSERT_GT(list.size(), 10u);
    EXPECT_EQ(list.front().DisplayName, QStringLiteral("System Default: German (Austria)"));
}
