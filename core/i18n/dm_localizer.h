#pragma once
// The program's localizer: holds the translation catalogue, its culture list and the current
// culture, and installs the current culture's translations for translate() and Qt's own texts.
// Without a catalogue, or with one that cannot be read, every text translates to itself. Each
// change tells the open windows (their language-change event).

#include "core/i18n/catalogue.h"
#include "core/i18n/qt_translations.h"

#include <QList>
#include <QString>

class TDMLocalizer
{
public:
    static inline const QString kInitialCulture = QStringLiteral("en-US");

    TDMLocalizer();
    ~TDMLocalizer(); // uninstalls the translations

    TDMLocalizer(const TDMLocalizer&) = delete;
    TDMLocalizer& operator=(const TDMLocalizer&) = delete;

    // Reads the catalogue and applies the current culture from it. Empty text on success;
    // otherwise the reason, and texts stay untranslated.
    QString SetCatalogueFile(const QString& fileName);
    const QString& CatalogueFile() const { return catalogueFile_; }
    const QList<TCultureInfo>& Cultures() const { return catalogue_.Cultures; }
    // The culture of that name, nullptr when the catalogue does not list it.
    const TCultureInfo* FindCulture(const QString& name) const;

    const QString& CurrentCulture() const { return currentCulture_; }
    // False (and the culture unchanged) when the catalogue does not list it.
    // The culture already current changes nothing.
    bool SetCurrentCulture(const QString& name);

private:
    void install();

    QString catalogueFile_;
    TCatalogue catalogue_;
    QString currentCulture_ = kInitialCulture;
    TQtTranslations qtTranslations_;
};
