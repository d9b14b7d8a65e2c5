/*
 * Supplies one constant table of key combinations, which callers read by position. An entry
 * therefore has to keep its place, and the list in the header has to change along with the table.
 */
#include "ui/logic/shortcuts.h"

const std::array<QKeyCombination, kShortcutCount>& IO_Shortcuts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry too many fails to compile, but one too few compiles and leaves an unknown
    // key at the end.
    static const std::array<QKeyCombination, kShortcutCount> shortcuts = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_O),
        QKeyCombination(Qt::ControlModifier, Qt::Key_S),
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S),
        QKeyCombination(Qt::ControlModifier, Qt::Key_F),
        QKeyCombination(Qt::ControlModifier, Qt::Key_P),
        QKeyCombination(Qt::Key_F1),
        QKeyCombination(Qt::Key_F2),
        QKeyCombination(Qt::ControlModifier, Qt::Key_C),
        QKeyCombination(Qt::ControlModifier, Qt::Key_X),
        QKeyCombination(Qt::ControlModifier, Qt::Key_V),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Z),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Tab),
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Right),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Left),
        QKeyCombination(Qt::Key_F10),
        QKeyCombination(Qt::Key_F11),
        QKeyCombination(Qt::Key_F12),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Comma),
    };
    return shortcuts;
}
