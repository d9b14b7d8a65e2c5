/*
 * Ties the result calculation's logging to the evaluation debug category.
 */
#include "evaluation/results_log.h"

#include "core/platform/debug_output.h"

const QLoggingCategory& lcComponentResults()
{
    return debugCategory(DebugArea::Evaluation);
}
