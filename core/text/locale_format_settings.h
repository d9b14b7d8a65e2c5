#pragma once
// The format settings of a locale: its separators, its short and long date and time patterns
// written with the run-time library's tokens ("/" and ":" standing for the separators), its
// month and day names and its AM/PM texts.

#include "core/text/format_settings.h"

#include <QLocale>

TFormatSettings FormatSettingsFromLocale(const QLocale& locale);
