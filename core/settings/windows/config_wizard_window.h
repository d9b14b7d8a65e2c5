#pragma once
// The first-run wizard: a start page with the normal and the portable set-up (the button of the
// extended options stays hidden), the pages behind them, and the question when it is closed
// before a set-up finished. What finishing and cancelling do lives in
// core/settings/config_wizard.h.

#include "core/settings/config_wizard.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TAppConfig;

class TfrmConfigWizard : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmConfigWizard(TAppConfig& AConfig, QWidget* parent = nullptr);

    // Shows the start page and runs the window modally.
    static void ShowModal(TAppConfig& AConfig);

    TConfigType ConfigType() const { return FConfigType; }
    QWidget* CurrentPage() const;

    QPushButton* btnInstallNormal = nullptr;
    QPushButton* btnInstallPortable = nullptr;
    QPushButton* btnExtendedOptions = nullptr;
    QPushButton* btnFinish = nullptr;
    QLabel* txtCaption = nullptr;
    QWidget* tsStartup = nullptr;
    QWidget* tsAutoSetup = nullptr;
    QWidget* tsPortableSetup = nullptr;
    QWidget* tsExtendedOptions = nullptr;
    QWidget* tsCommonSoftwareSetup = nullptr;

public Q_SLOTS:
    // Escape, the close button and Alt+F4 all end here (a dialog's close event rejects it):
    // before a set-up finished, the window only closes after a Yes to the question.
    void reject() override;

private:
    void showPage(QWidget* page);
    QWidget* makeStartPage();
    QWidget* makeSetupPage(const QString& advice);
    QWidget* makeExtendedPage();
    QWidget* makeCommonPage();
    // Back leads to the start page, Next to the common page.
    QWidget* naviButtons();
    void btnFinishClick();
    // True when the window may close.
    bool mayClose();

    TAppConfig& FConfig;
    TConfigType FConfigType = cftAuto;
    QStackedWidget* pcWizard = nullptr;
    QButtonGroup* rgSettingsLocation = nullptr;
    QButtonGroup* rgSettingsFileType = nullptr;
    QWidget* fileTypeBox = nullptr;
    QLineEdit* edtUserName = nullptr;
};

// Makes the wizard window what TAppConfig shows when it finds no store.
void InstallConfigWizardWindow();
