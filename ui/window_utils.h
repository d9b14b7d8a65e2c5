#pragma once
// Window-wide switches of the main window: full screen and the font of every window.

#include <QString>

class QWidget;

// Borderless and maximised, or back to the border and size it had; true for full screen.
bool ToggleFullScreen(QWidget& form);

// Every top-level window gets this font name and size and a plain style.
void SetAllFormsFont(const QString& fontName, int size);
