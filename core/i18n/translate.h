#pragma once
// The one translation function. Source texts are English (German in the settings library);
// until a catalogue is loaded every text translates to itself.

#include <QString>

QString translate(const QString& context, const QString& text);
// The same for a source text as the code writes it (UTF-8).
QString translate(const QString& context, const char* text);
