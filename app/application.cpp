/*
 * Reports a std::exception raised during event delivery in an error box and returns false for that
 * event; other exception types pass through.
 */
#include "app/application.h"

#include "core/platform/dialog_service.h"

TMkestraApplication::TMkestraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TMkestraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& exception) {
        showMessageText(QString::fromLocal8Bit(exception.what()), MessageIcon::Error);
    }
    return false;
}
