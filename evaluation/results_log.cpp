#include "evaluation/results_log.h"

Q_LOGGING_CATEGORY(lcComponentResults, "mkestra.evaluation.results", QtWarningMsg)
