#pragma once
// The instrument list's drop-down entries as an item model, which the chooser's combo box views:
// each entry's text, its state icon, and the icon's name under Qt::UserRole. The model takes the
// list's entries again on refresh(), except while the drop-down is open, so that the open list
// never changes under the user's mouse.

#include "instrument/instrument_list.h"

#include <QAbstractListModel>
#include <QIcon>
#include <vector>

// The icon of a reservation state (the image list's entry of that index).
QIcon InstrumentStateIcon(int state);
// "img0Missing" ... "img7Unused".
QString InstrumentStateIconName(int state);

class TInstrumentListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TInstrumentListModel(const TInstrumentList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void refresh();

private:
    const TInstrumentList& list_;
    std::vector<TComboEntry> entries_;
};
