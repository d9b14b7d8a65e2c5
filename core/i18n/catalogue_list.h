#pragma once
// The plain list a catalogue is built from (tools/make-catalogue), UTF-8, one entry a line,
// fields separated by tabs; "\t", "\n", "\r" and "\\" stand for a tab, a line feed, a carriage
// return and a backslash:
//
//   # a comment; empty lines are skipped too
//   culture<TAB>de-DE<TAB>1031<TAB>94           (name, locale id, geographical id)
//   de-DE<TAB>*<TAB>Open<TAB>Öffnen              (culture, context, source text, translation)
//
// A translation's culture must be declared on an earlier line.

#include "core/i18n/catalogue.h"

#include <QString>

// Empty text on success; otherwise the reason with the line number, and `catalogue` is empty.
QString ParseCatalogueList(const QString& text, TCatalogue& catalogue);
