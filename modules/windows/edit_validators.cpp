/*
 * Checks the text of a line edit against the text last accepted for that same edit, and writes a
 * corrected text back when the check asks for it. Two further helpers read and set a control's
 * right edge.
 */
#include "modules/windows/edit_validators.h"

#include <QLineEdit>

void TEditRecent::Seed(std::initializer_list<const QLineEdit*> edits)
{
    for (const QLineEdit* edit : edits)
        texts_.insert(edit, edit->text());
}

QString TEditRecent::LastValid(const QLineEdit& edit) const
{
    return texts_.value(&edit, edit.text());
}

void TEditRecent::SetLastValid(const QLineEdit& edit, const QString& text)
{
    texts_.insert(&edit, text);
}

namespace {

double validateEdit(TNumberKind kind, QLineEdit& edit, TEditRecent& recent)
{
    const TEditValidation outcome =
        ValidateNumberText(kind, edit.text(), edit.cursorPosition(), recent.LastValid(edit));
    recent.SetLastValid(edit, outcome.LastValid);
    // setText moves the caret to the end, so the caret is set after it. It does not emit
    // textEdited, so a handler on that signal is not entered again.
    if (outcome.Restored) {
        edit.setText(outcome.Text);
        edit.setCursorPosition(outcome.Caret);
    }
    return outcome.Value;
}

} // namespace

double ValidateRealEdit(QLineEdit& edit, TEditRecent& recent)
{
    return validateEdit(TNumberKind::Real, edit, recent);
}

std::int32_t ValidateIntegerEdit(QLineEdit& edit, TEditRecent& recent)
{
    // A whole number within 32 bits: the check refused anything else.
    return static_cast<std::int32_t>(validateEdit(TNumberKind::Integer, edit, recent));
}

int GetControlRight(const QWidget& control)
{
    return control.x() + control.width();
}

void SetControlRight(QWidget& control, int x, bool anchoredLeft)
{
    // For a control at x 10 with width 50 and a target of 100, the anchored one becomes 90 wide
    // and the other moves to x 50.
    if (anchoredLeft)
        control.resize(x - control.x(), control.height());
    else
        control.move(x - control.width(), control.y());
}
