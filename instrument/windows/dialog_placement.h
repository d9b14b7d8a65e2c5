#pragma once
// Where the instrument dialogs appear: centred on the window in the foreground, inside the screen.

class QWidget;

// Fits the dialog to its contents and moves it there.
void PlaceOnForegroundWindow(QWidget& dialog);
