#pragma once
// Formatted lines for the debug output around decoded instrument data, in the model's logging
// category ("mkestra.model", silent unless QT_LOGGING_RULES switches it on).

#include "core/text/format.h"

#include <QString>
#include <initializer_list>

// Formats like Format. A pattern that does not fit its arguments writes the pattern itself with
// a note instead of raising: a debug line must never stop the work it describes.
void DebugOutputFmt(const QString& format, std::initializer_list<FormatArg> args);
