#pragma once
// The translation catalogue: a zlib stream (RFC 1950) of UTF-8 XML that lists the cultures and,
// per context and source text, the translation of each culture:
//
//   <catalogue>
//     <culture name="de-DE" lcid="1031" geoid="94"/>
//     <context name="*">
//       <text source="Open"><translation culture="de-DE">Öffnen</translation></text>
//     </context>
//   </catalogue>
//
// Reading takes any bytes: what is not such a catalogue gives a clear error and no
// translations, never a crash. Unknown elements and attributes are skipped.

#include "core/i18n/localizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>

struct TCultureInfo
{
    QString Name;               // "de-DE"
    std::uint32_t LocaleId = 0; // Windows locale id, 0 when the catalogue gives none
    std::int32_t GeoId = 0;

    std::uint32_t LanguageId() const { return LocaleId & 0xFFFFu; }
    std::uint32_t PrimaryLanguageId() const { return LanguageId() & 0x3FFu; }
    std::uint32_t SubLanguageId() const { return LanguageId() >> 10; }
    QString TwoLetterLanguageName() const;   // "de"
    QString ThreeLetterLanguageName() const; // "deu"
    QString EnglishDisplayName() const;      // "German (Germany)"
    QString NativeDisplayName() const;       // "Deutsch (Deutschland)"
    QString EnglishLanguageName() const;     // "German"
    QString NativeLanguageName() const;      // "Deutsch"
};

struct TCatalogue
{
    QList<TCultureInfo> Cultures;          // in the catalogue's order
    QMap<QString, Localizer> Translations; // culture name -> its translations
};

// The largest catalogue text accepted after decompression.
inline constexpr qsizetype kMaxCatalogueText = 64 * 1024 * 1024;

// Empty text when the bytes are a catalogue; otherwise the reason, and `catalogue` is empty.
QString ReadCatalogue(QByteArrayView bytes, TCatalogue& catalogue);
// The XML alone (the decompressed text).
QString ParseCatalogueXml(QByteArrayView xml, TCatalogue& catalogue);
QString ReadCatalogueFile(const QString& fileName, TCatalogue& catalogue);

// The bytes of a catalogue file with these cultures and translations.
QByteArray WriteCatalogue(const TCatalogue& catalogue);
