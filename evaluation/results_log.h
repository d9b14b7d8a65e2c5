#pragma once
// Log of the result calculation: the evaluation area's category. Its error entries (a regulator
// characteristic that cannot be evaluated) are always written; its debug lines run per stored
// value and are formatted only while QT_LOGGING_RULES switches them on.

#include <QLoggingCategory>

const QLoggingCategory& lcComponentResults();
