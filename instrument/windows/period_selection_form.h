#pragma once
// The period dialog: all stored data, or the records between two instants. Created once and
// reused; the pickers keep their values between uses, the "all data" box is ticked each time.

#include "core/model/records.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

class TPeriodSelectionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPeriodSelectionForm(QWidget* parent = nullptr);

    // False, outputs unchanged, when the user cancels. After OK SelectedDataTransfer is 0 (all
    // data) or 1 (the period); true for all data, and for a period whose end is after its start
    // (then StartTime and StopTime hold it).
    bool GetTimePeriod(std::uint8_t& SelectedDataTransfer, TRealTime& StartTime,
                       TRealTime& StopTime);

private:
    void untickAllData();

    QLabel* FromLabel;
    QLabel* ToLabel;
    QDateEdit* DateFromPicker;
    QTimeEdit* TimeFromPicker;
    QDateEdit* DateToPicker;
    QTimeEdit* TimeToPicker;
    QCheckBox* AllDataCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
