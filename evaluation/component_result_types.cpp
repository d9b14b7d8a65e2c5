/*
 * Raises a warning box the first time a source text arrives and ignores repeats, comparing the
 * untranslated texts.
 */
#include "evaluation/component_result_types.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"

void TCalculationNotices::showOnce(const QString& sourceText)
{
    if (shown_.contains(sourceText))
        return;
    shown_.append(sourceText);
    showMessageText(translate(QStringLiteral("*"), sourceText), MessageIcon::Warning);
}
