/*
 * Progress reports are stored as a pending label and position, and the widgets are updated from
 * these two at a limited rate. A read-out calls readOutStarted first and readOutFinished last; in
 * between, the done flag makes the window refuse to close. A report that comes too soon after the
 * last update leaves its state to a single-shot timer, so the last report before a pause still
 * appears.
 */
#include "instrument/windows/communication_window.h"

#include "core/i18n/translate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int kClientWidth = 420;
constexpr int kMargin = 10;
constexpr int kBarHeight = 15;
constexpr int kCheckBoxGap = 5;
constexpr int kRefreshMs = 40;

const QString kContext = QStringLiteral("TDataAccessForm");

} // namespace

TDataAccessForm::TDataAccessForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                         Qt::WindowCloseButtonHint),
      DataAccessLabel(new QLabel(this)), DataLoadProgressBar(new QProgressBar(this)),
      chkStopAfterNext(new QCheckBox(this))
{
    setObjectName(QStringLiteral("DataAccessForm"));
    DataAccessLabel->setObjectName(QStringLiteral("DataAccessLabel"));
    DataLoadProgressBar->setObjectName(QStringLiteral("DataLoadProgressBar"));
    chkStopAfterNext->setObjectName(QStringLiteral("chkStopAfterNext"));
    translateTexts();

    const int innerWidth = kClientWidth - 2 * kMargin;
    DataAccessLabel->setGeometry(kMargin, kMargin, innerWidth,
                                 DataAccessLabel->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the first row
    // below it.
    DataLoadProgressBar->setGeometry(kMargin, DataAccessLabel->geometry().bottom() + 1 + kMargin,
                                     innerWidth, kBarHeight);
    DataLoadProgressBar->setTextVisible(false);
    // A range of 0 to 0 makes the bar a busy indicator until setMaximum gives it a real range.
    DataLoadProgressBar->setRange(0, 0);
    DataLoadProgressBar->setValue(0);
    const int barBottom = DataLoadProgressBar->geometry().bottom() + 1;
    const int checkBoxHeight = chkStopAfterNext->sizeHint().height();
    chkStopAfterNext->setGeometry(kMargin, barBottom + kCheckBoxGap, innerWidth, checkBoxHeight);
    setFixedSize(kClientWidth, barBottom + checkBoxHeight + kMargin);

    pendingTimer_.setSingleShot(true);
    pendingTimer_.setInterval(kRefreshMs);
    connect(&pendingTimer_, &QTimer::timeout, this, &TDataAccessForm::showPending);
}

void TDataAccessForm::translateTexts()
{
    setWindowTitle(translate(kContext, "Communication"));
    chkStopAfterNext->setText(translate(kContext, "Stop after next value"));
}

void TDataAccessForm::changeEvent(QEvent* event)
{
    // The progress label keeps its language, since its text comes from the caller.
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QDialog::changeEvent(event);
}

void TDataAccessForm::readOutStarted(const QString& label)
{
    done = false;
    pendingLabel_ = label;
    pendingPosition_ = 0;
    showPending();
    // A tick left from the previous read-out would otherwise ask this one to stop at once.
    chkStopAfterNext->setChecked(false);
    centreOnOwner();
    show();
}

void TDataAccessForm::setLabel(const QString& text)
{
    pendingLabel_ = text;
    showWhenDue();
}

void TDataAccessForm::setMaximum(int maximum)
{
    DataLoadProgressBar->setRange(0, maximum);
    pendingPosition_ = 0;
    showPending();
}

void TDataAccessForm::setPosition(int position)
{
    pendingPosition_ = position;
    showWhenDue();
}

void TDataAccessForm::processEvents()
{
    // The queued events include the timer's timeout and clicks on the check box, so both take
    // effect while the read-out is still running.
    QCoreApplication::processEvents();
}

bool TDataAccessForm::stopAfterNextRequested() const
{
    return chkStopAfterNext->isChecked();
}

void TDataAccessForm::readOutFinished()
{
    // The final state is shown without waiting for the interval, and done is set before close()
    // because closeEvent ignores the request otherwise.
    showPending();
    done = true;
    close();
}

bool TDataAccessForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Enter)
        DataLoadProgressBar->repaint();
    return QDialog::event(event);
}

void TDataAccessForm::closeEvent(QCloseEvent* event)
{
    if (done)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TDataAccessForm::reject()
{
    if (done)
        QDialog::reject();
}

void TDataAccessForm::showWhenDue()
{
    // The clock is invalid until the first update, which therefore goes straight through. After an
    // update, reports at 10 ms and 20 ms share one timer started by the first; a running timer is
    // not restarted, so later reports cannot push its deadline back.
    if (sinceShown_.isValid() && !sinceShown_.hasExpired(kRefreshMs)) {
        if (!pendingTimer_.isActive())
            pendingTimer_.start();
        return;
    }
    showPending();
}

void TDataAccessForm::showPending()
{
    // This update covers whatever the timer was waiting to show, so its timeout is no longer
    // needed.
    pendingTimer_.stop();
    DataAccessLabel->setText(pendingLabel_);
    DataLoadProgressBar->setValue(pendingPosition_);
    sinceShown_.start();
}

void TDataAccessForm::centreOnOwner()
{
    const QWidget* owner = parentWidget();
    if (owner == nullptr)
        return;
    const QRect frame = owner->window()->frameGeometry();
    // Subtracting the form's own centre gives its top left corner: an owner frame from x 100 to
    // 1100 has its centre at 600, the 420 wide form at 209, so the form moves to x 391.
    move(frame.center() - rect().center());
}
