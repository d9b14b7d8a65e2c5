/*
 * Adds the choice of an input source and keyboard movement between fields to the component editor
 * window. A click on the source field runs the picker, gives its answer to the editor and reloads
 * the form from it. The event filter catches both the click and Enter before the watched control
 * sees them.
 */
#include "modules/windows/regulator_window.h"

#include "modules/windows/result_selection_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TVREG_ConfigurationWindow::TVREG_ConfigurationWindow(QWidget* parent)
    : TComponentEditorWindow(std::make_unique<TVregEditor>(), "TVREG_ConfigurationWindow", "Cancel",
                             "OK", parent)
{
    SelectResultSource = [this](const TTOVR_Configuration& configuration, std::uint8_t mask) {
        if (!picker_)
            picker_ = new TResultSelectionForm(this);
        return picker_->SelectResultSource(configuration, mask);
    };
    Form().Control(QStringLiteral("RegInputSourceEdit"))->installEventFilter(this);
    if (auto* note = Form().ControlAs<QLabel>(QStringLiteral("NoteLabel")))
        note->setStyleSheet(QStringLiteral("color: red;"));
}

void TVREG_ConfigurationWindow::RegInputSourceEditClick()
{
    // The picker's answer is passed on even when it is empty after a cancel, so PickSource has to
    // deal with both cases.
    Regulator().PickSource(SelectResultSource(Regulator().Configuration(), kRegulatorSourceMask));
    reload();
}

void TVREG_ConfigurationWindow::changed(const QString& control)
{
    // The tolerance is rewritten at every keystroke; the caret stays after its first digit.
    if (control == QLatin1String("ToleranceEdit"))
        Form().ControlAs<QLineEdit>(control)->setCursorPosition(1);
}

bool TVREG_ConfigurationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        watched->objectName() == QLatin1String("RegInputSourceEdit")) {
        RegInputSourceEditClick();
        return true;
    }
    // Enter moves to the next field and Shift+Enter to the previous one instead of closing the
    // window with OK.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The argument true means forward. Plain Enter gives true and moves on, while
            // Shift+Enter gives false and moves back. Both the main and the keypad key count.
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return TComponentEditorWindow::eventFilter(watched, event);
}
