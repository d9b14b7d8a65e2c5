#pragma once
// The application object. It is the exception boundary of the event loop: an exception that
// escapes a handler is shown in a message box and the program carries on.

#include <QApplication>

class TMkestraApplication : public QApplication
{
public:
    TMkestraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
