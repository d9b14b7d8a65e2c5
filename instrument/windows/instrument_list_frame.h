#pragma once
// The instrument chooser under the main window's toolbar: a drop-down of the instruments that
// the registration service reports, each with its state icon, and a pop-up menu (scan for local
// devices, steal the chosen device, hide remote devices) that a right click anywhere on the frame
// opens. It is a view: the list (owned by the instrument services) holds the rules and the
// entries, the frame shows them through TInstrumentListModel whenever the list says they changed.

#include "instrument/instrument_list.h"
#include "instrument/windows/instrument_list_model.h"

#include <QComboBox>
#include <QWidget>

class QAction;
class QMenu;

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
    explicit TfrmInstrumentList(TInstrumentList& list, QWidget* parent = nullptr);

    TInstrumentList& list() { return list_; }
    QComboBox* combo() const { return cbbInstruments; }
    QMenu* menu() const { return pm1; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void showModel();
    void showMenu(const QPoint& globalPosition);
    void withWaitCursor(void (TInstrumentList::*step)());

    TInstrumentList& list_;
    TInstrumentListModel* model_;
    TInstrumentComboBox* cbbInstruments;
    QMenu* pm1;
    QAction* Scan1;
    QAction* StealChosenDevice1;
    QAction* Hideremotedevices1;
};
