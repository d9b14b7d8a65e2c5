/*
 * Builds a catalogue from the tab-separated list, one line at a time. A line is split into fields,
 * each field is unescaped, and the result is either a culture declaration or a translation for a
 * culture declared before it. Everything gathers in a local catalogue that replaces the caller's
 * only after the last line, so a failure halfway leaves the caller's empty.
 */
#include "core/i18n/catalogue_list.h"

#include <QStringList>

namespace {

QString unescape(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash that ends the field has nothing to escape and is kept.
        if (field[i] != u'\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar next = field[++i];
        // An unknown escape yields its second character, which is also how a double backslash
        // becomes one.
        text += next == u't'   ? QChar(u'\t')
                : next == u'n' ? QChar(u'\n')
                : next == u'r' ? QChar(u'\r')
                               : next;
    }
    return text;
}

} // namespace

QString ParseCatalogueList(const QString& text, TCatalogue& catalogue)
{
    catalogue = TCatalogue();
    TCatalogue read;
    const QStringList lines = text.split(u'\n');
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        QString line = lines[number - 1];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // Splitting comes before unescaping, so an escaped tab inside a text does not start a new
        // field.
        QStringList fields = line.split(u'\t');
        for (QString& field : fields)
            field = unescape(field);
        const auto fail = [number](const QString& reason) {
            return QStringLiteral("Line %1: %2").arg(number).arg(reason);
        };
        if (fields.size() == 4 && fields[0] == QStringLiteral("culture")) {
            bool idOk = false;
            bool geoOk = false;
            TCultureInfo culture;
            culture.Name = fields[1];
            culture.LocaleId = fields[2].toUInt(&idOk);
            culture.GeoId = fields[3].toInt(&geoOk);
            if (culture.Name.isEmpty() || !idOk || !geoOk)
                return fail(
                    QStringLiteral("a culture needs a name, a locale id and a geographical id"));
            if (read.Translations.contains(culture.Name))
                return fail(QStringLiteral("the culture %1 is declared twice").arg(culture.Name));
            read.Cultures << culture;
            // The empty entry marks the culture as declared, both for the duplicate check and for
            // its translation lines.
            read.Translations.insert(culture.Name, Localizer());
        } else if (fields.size() == 4) {
            const auto target = read.Translations.find(fields[0]);
            if (target == read.Translations.end())
                return fail(QStringLiteral("the culture %1 is not declared").arg(fields[0]));
            // A repeated context and source text replaces the earlier translation.
            target->add(fields[1], fields[2], fields[3]);
        } else {
            return fail(
                QStringLiteral("4 fields separated by tabs expected, %1 found").arg(fields.size()));
        }
    }
    catalogue = std::move(read);
    return QString();
}
