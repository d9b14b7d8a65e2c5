/*
 * Converts a catalogue of translations to and from zlib-compressed XML. Reading runs from
 * ReadCatalogueFile through ReadCatalogue, which inflates the bytes, to ParseCatalogueXml; each
 * returns an empty string on success or the reason for the failure. Each also empties the caller's
 * catalogue first, and it is filled only after the whole text has been parsed, so a failure never
 * leaves half a catalogue. WriteCatalogue goes the other way and puts the cultures first, because
 * the parser refuses a translation whose culture it has not met. The culture names are derived
 * from QLocale on each call.
 */
#include "core/i18n/catalogue.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <zlib.h>

namespace {

// Shared by parser and writer, so both keep to the same format. "culture" names an element and
// also the attribute of a translation.
const QString kCatalogue = QStringLiteral("catalogue");
const QString kCulture = QStringLiteral("culture");
const QString kContext = QStringLiteral("context");
const QString kText = QStringLiteral("text");
const QString kTranslation = QStringLiteral("translation");

// The decompressed text, or the reason it cannot be had.
QString inflateCatalogue(QByteArrayView bytes, QByteArray& text)
{
    // Zeroed because inflateInit reads the input and allocator fields; null allocators select
    // zlib's own.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QStringLiteral("zlib cannot start");
    // zlib declares next_in without const, but inflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    // avail_in holds 32 bits. The size is capped to keep the conversion in range, and larger input
    // is refused just below.
    stream.avail_in = static_cast<uInt>(std::min<qsizetype>(bytes.size(), 0x7FFFFFFF));
    if (bytes.size() > 0x7FFFFFFF) {
        inflateEnd(&stream);
        return QStringLiteral("The catalogue file is too large");
    }
    QString error;
    char chunk[16384];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        // No progress was possible and no input is left. This happens for empty input, or when the
        // previous pass used up the input and filled the chunk exactly, with the stream's end
        // still missing.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            error = QStringLiteral("The catalogue's zlib stream is truncated");
            break;
        }
        // Also refuses a stream that asks for a preset dictionary. zlib may leave msg null, hence
        // the substitute text.
        if (status != Z_OK && status != Z_STREAM_END) {
            error = QStringLiteral("The catalogue is not a zlib stream (%1)")
                        .arg(QString::fromLatin1(stream.msg ? stream.msg : "truncated"));
            break;
        }
        // Only the filled part counts: with 384 bytes left in avail_out, 16000 are appended.
        text.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        // Checked after each chunk, so a small file that expands enormously is stopped at most one
        // chunk past the limit.
        if (text.size() > kMaxCatalogueText) {
            error =
                QStringLiteral("The catalogue text is larger than %1 bytes").arg(kMaxCatalogueText);
            break;
        }
        // The file must hold exactly one stream; anything after its end is an error.
        if (status == Z_STREAM_END) {
            if (stream.avail_in != 0)
                error = QStringLiteral("Bytes follow the catalogue's zlib stream");
            break;
        }
        // Room left in the chunk means zlib has nothing more to deliver. With a full chunk output
        // may still be pending, so the loop goes on even without input.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            error = QStringLiteral("The catalogue's zlib stream is truncated");
            break;
        }
    }
    // The loop is left only by break, so zlib's state is freed on every outcome. After an error
    // text may hold a partial result, which the caller discards.
    inflateEnd(&stream);
    return error;
}

// A name QLocale cannot interpret gives the C locale, not an error.
QLocale localeOf(const QString& name)
{
    return QLocale(name);
}

} // namespace

QString TCultureInfo::TwoLetterLanguageName() const
{
    // Empty for a language that has no two-letter code.
    return QLocale::languageToCode(localeOf(Name).language(), QLocale::ISO639Part1);
}

QString TCultureInfo::ThreeLetterLanguageName() const
{
    // The terminological code: "deu" for German, not the bibliographic "ger".
    return QLocale::languageToCode(localeOf(Name).language(), QLocale::ISO639Part2T);
}

QString TCultureInfo::EnglishDisplayName() const
{
    // "de-DE" gives "German (Germany)".
    const QLocale locale = localeOf(Name);
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                         QLocale::territoryToString(locale.territory()));
}

QString TCultureInfo::NativeDisplayName() const
{
    const QLocale locale = localeOf(Name);
    return QStringLiteral("%1 (%2)").arg(locale.nativeLanguageName(), locale.nativeTerritoryName());
}

QString TCultureInfo::EnglishLanguageName() const
{
    return QLocale::languageToString(localeOf(Name).language());
}

QString TCultureInfo::NativeLanguageName() const
{
    return localeOf(Name).nativeLanguageName();
}

QString ParseCatalogueXml(QByteArrayView xml, TCatalogue& catalogue)
{
    catalogue = TCatalogue();
    TCatalogue read;
    // Wraps the caller's bytes without copying them; they must stay valid while the reader lives,
    // which ends with this call.
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), xml.size()));
    QString context;
    QString source;
    bool inText = false;
    bool root = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Outside a text element source is stale, so a translation found there is ignored. The
            // end tag of a translation never arrives here, as readElementText consumes it.
            if (reader.name() == kText)
                inText = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!root) {
            if (reader.name() != kCatalogue)
                return QStringLiteral("The catalogue's root element is not <catalogue>");
            root = true;
        } else if (reader.name() == kCulture) {
            TCultureInfo culture;
            culture.Name = attributes.value(QStringLiteral("name")).toString();
            // A missing or unreadable number becomes 0 and is not an error; only the name is
            // required.
            culture.LocaleId = attributes.value(QStringLiteral("lcid")).toUInt();
            culture.GeoId = attributes.value(QStringLiteral("geoid")).toInt();
            if (culture.Name.isEmpty())
                return QStringLiteral("A culture without a name in line %1")
                    .arg(reader.lineNumber());
            // The first entry for a name wins; a repeated culture is skipped. The empty Localizer
            // inserted here is what makes its translations acceptable later.
            if (!read.Translations.contains(culture.Name)) {
                read.Cultures << culture;
                read.Translations.insert(culture.Name, Localizer());
            }
        } else if (reader.name() == kContext) {
            context = attributes.value(QStringLiteral("name")).toString();
        } else if (reader.name() == kText) {
            source = attributes.value(QStringLiteral("source")).toString();
            inText = true;
        } else if (reader.name() == kTranslation && inText) {
            const QString culture = attributes.value(kCulture).toString();
            // Moves the reader to the end tag. A child element inside the translation raises an
            // error, which the common check after the loop reports.
            const QString translation = reader.readElementText();
            if (reader.hasError())
                break;
            // The culture must have been declared earlier in the file.
            const auto target = read.Translations.find(culture);
            if (target == read.Translations.end())
                return QStringLiteral("A translation for the unknown culture \"%1\" in line %2")
                    .arg(culture)
                    .arg(reader.lineNumber());
            target->add(context, source, translation);
        }
    }
    // An error also ends the loop through atEnd(). An empty document, which never reaches the root
    // check, is reported here too.
    if (reader.hasError())
        return QStringLiteral("The catalogue is no valid XML: %1 (line %2)")
            .arg(reader.errorString())
            .arg(reader.lineNumber());
    // The only place where the caller's catalogue is filled; every earlier return leaves it empty.
    catalogue = std::move(read);
    return QString();
}

QString ReadCatalogue(QByteArrayView bytes, TCatalogue& catalogue)
{
    catalogue = TCatalogue();
    QByteArray text;
    const QString error = inflateCatalogue(bytes, text);
    return error.isEmpty() ? ParseCatalogueXml(text, catalogue) : error;
}

QString ReadCatalogueFile(const QString& fileName, TCatalogue& catalogue)
{
    catalogue = TCatalogue();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open the catalogue %1: %2").arg(fileName, file.errorString());
    const QString error = ReadCatalogue(file.readAll(), catalogue);
    return error.isEmpty() ? error : fileName + QStringLiteral(": ") + error;
}

namespace {

// A reader turns a carriage return in element text into a line feed; written as a character
// reference it stays what it was.
void writeKeepingCarriageReturns(QXmlStreamWriter& writer, const QString& text)
{
    // "a\rb" splits into two parts and is written as "a&#13;b". A text without a carriage return
    // is a single part and is written as it is.
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        writer.writeCharacters(parts[i]);
    }
}

} // namespace

QByteArray WriteCatalogue(const TCatalogue& catalogue)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // The added line breaks and indents do no harm, since the parser reads text only inside
    // translation elements.
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(kCatalogue);
    for (const TCultureInfo& culture : catalogue.Cultures) {
        writer.writeEmptyElement(kCulture);
        writer.writeAttribute(QStringLiteral("name"), culture.Name);
        writer.writeAttribute(QStringLiteral("lcid"), QString::number(culture.LocaleId));
        writer.writeAttribute(QStringLiteral("geoid"), QString::number(culture.GeoId));
    }
    // Sorted, so that the same catalogue always gives the same bytes.
    for (auto culture = catalogue.Translations.cbegin(); culture != catalogue.Translations.cend();
         ++culture) {
        // Each culture writes its own context and text elements, so a source with two translations
        // appears twice. The parser accepts this because it files each translation by the culture
        // attribute.
        const auto& contexts = culture->entries();
        QStringList contextNames = contexts.keys();
        contextNames.sort();
        for (const QString& context : contextNames) {
            const QHash<QString, QString>& texts = contexts[context];
            QStringList sources = texts.keys();
            sources.sort();
            writer.writeStartElement(kContext);
            writer.writeAttribute(QStringLiteral("name"), context);
            for (const QString& source : sources) {
                writer.writeStartElement(kText);
                writer.writeAttribute(QStringLiteral("source"), source);
                writer.writeStartElement(kTranslation);
                writer.writeAttribute(kCulture, culture.key());
                writeKeepingCarriageReturns(writer, texts[source]);
                writer.writeEndElement();
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
    }
    writer.writeEndElement();
    writer.writeEndDocument();

    // compressBound gives the worst case, so the buffer is large enough even for incompressible
    // text. size goes in as the capacity and comes back as the length used, to which the array is
    // cut below.
    uLongf size = compressBound(static_cast<uLong>(xml.size()));
    QByteArray compressed(static_cast<qsizetype>(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(xml.constData()), static_cast<uLong>(xml.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    compressed.resize(static_cast<qsizetype>(size));
    return compressed;
}
