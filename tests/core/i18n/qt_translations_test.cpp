#include "core/i18n/qt_translations.h"
#include "tests/core/text/qstring_printer.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Qt's own caption of a standard button, as its dialogs show it.
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

TEST(QtTranslations, QtTextsAndDateNamesFollowTheCulture)
{
    const QLocale before = QLocale();
    struct Case
    {
        const char* culture;
        const char* cancel;
        const char* january;
        QLocale::Language language;
        bool found;
    };
    const Case cases[] = {
        {"de-DE", "Abbrechen", "Januar", QLocale::German, true},
        {"en-US", "Cancel", "January", QLocale::English, true},
        // Qt has no translation for Maori: its texts stay English, quietly.
        {"mi-NZ", "Cancel", "Kohitātea", QLocale::Maori, false},
    };
    {
        TQtTranslations translations;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.culture);
            EXPECT_EQ(translations.apply(QString::fromLatin1(c.culture)).isEmpty(), c.found);
            EXPECT_EQ(qtCancel(), QString::fromUtf8(c.cancel));
            EXPECT_EQ(QLocale().language(), c.language);
            EXPECT_EQ(QLocale().monthName(1), QString::fromUtf8(c.january));
        }
        // The regional formats keep starting from the user's own default.
        EXPECT_EQ(UserDefaultLocale(), before);
    }
    // Gone: Qt's texts and the default locale are the user's again.
    EXPECT_EQ(qtCancel(), "Cancel");
    EXPECT_EQ(QLocale(), before);
}
