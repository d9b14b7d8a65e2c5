#pragma once
// Log category of the result calculation. Its error entries (a regulator characteristic that
// cannot be evaluated) are on by default; its debug lines only with QT_LOGGING_RULES.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcComponentResults)
