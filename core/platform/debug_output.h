#pragma once
// The debugger output of the program: one logging category per area, named "mkestra.<area>",
// silent at debug level unless QT_LOGGING_RULES switches it on (e.g. "mkestra.*.debug=true").

#include <QLoggingCategory>
#include <QString>

enum class DebugArea { Model, Evaluation, Instrument, Settings, Ui, Platform };

const QLoggingCategory& debugCategory(DebugArea area);

// One line at debug level; costs nothing beyond the check while the category is off.
void DebugOutput(DebugArea area, const QString& text);
void DebugOutput(const QLoggingCategory& category, const QString& text);
