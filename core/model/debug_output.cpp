/*
 * Tests the Model category before formatting, so a silent category costs no Format call; only
 * EFormatError is caught here, and other exceptions pass on.
 */
#include "core/model/debug_output.h"

#include "core/platform/debug_output.h"

void DebugOutputFmt(const QString& format, std::initializer_list<FormatArg> args)
{
    if (!debugCategory(DebugArea::Model).isDebugEnabled())
        return;
    QString line;
    try {
        line = Format(format, args);
    } catch (const EFormatError& e) {
        line = format + QStringLiteral(" (format error: ") + QString::fromUtf8(e.what()) + u')';
    }
    DebugOutput(DebugArea::Model, line);
}
