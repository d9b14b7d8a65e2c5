#pragma once
// The module settings dialog: synchronised start, display switch-off, clock switch, COM2 port
// and WiFi access, and the sources and ranges of the two current-loop outputs. Created once and
// reused; each Load fills the controls from the settings and OK copies them back by the rules of
// TModuleSettingsModel. Nothing is sent to an instrument.

#include "modules/module_settings.h"
#include "modules/windows/edit_validators.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TResultSelectionForm;

class TModuleSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TModuleSettingsDialog(QWidget* parent = nullptr);
    ~TModuleSettingsDialog() override;

    // Picks a current-loop source (availability mask 4); no value when the user cancels. By
    // default the dialog's own result picker.
    std::function<std::optional<TResultSource>(const TTOVR_Configuration&, std::uint8_t)>
        SelectResultSource;

    // Fills the controls. The configuration supplies the sources and must outlive the dialog's
    // use of it.
    void Load(const TTOVR_Configuration& TOVR, const TModuleSettings& Settings,
              const TWiFiAccess& WiFiAccess);
    // Load, show modally and, after OK, copy the settings back; false when cancelled.
    bool Edit(const TTOVR_Configuration& TOVR, TModuleSettings& Settings, TWiFiAccess& WiFiAccess);

    // The settings as OK took them over (as loaded until then).
    const TModuleSettings& Settings() const;
    const TWiFiAccess& WiFiAccess() const;

private:
    void IntegerChange(QLineEdit* edit);
    void ClockSwitchModeComboBoxSelect();
    void LoopSourceSelectButtonClick(int loop);
    void enableWiFiEdits();
    void okClick();
    TModuleSettingsFields fields() const;
    std::optional<TResultSource> pickWithForm(const TTOVR_Configuration& configuration,
                                              std::uint8_t mask);

    std::unique_ptr<TModuleSettingsModel> model_;
    TEditRecent EditRecent;
    TResultSelectionForm* picker_ = nullptr;

    QCheckBox* AutoStartCheckBox;
    QTimeEdit* SynchronStartTimePicker;
    QLineEdit* DisplayOffEdit;
    QComboBox* ClockSwitchModeComboBox;
    QLabel* ClockSwitchLabel1;
    QLabel* ClockSwitchLabel2;
    QLabel* ClockSwitchLabel3;
    QTimeEdit* ClockSwitchOnTimePicker;
    QTimeEdit* ClockSwitchOffTimePicker;
    QLineEdit* ClockSwitchDelayEdit;
    QLineEdit* ClockSwitchOnTimeEdit;
    QLineEdit* ClockSwitchOffTimeEdit;
    QComboBox* PortModeComboBox;
    QLineEdit* BusAddressEdit;
    QLineEdit* WiFiSSIDEdit;
    QLineEdit* WiFiPasswordEdit;
    QLineEdit* ServerNameEdit;
    QLineEdit* PortNumberEdit;
    QCheckBox* ChangeWiFiSettingsCheckBox;
    QLineEdit* Loop1SourceEdit;
    QLineEdit* Loop2SourceEdit;
    QPushButton* Loop1SourceSelectButton;
    QPushButton* Loop2SourceSelectButton;
    QLineEdit* Loop1MinEdit;
    QLineEdit* Loop2MinEdit;
    QLineEdit* Loop1MaxEdit;
    QLineEdit* Loop2MaxEdit;
    QComboBox* Loop1RangeComboBox;
    QComboBox* Loop2RangeComboBox;
    QPushButton* CancelButton;
    QPushButton* OkButton;
};
