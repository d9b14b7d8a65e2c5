#pragma once
// Qt's own texts (standard buttons, file and print dialogs, date pickers) in the program's
// culture: Qt's translation file for the culture's language, found in Qt's translations folder,
// and the default locale's language. A missing file leaves Qt's texts in English.

#include <QLocale>
#include <QString>
#include <QTranslator>

class TQtTranslations
{
public:
    TQtTranslations() = default;
    // Removes the translator it installed; the first one to change the default locale puts the
    // user's default back.
    ~TQtTranslations();

    TQtTranslations(const TQtTranslations&) = delete;
    TQtTranslations& operator=(const TQtTranslations&) = delete;

    // Switches Qt's texts and the default locale to the culture ("de-DE"). Empty text when Qt's
    // translation is in place (or English needs none); otherwise the reason.
    QString apply(const QString& culture);

private:
    void remove();

    QTranslator translator_;
    bool installed_ = false;
};

// The default locale as the user's system gave it, before a culture changed its language: the
// regional formats start from it.
QLocale UserDefaultLocale();

// Tells every window that the texts changed: each one re-translates on its language-change event.
void AnnounceLanguageChange();
