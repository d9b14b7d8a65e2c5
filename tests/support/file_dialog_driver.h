#pragma once
// Acting on the program's modal file dialogs offscreen, once they show.

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>

// Runs `act` on the modal file dialog once it is shown.
inline void whenDialogShown(std::function<void(QFileDialog*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

// Accepts the next file dialog with `fileName`.
inline void whenDialogShownChoose(const QString& fileName)
{
    whenDialogShown([fileName](QFileDialog* dialog) {
        dialog->selectFile(fileName);
        static_cast<QDialog*>(dialog)->accept();
    });
}
