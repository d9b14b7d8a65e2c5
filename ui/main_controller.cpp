#include "ui/main_controller.h"

#include <QAction>
#include <QMainWindow>

TMainController::TMainController(TMainWindowHost& host) : QObject(&host.window()), host_(host) {}

void TMainController::onAction(const char* name, std::function<void()> handler)
{
    connect(action(name), &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

QAction* TMainController::action(const char* name) const
{
    return host_.action(QString::fromLatin1(name));
}
