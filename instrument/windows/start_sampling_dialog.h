#pragma once
// The start-sampling dialog: lists the instrument's valid measurement cycles and starts the one
// the user picks. Created once and reused.

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class TCommandExchange;

class TStartSamplingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TStartSamplingDialog(QWidget* parent = nullptr);

    // Reads the cycle list, lets the user choose and starts the chosen cycle; on success
    // NameOfStartedCycle holds its name and Error is 0. Error 15 when the user cancels (nothing is
    // sent), 21 when the instrument has no valid cycle (the dialog is not shown), otherwise the
    // result of reading the list or starting the cycle.
    void StartSampling(TCommandExchange& exchange, QString& NameOfStartedCycle,
                       std::uint8_t& Error);

private:
    QLabel* SelectCycleLabel;
    QComboBox* CycleSelectionComboBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
