/*
 * Centres a dialog on the application's active window, or on the primary screen's area when none
 * is active.
 */
#include "instrument/windows/dialog_placement.h"

#include "instrument/start_sampling_cycles.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

void PlaceOnForegroundWindow(QWidget& dialog)
{
    // The size must be final before the position is worked out from it.
    dialog.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen != nullptr ? screen->size() : QSize();
    const QWidget* foreground = QApplication::activeWindow();
    const QRect area =
        foreground != nullptr ? foreground->frameGeometry() : QRect(QPoint(0, 0), screenSize);
    dialog.move(CentredDialogPosition(area, dialog.frameGeometry().size(), screenSize));
}
