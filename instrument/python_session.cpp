/*
 * Recognises a ValueError by its text, bare or followed by a colon.
 */
#include "instrument/python_session.h"

bool IsPythonValueError(const EPythonError& error)
{
    const QString text = error.text();
    return text == QStringLiteral("ValueError") || text.startsWith(QStringLiteral("ValueError:"));
}
