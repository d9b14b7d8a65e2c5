// Feeds arbitrary bytes to the catalogue reader, once as a catalogue file (zlib + XML) and once
// as the XML alone. Whatever the bytes, the reader gives either a catalogue or a reason with
// nothing read, and a localizer built from what it read answers without crashing.

#include "core/i18n/catalogue.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

namespace {

void Check(const QString& error, const TCatalogue& catalogue)
{
    if (!error.isEmpty() && (!catalogue.Cultures.isEmpty() || !catalogue.Translations.isEmpty()))
        __builtin_trap();
    if (catalogue.Cultures.size() != catalogue.Translations.size())
        __builtin_trap();
    for (const TCultureInfo& culture : catalogue.Cultures) {
        const Localizer& localizer = catalogue.Translations[culture.Name];
        if (localizer.translate(QStringLiteral("*"), QStringLiteral("Open")).isNull())
            __builtin_trap();
        (void)culture.TwoLetterLanguageName();
        (void)culture.SubLanguageId();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TCatalogue catalogue;
    Check(ReadCatalogue(bytes, catalogue), catalogue);
    Check(ParseCatalogueXml(bytes, catalogue), catalogue);
    return 0;
}
