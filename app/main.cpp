// The program's entry point.

#include "app/application.h"
#include "app/application_context.h"
#include "core/dialogs/qt_dialog_service.h"
#include "core/platform/dialog_service.h"
#include "core/platform/environment.h"
#include "core/settings/exe_data_stream.h"
#include "core/settings/windows/config_wizard_window.h"

#include <QIcon>

int main(int argc, char** argv)
{
    TMkestraApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mKestra_V4"));
    // The desktop matches the window to the installed entry "mkestra.desktop" by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("mkestra"));
    // A program that rewrote its own settings payload restarted with "/deledsbak": its old file
    // goes before anything else reads the program file.
    DeleteExeBackupAfterRestart(QCoreApplication::arguments(), environment().programPath());
    Q_INIT_RESOURCE(icons);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/apps/mkestra.svg")));
    QtDialogService dialogs;
    installDialogService(&dialogs);
    InstallConfigWizardWindow();

    int result = 0;
    {
        TApplicationContext context(QCoreApplication::arguments());
        // A help switch ends the program after the start-up, also when a box of the start-up
        // (a file that failed to load) ran its own event loop, where a queued quit would be lost.
        if (!context.start())
            result = QApplication::exec();
    }
    installDialogService(nullptr);
    return result;
}
