/*
 * Lets the user choose between all stored data and a period given by two date and time pairs. The
 * check box and the pickers are tied one way: changing a picker unticks the box, while ticking the
 * box leaves the pickers as they are. GetTimePeriod ticks the box, runs the dialog and, after OK,
 * hands the raw picker values to TakeTimePeriod, which sets the outputs.
 */
#include "instrument/windows/period_selection_form.h"

#include "core/i18n/translate.h"
#include "instrument/readout_period.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QDate kDefaultFromDate(2010, 1, 1);

const QString kContext = QStringLiteral("TPeriodSelectionForm");

// Drops the milliseconds, which the pickers' format does not show: 14:05:09.730 becomes 14:05:09.
// Otherwise the end time would carry a fraction that the user can't see.
QTime WholeSeconds(QTime time)
{
    return QTime(time.hour(), time.minute(), time.second());
}

} // namespace

TPeriodSelectionForm::TPeriodSelectionForm(QWidget* parent)
    : QDialog(parent), FromLabel(new QLabel(translate(kContext, "Read data from"), this)),
      ToLabel(new QLabel(translate(kContext, "Read data to"), this)),
      DateFromPicker(new QDateEdit(kDefaultFromDate, this)),
      TimeFromPicker(new QTimeEdit(QTime(0, 0, 0), this)), DateToPicker(new QDateEdit(this)),
      TimeToPicker(new QTimeEdit(this)),
      AllDataCheckBox(
          new QCheckBox(translate(kContext, "Read all available data from instrument"), this)),
      OKButton(new QPushButton(translate(kContext, "OK"), this)),
      CancelButton(new QPushButton(translate(kContext, "Cancel"), this))
{
    setObjectName(QStringLiteral("PeriodSelectionForm"));
    DateFromPicker->setObjectName(QStringLiteral("DateFromPicker"));
    TimeFromPicker->setObjectName(QStringLiteral("TimeFromPicker"));
    DateToPicker->setObjectName(QStringLiteral("DateToPicker"));
    TimeToPicker->setObjectName(QStringLiteral("TimeToPicker"));
    AllDataCheckBox->setObjectName(QStringLiteral("AllDataCheckBox"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    setWindowTitle(translate(kContext, "Select period"));

    // Local wall-clock date and time as the instrument clock shows them; no time-zone arithmetic.
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time come from one clock reading. With two readings around midnight, the old date
    // could be paired with 00:00:00, almost a day too early.
    DateToPicker->setDate(now.date());
    TimeToPicker->setTime(WholeSeconds(now.time()));
    for (QDateEdit* picker : {DateFromPicker, DateToPicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    for (QTimeEdit* picker : {TimeFromPicker, TimeToPicker})
        picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    AllDataCheckBox->setChecked(true);

    auto* pickers = new QGridLayout;
    pickers->addWidget(FromLabel, 0, 0);
    pickers->addWidget(DateFromPicker, 0, 1);
    pickers->addWidget(TimeFromPicker, 0, 2);
    pickers->addWidget(ToLabel, 1, 0);
    pickers->addWidget(DateToPicker, 1, 1);
    pickers->addWidget(TimeToPicker, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addWidget(AllDataCheckBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    OKButton->setDefault(true);
    // accept and reject end exec() with the result that GetTimePeriod tests.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the initial values were set: only later changes untick the box.
    for (QDateEdit* picker : {DateFromPicker, DateToPicker})
        connect(picker, &QDateEdit::dateChanged, this, &TPeriodSelectionForm::untickAllData);
    for (QTimeEdit* picker : {TimeFromPicker, TimeToPicker})
        connect(picker, &QTimeEdit::timeChanged, this, &TPeriodSelectionForm::untickAllData);
}

// Ticking the box before exec() makes all data the default on each use, whatever was chosen last
// time. Cancelling returns before the outputs are passed on, so the caller's values stay as they
// were.
bool TPeriodSelectionForm::GetTimePeriod(std::uint8_t& SelectedDataTransfer, TRealTime& StartTime,
                                         TRealTime& StopTime)
{
    AllDataCheckBox->setChecked(true);
    if (exec() != QDialog::Accepted)
        return false;
    // The box is read after the dialog has closed, so its last state decides: a user who changes a
    // date and then ticks the box again gets all data, and the changed date remains for the next
    // use.
    return TakeTimePeriod(AllDataCheckBox->isChecked(), DateFromPicker->date(),
                          TimeFromPicker->time(), DateToPicker->date(), TimeToPicker->time(),
                          SelectedDataTransfer, StartTime, StopTime);
}

// The change signals fire for typing, stepping and the calendar popup alike, so each way of
// editing a period selects it without a further click.
void TPeriodSelectionForm::untickAllData()
{
    AllDataCheckBox->setChecked(false);
}
