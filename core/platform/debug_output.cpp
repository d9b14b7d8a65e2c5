/*
 * Sends debug lines to one Qt logging category per program area; the overload taking an area picks
 * the category and leaves the writing to the other overload.
 */
#include "core/platform/debug_output.h"

namespace {

// The QtInfoMsg threshold is what keeps debug lines off by default.
Q_LOGGING_CATEGORY(lcModelArea, "mkestra.model", QtInfoMsg)
Q_LOGGING_CATEGORY(lcEvaluationArea, "mkestra.evaluation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcInstrumentArea, "mkestra.instrument", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettingsArea, "mkestra.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUiArea, "mkestra.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatformArea, "mkestra.platform", QtInfoMsg)

} // namespace

const QLoggingCategory& debugCategory(DebugArea area)
{
    switch (area) {
    case DebugArea::Model:
        return lcModelArea();
    case DebugArea::Evaluation:
        return lcEvaluationArea();
    case DebugArea::Instrument:
        return lcInstrumentArea();
    case DebugArea::Settings:
        return lcSettingsArea();
    case DebugArea::Ui:
        return lcUiArea();
    case DebugArea::Platform:
        break;
    }
    // Serves Platform and also a value outside the enum, so every path returns a category.
    return lcPlatformArea();
}

void DebugOutput(DebugArea area, const QString& text)
{
    DebugOutput(debugCategory(area), text);
}

void DebugOutput(const QLoggingCategory& category, const QString& text)
{
    // Without noquote, Qt would put the text in quotes and escape it.
    qCDebug(category).noquote() << text;
}
