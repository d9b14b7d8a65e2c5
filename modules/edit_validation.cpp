#include "modules/edit_validation.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A sign only at the start and right after the exponent letter: "5-3" is no number.
const QRegularExpression& realPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?<sign>[+-]?)(?<major>[0-9]*)[.,]?(?<minor>[0-9]*)(?:[eE](?<expsign>[+-]?)"
        "(?<expmajor>[0-9]*))?$"));
    return pattern;
}

const QRegularExpression& integerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(?<sign>[+-]?)(?<major>[0-9]*)$"));
    return pattern;
}

bool integerValue(const QRegularExpressionMatch& match, double& value)
{
    const bool negative = match.captured(u"sign") == QLatin1String("-");
    const QString major = match.captured(u"major");
    qsizetype firstSignificant = 0;
    while (firstSignificant < major.size() && major[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    const QString digits = major.mid(firstSignificant);
    // Eleven digits exceed 32 bits whatever they are; fewer fit a 64-bit number for the check.
    if (digits.size() > 10)
        return false;
    const qint64 magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<std::int32_t>::min() ||
        signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    value = negative && magnitude == 0 ? -0.0 : double(signedValue);
    return true;
}

// The number of the digit groups, read as one decimal text so that no digit is dropped however
// many there are; a value beyond the range of a double is refused.
bool realValue(const QRegularExpressionMatch& match, double& value)
{
    const bool negative = match.captured(u"sign") == QLatin1String("-");
    const QString major = match.captured(u"major");
    const QString minor = match.captured(u"minor");
    if (major.isEmpty() && minor.isEmpty()) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    QString text = (major.isEmpty() ? QStringLiteral("0") : major) + QLatin1Char('.') +
                   (minor.isEmpty() ? QStringLiteral("0") : minor);
    const QString exponent = match.captured(u"expmajor");
    if (!exponent.isEmpty())
        text += QLatin1Char('e') + match.captured(u"expsign") + exponent;
    bool ok = false;
    const double magnitude = text.toDouble(&ok);
    if (!ok || !std::isfinite(magnitude))
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool NumberOfText(TNumberKind kind, const QString& text, double& value)
{
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    const QRegularExpressionMatch match =
        (kind == TNumberKind::Integer ? integerPattern() : realPattern()).match(text);
    if (!match.hasMatch())
        return false;
    return kind == TNumberKind::Integer ? integerValue(match, value) : realValue(match, value);
}

TEditValidation ValidateNumberText(TNumberKind kind, const QString& text, int caret,
                                   const QString& lastValid)
{
    TEditValidation outcome;
    if (NumberOfText(kind, text, outcome.Value)) {
        outcome.Text = text;
        outcome.Caret = caret;
        outcome.LastValid = text;
        return outcome;
    }
    outcome.Restored = true;
    outcome.Text = lastValid;
    outcome.LastValid = lastValid;
    outcome.Caret = std::clamp(caret - 1, 0, int(lastValid.size()));
    // The last valid text passed this check when it was typed.
    NumberOfText(kind, lastValid, outcome.Value);
    return outcome;
}
