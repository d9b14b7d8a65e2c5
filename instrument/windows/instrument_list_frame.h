#pragma once
// The instrument chooser under the main window's toolbar: a drop-down of the instruments that
// the registration service reports, each with its state icon, and a pop-up menu (scan for local
// devices, steal the chosen device, hide remote devices) that a right click anywhere on the frame
// opens. Its rules live in TInstrumentList; the frame shows the list's drop-down model.

#include "instrument/instrument_list.h"

#include <QComboBox>
#include <QIcon>
#include <QWidget>

class QAction;
class QMenu;

// The icon of a reservation state (the image list's entry of that index).
QIcon InstrumentStateIcon(int state);
// "img0Missing" ... "img7Unused".
QString InstrumentStateIconName(int state);

// A combo box that tells the list when its drop-down opens and closes.
class TInstrumentComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TInstrumentComboBox(TInstrumentList& list, QWidget* parent = nullptr);
    void showPopup() override;
    void hidePopup() override;

private:
    TInstrumentList& list_;
};

class TfrmInstrumentList : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmInstrumentList(QWidget* parent = nullptr);
    // The controls go before the list, whose releases at the end no longer show anything.
    ~TfrmInstrumentList() override;

    TInstrumentList& list() { return list_; }
    QComboBox* combo() const { return cbbInstruments; }
    QMenu* menu() const { return pm1; }

private:
    void showModel();
    void showMenu(const QPoint& globalPosition);
    void withWaitCursor(void (TInstrumentList::*step)());

    TInstrumentList list_;
    TInstrumentComboBox* cbbInstruments;
    QMenu* pm1;
    QAction* Scan1;
    QAction* StealChosenDevice1;
    QAction* Hideremotedevices1;
};
