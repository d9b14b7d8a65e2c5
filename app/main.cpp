// The program's entry point.

#include "app/application.h"
#include "app/application_context.h"
#include "core/dialogs/qt_dialog_service.h"
#include "core/platform/dialog_service.h"
#include "core/settings/config_wizard.h"
#include "core/settings/windows/config_wizard_window.h"

int main(int argc, char** argv)
{
    TMkestraApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mKestra_V4"));
    Q_INIT_RESOURCE(icons);
    QtDialogService dialogs;
    installDialogService(&dialogs);
    installConfigWizard(&TfrmConfigWizard::ShowModal);

    int result = 0;
    {
        TApplicationContext context(QCoreApplication::arguments());
        context.start();
        result = QApplication::exec();
    }
    installDialogService(nullptr);
    return result;
}
