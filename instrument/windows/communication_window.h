#pragma once
// The communication window: shown while a read-out runs, with its progress and the box
// "Stop after next value". It cannot be closed until the read-out is done. (The login windows of
// the instruments live with the instrument services, which outlive every operation.)

#include "instrument/readout.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QCheckBox;
class QLabel;
class QProgressBar;

class TDataAccessForm : public QDialog, public TReadOutProgress
{
    Q_OBJECT

public:
    explicit TDataAccessForm(QWidget* owner = nullptr);

    void readOutStarted(const QString& label) override;
    void setLabel(const QString& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void processEvents() override;
    bool stopAfterNextRequested() const override;
    void readOutFinished() override;

    // Refused while a read-out runs (Escape would otherwise hide the window without closing it).
    void reject() override;

    // False while a read-out runs; the window refuses to close then.
    bool done = true;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void translateTexts();
    void centreOnOwner();
    // A read-out reports every record, thousands a second; the window shows the latest state at
    // most every kRefreshMs, and a timer shows what is left once the reports pause.
    void showWhenDue();
    void showPending();

    QLabel* DataAccessLabel;
    QProgressBar* DataLoadProgressBar;
    QCheckBox* chkStopAfterNext;
    QString pendingLabel_;
    int pendingPosition_ = 0;
    QElapsedTimer sinceShown_;
    QTimer pendingTimer_;
};
