// Builds a translation catalogue from plain lists (format: core/i18n/catalogue_list.h), for
// instance one list per culture; a culture may be declared in one list only.
//   make_catalogue <list.txt>... <languages_kWmRxT.i18n>
#include "core/i18n/catalogue_list.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

// Empty text on success; otherwise why `part` cannot join `whole`.
QString merge(const TCatalogue& part, TCatalogue& whole)
{
    for (const TCultureInfo& culture : part.Cultures) {
        if (whole.Translations.contains(culture.Name))
            return QStringLiteral("the culture %1 is declared twice").arg(culture.Name);
        whole.Cultures << culture;
        whole.Translations.insert(culture.Name, part.Translations.value(culture.Name));
    }
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_catalogue <list.txt>... <catalogue.i18n>\n");
        return 2;
    }
    TCatalogue catalogue;
    for (int i = 1; i + 1 < argc; ++i) {
        QFile list(QFile::decodeName(argv[i]));
        if (!list.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(list.errorString()));
            return 1;
        }
        TCatalogue part;
        QString error = ParseCatalogueList(QString::fromUtf8(list.readAll()), part);
        if (error.isEmpty())
            error = merge(part, catalogue);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(error));
            return 1;
        }
    }
    const char* target = argv[argc - 1];
    const QByteArray bytes = WriteCatalogue(catalogue);
    QSaveFile out(QFile::decodeName(target));
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", target, qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
