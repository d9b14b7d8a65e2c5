#pragma once
// The texts of an export: numbers and time stamps in the settings the caller hands in (the
// regional format of the settings window in the program, fixed settings in tests) and the time
// the export is made, from a clock the caller hands in.

#include "core/text/datetime.h"
#include "core/text/format_settings.h"

#include <QString>
#include <functional>

struct TExportFormats
{
    TFormatSettings Numbers; // number texts of the track table and KML
    TFormatSettings Dates;   // time stamps of every export
    std::function<TDateTime()> Clock;
};

// The settings window's regional format for both, the environment's clock.
TExportFormats CurrentExportFormats();

// Short date, a blank and the long time; the time is left out at exact midnight.
QString ExportTimeText(TDateTime value, const TExportFormats& formats);
// General format with `digits` significant digits in the number settings.
QString ExportNumberText(double value, int digits, const TExportFormats& formats);
// Degrees in fixed format with 6 decimals.
QString ExportDegreesText(double value, const TExportFormats& formats);
// "*" is the translation context of the export texts.
QString ExportText(const char* source);
// The export dialog's own texts have a context of their own.
inline constexpr char kTextExportContext[] = "TTextExportDialog";
QString TextExportText(const char* source);
