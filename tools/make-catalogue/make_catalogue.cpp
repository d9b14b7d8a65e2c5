// Builds a translation catalogue from a plain list (format: core/i18n/catalogue_list.h).
//   make_catalogue <list.txt> <languages_kWmRxT.i18n>
#include "core/i18n/catalogue_list.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_catalogue <list.txt> <catalogue.i18n>\n");
        return 2;
    }
    QFile list(QFile::decodeName(argv[1]));
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(list.errorString()));
        return 1;
    }
    TCatalogue catalogue;
    const QString error = ParseCatalogueList(QString::fromUtf8(list.readAll()), catalogue);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    const QByteArray bytes = WriteCatalogue(catalogue);
    QSaveFile out(QFile::decodeName(argv[2]));
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
