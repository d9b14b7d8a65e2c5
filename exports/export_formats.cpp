/*
 * Turns export values and phrases into text by handing them to the shared formatting and
 * translation routines, with number and date settings taken from the caller's TExportFormats.
 */
#include "exports/export_formats.h"

#include "core/i18n/translate.h"
#include "core/platform/environment.h"
#include "core/text/datetime_text.h"
#include "core/text/float_text.h"

TExportFormats CurrentExportFormats()
{
    // The settings are fixed at this call, while the clock asks the environment anew each time it
    // is invoked.
    return TExportFormats{RegionalFormatSettings(), RegionalFormatSettings(),
                          [] { return environment().now(); }};
}

QString ExportTimeText(TDateTime value, const TExportFormats& formats)
{
    return DateTimeToStr(value, formats.Dates);
}

QString ExportNumberText(double value, int digits, const TExportFormats& formats)
{
    return FloatToStrF(value, ffGeneral, digits, 0, formats.Numbers);
}

QString ExportDegreesText(double value, const TExportFormats& formats)
{
    return FloatToStrF(value, ffFixed, 15, 6, formats.Numbers);
}

QString ExportText(const char* source)
{
    return translate(QStringLiteral("*"), QString::fromUtf8(source));
}

QString TextExportText(const char* source)
{
    return translate(QString::fromLatin1(kTextExportContext), QString::fromUtf8(source));
}
