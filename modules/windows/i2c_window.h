#pragma once
// The I2C sensor dialog: a file editor of "*.i2c" records with the sensor's name and bus
// settings, the initialisation sequence, the grid of the two channels and the grid of the two
// bus steps. Open and Save read and write files; OK and Cancel only close it. Float cells are
// typed through the number validator.

#include "modules/i2c_dialog_rules.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TI2C_ConfigurationWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TI2C_ConfigurationWindow(QWidget* parent = nullptr);

    void FillI2cConfigurationDialog(const TI2cSensorConfiguration& configuration);
    // Reads and checks the controls; an empty text means valid.
    QString ReadI2cConfigurationDialog(TI2cSensorConfiguration& configuration) const;

    void OpenButtonClick();
    void SaveButtonClick();

    QTableWidget* ChannelGrid() const { return channels_; }
    QTableWidget* StepGrid() const { return steps_; }

private:
    TI2cDialogFields fields() const;
    std::optional<QString> chooseFile(bool save);

    QLineEdit* SensorNameEdit;
    QLineEdit* AddressEdit;
    QComboBox* AddressModeComboBox;
    QComboBox* ClockModeComboBox;
    QComboBox* NumberOfInitBytesComboBox;
    QLineEdit* InitSequenceEdit;
    QTableWidget* channels_;
    QTableWidget* steps_;
    QPushButton* OpenButton;
    QPushButton* SaveButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
