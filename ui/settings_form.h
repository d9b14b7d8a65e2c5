#pragma once
// The application settings window: the workspace folder, the folder the file dialogs start in
// and the language of the user INI, with change and error icons per value. It also carries the
// invisible regional-format box listing the locales; the start-up installs the format of the first,
// the user's default locale (UserRegionalFormat).

#include "ui/logic/settings_rules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TConfigManager;
class TDMLocalizer;
class TRegionalFormatComboBox;

class TmKestraSettingsForm : public QDialog
{
    Q_OBJECT

public:
    TmKestraSettingsForm(TConfigManager& ini, TDMLocalizer& localizer, QWidget* parent = nullptr);

    // Fills the window from the user INI and shows it modally; the dialog's result.
    int editConfiguration();
    // What editConfiguration does before showing the window.
    void prepare();

    void btnOKClick();
    void btnCancelClick();

    QComboBox* cbbDefaultDirectory = nullptr;
    QLineEdit* edtWorkDirectory = nullptr;
    QPushButton* btnSelectWorkDirectory = nullptr;
    QPushButton* btnGotoWorkDirectory = nullptr;
    QLabel* imgDefaultDirectoryChanged = nullptr;
    QLabel* imgDefaultDirectoryError = nullptr;
    QLabel* imgWorkDirectoryChanged = nullptr;
    QLabel* imgWorkDirectoryError = nullptr;
    QComboBox* cbbLanguages = nullptr;
    TRegionalFormatComboBox* cbbRegSelected = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QStatusBar* statConfig = nullptr;

private:
    void fillLanguages();
    void selectIniCulture();
    void workDirectoryChanged();
    void defaultDirectoryPicked();
    void languagePicked();
    void selectFolder();
    void gotoFolder();
    void updateButtons();
    void showIcon(QLabel* icon, const TIconState& state);

    TConfigManager& ini_;
    TDMLocalizer& localizer_;
    TSettingsFormRules rules_;
    bool _filled = false;
};
