// The period dialog: what its choice becomes for the read-out, and the form's own behaviour.

#include "instrument/readout.h"
#include "instrument/readout_period.h"
#include "instrument/windows/period_selection_form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks how a choice of period becomes a transfer mode and two times, first by calling
// TakeTimePeriod with a table of cases, then through the real form. In the form tests
// GetTimePeriod blocks while the dialog is up, and a timer queued beforehand plays the user. This
// value is preset in start and stop in both halves, so finding it afterwards proves that the call
// did not write them.
const TRealTime kUntouched{1, 2, 3, 4, 5, 1999};

struct PeriodCase
{
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    bool allData;
    QDate fromDate;
    QTime fromTime;
    QDate toDate;
    QTime toTime;
    bool expected;
    std::uint8_t mode;
    // The fields run from seconds up to the year: 23:59:58 on 1 March 2024 is {58, 59, 23, 1, 3,
    // 2024}.
    TRealTime start;
    TRealTime stop;
};

// The test framework finds this overload by the argument's type and prints the case name instead
// of the raw bytes.
void PrintTo(const PeriodCase& row, std::ostream* os)
{
    *os << row.name;
}

class TakePeriod : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(TakePeriod, TurnsTheChoiceIntoModeAndTimes)
{
    const PeriodCase& row = GetParam();
    // Neither of the modes in the table, so a mode that was not written would fail the comparison.
    std::uint8_t mode = 77;
    TRealTime start = kUntouched;
    TRealTime stop = kUntouched;

    EXPECT_EQ(TakeTimePeriod(row.allData, row.fromDate, row.fromTime, row.toDate, row.toTime, mode,
                             start, stop),
              row.expected);

    // Checked for refused periods too: they return false and leave both times alone, yet the mode
    // is still set to 1.
    EXPECT_EQ(mode, row.mode);
    EXPECT_EQ(start, row.start);
    EXPECT_EQ(stop, row.stop);
}

// The refused rows mark the limits of a period: the end must be later than the start in whole
// seconds. 12:00:00.100 to 12:00:00.900 is the same second and is refused, while 23:59:58 to
// 23:59:59 is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakePeriod,
    ::testing::Values(
        PeriodCase{"Period",
                   false,
                   QDate(2024, 3, 1),
                   QTime(0, 0, 0),
                   QDate(2024, 3, 2),
                   QTime(0, 0, 0),
                   true,
                   1,
                   {0, 0, 0, 1, 3, 2024},
                   {0, 0, 0, 2, 3, 2024}},
        PeriodCase{"TimeOfDayCounts",
                   false,
                   QDate(2024, 3, 1),
                   QTime(23, 59, 58),
                   QDate(2024, 3, 1),
                   QTime(23, 59, 59),
                   true,
                   1,
                   {58, 59, 23, 1, 3, 2024},
                   {59, 59, 23, 1, 3, 2024}},
        PeriodCase{"EqualEnds", false, QDate(2024, 3, 1), QTime(12, 0, 0), QDate(2024, 3, 1),
                   QTime(12, 0, 0), false, 1, kUntouched, kUntouched},
        PeriodCase{"MillisecondsDoNotMakeAPeriod", false, QDate(2024, 3, 1), QTime(12, 0, 0, 100),
                   QDate(2024, 3, 1), QTime(12, 0, 0, 900), false, 1, kUntouched, kUntouched},
        PeriodCase{"EndBeforeStart", false, QDate(2024, 3, 2), QTime(0, 0, 0), QDate(2024, 3, 1),
                   QTime(23, 0, 0), false, 1, kUntouched, kUntouched},
        // All data: the pickers do not matter, even when they hold no usable period.
        PeriodCase{"AllDataIgnoresPickers", true, QDate(2024, 3, 2), QTime(0, 0, 0),
                   QDate(2024, 3, 1), QTime(0, 0, 0), true, 0, kUntouched, kUntouched}),
    [](const ::testing::TestParamInfo<PeriodCase>& row) { return std::string(row.param.name); });

struct FormParts
{
    // Looks the widgets up by object name. findChild gives null for a name that does not exist, so
    // tests call complete() before they use the pointers.
    explicit FormParts(TPeriodSelectionForm& form)
        : dateFrom(form.findChild<QDateEdit*>(QStringLiteral("DateFromPicker"))),
          timeFrom(form.findChild<QTimeEdit*>(QStringLiteral("TimeFromPicker"))),
          dateTo(form.findChild<QDateEdit*>(QStringLiteral("DateToPicker"))),
          timeTo(form.findChild<QTimeEdit*>(QStringLiteral("TimeToPicker"))),
          allData(form.findChild<QCheckBox*>(QStringLiteral("AllDataCheckBox"))),
          ok(form.findChild<QPushButton*>(QStringLiteral("OKButton"))),
          cancel(form.findChild<QPushButton*>(QStringLiteral("CancelButton")))
    {
    }

    bool complete() const
    {
        return dateFrom && timeFrom && dateTo && timeTo && allData && ok && cancel;
    }

    QDateEdit* dateFrom;
    QTimeEdit* timeFrom;
    QDateEdit* dateTo;
    QTimeEdit* timeTo;
    QCheckBox* allData;
    QPushButton* ok;
    QPushButton* cancel;
};

class PeriodForm : public ::testing::Test
{
protected:
    // GetTimePeriod with the user acting once the form shows; records whether the box was
    // ticked at that moment.
    bool getTimePeriod(const std::function<void(FormParts&)>& user)
    {
        // Queued before the dialog opens and run by the dialog's own event loop. With the form as
        // context, the call is dropped if the form is destroyed first.
        QTimer::singleShot(0, &form, [this, user] {
            if (!form.isVisible())
                return;
            // Read before the user acts, because changing a picker unticks the box.
            tickedWhenShown = parts.allData->isChecked();
            user(parts);
        });
        // Returns only after the dialog is closed, so the user's function must end by pressing a
        // button.
        return form.GetTimePeriod(mode, start, stop);
    }

    TPeriodSelectionForm form;
    // Declared after the form, whose widgets it looks up while being constructed.
    FormParts parts{form};
    std::uint8_t mode = 77;
    TRealTime start = kUntouched;
    TRealTime stop = kUntouched;
    bool tickedWhenShown = false;
};

TEST_F(PeriodForm, StartsWithAllDataTickedFrom2010ToNow)
{
    ASSERT_TRUE(parts.complete());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select period"));
    EXPECT_EQ(parts.allData->text(), QStringLiteral("Read all available data from instrument"));
    EXPECT_TRUE(parts.allData->isChecked());
    EXPECT_EQ(parts.dateFrom->date(), QDate(2010, 1, 1));
    EXPECT_EQ(parts.timeFrom->time(), QTime(0, 0, 0));
    EXPECT_LE(parts.dateTo->date(), QDate::currentDate());
    // One day of slack lets the test pass when midnight falls between building the form and this
    // check.
    EXPECT_GE(parts.dateTo->date(), QDate::currentDate().addDays(-1));
}

TEST_F(PeriodForm, ChangingAnyPickerUnticksAllData)
{
    ASSERT_TRUE(parts.complete());
    // The start values differ from the form's defaults, 2011 against 2010 and 1:00 against 0:00;
    // Qt's pickers signal a change only when the value really changes.
    const std::vector<std::function<void()>> changes = {
        [&] { parts.dateFrom->setDate(QDate(2011, 1, 1)); },
        [&] { parts.timeFrom->setTime(QTime(1, 0, 0)); },
        [&] { parts.dateTo->setDate(QDate(2020, 1, 1)); },
        [&] { parts.timeTo->setTime(QTime(2, 0, 0)); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Ticked again before each change; otherwise the first picker would untick the box and the
        // other three would prove nothing.
        parts.allData->setChecked(true);
        changes[i]();
        EXPECT_FALSE(parts.allData->isChecked()) << "picker " << i;
    }
}

TEST_F(PeriodForm, OkWithAllDataTickedReadsEverything)
{
    ASSERT_TRUE(parts.complete());
    EXPECT_TRUE(getTimePeriod([](FormParts& p) { p.ok->click(); }));
    EXPECT_TRUE(tickedWhenShown);
    EXPECT_EQ(mode, kTransferAllData);
    // With all data chosen the start time is not filled in, although the pickers hold a date.
    EXPECT_EQ(start, kUntouched);
}

TEST_F(PeriodForm, ChosenPeriodIsReturnedAndKeptForTheNextUseWithAllDataTickedAgain)
{
    ASSERT_TRUE(parts.complete());
    // The box is not touched here: setting the pickers unticks it, and that alone makes the result
    // a period. 18:00:15 on 2 March comes back as {15, 0, 18, 2, 3, 2024}.
    EXPECT_TRUE(getTimePeriod([](FormParts& p) {
        p.dateFrom->setDate(QDate(2024, 3, 1));
        p.timeFrom->setTime(QTime(6, 30, 0));
        p.dateTo->setDate(QDate(2024, 3, 2));
        p.timeTo->setTime(QTime(18, 0, 15));
        p.ok->click();
    }));
    EXPECT_EQ(mode, kTransferPeriod);
    EXPECT_EQ(start, (TRealTime{0, 30, 6, 1, 3, 2024}));
    EXPECT_EQ(stop, (TRealTime{15, 0, 18, 2, 3, 2024}));

    // Reset so that the cancelled second use can be seen to leave the mode alone.
    mode = 77;
    EXPECT_FALSE(getTimePeriod([](FormParts& p) { p.cancel->click(); }));
    // The box is ticked again on the second opening even though the pickers keep the earlier
    // choice.
    EXPECT_TRUE(tickedWhenShown);
    EXPECT_EQ(parts.dateFrom->date(), QDate(2024, 3, 1));
    EXPECT_EQ(parts.timeTo->time(), QTime(18, 0, 15));
    EXPECT_EQ(mode, 77);
}

TEST_F(PeriodForm, EqualEndsAreRefusedAfterOk)
{
    ASSERT_TRUE(parts.complete());
    // The dialog itself accepts OK; the refusal shows only in the return value. The mode is
    // already set to period by then, while the start time stays as it was.
    EXPECT_FALSE(getTimePeriod([](FormParts& p) {
        p.dateFrom->setDate(QDate(2024, 3, 1));
        p.timeFrom->setTime(QTime(12, 0, 0));
        p.dateTo->setDate(QDate(2024, 3, 1));
        p.timeTo->setTime(QTime(12, 0, 0));
        p.ok->click();
    }));
    EXPECT_EQ(mode, kTransferPeriod);
    EXPECT_EQ(start, kUntouched);
}

} // namespace
