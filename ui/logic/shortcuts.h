#pragma once
// The key combinations of the main window's actions, in their fixed order.

#include <QKeyCombination>
#include <array>

constexpr int kShortcutCount = 20;

// Ctrl+O, Ctrl+S, Ctrl+Shift+S, Ctrl+F, Ctrl+P, F1, F2, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+Y,
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Right, Ctrl+Left, F10, F11, F12, Ctrl+Comma.
const std::array<QKeyCombination, kShortcutCount>& IO_Shortcuts();
