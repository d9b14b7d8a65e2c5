/*
 * Supplies the combo box with the text and state icon of each instrument from its own copy of the
 * list's entries. The copy changes only in refresh, which does nothing while the drop-down is
 * open, so rows do not move under the user's choice.
 */
#include "instrument/windows/instrument_list_model.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kIconSize = 16;

struct StateLook
{
    const char* name;
    QColor colour;
};

// States 5, 7 and unknown numbers such as -1 get a fully transparent colour. Their icon is blank
// but keeps its size.
StateLook LookOf(int state)
{
    switch (state) {
    case 0:
        return {"img0Missing", QColor(160, 160, 160)};
    case 1:
        return {"img1Available", QColor(46, 160, 67)};
    case 2:
        return {"img2Reserved", QColor(204, 51, 51)};
    case 3:
        return {"img3ReservedByMe", QColor(40, 110, 200)};
    case 4:
        return {"img4GreyedOut", QColor(210, 210, 210)};
    case 5:
        return {"img5Unused", QColor(0, 0, 0, 0)};
    case 6:
        return {"img6Unresponsive", QColor(230, 150, 30)};
    default:
        return {"img7Unused", QColor(0, 0, 0, 0)};
    }
}

} // namespace

QString InstrumentStateIconName(int state)
{
    return QString::fromLatin1(LookOf(state).name);
}

QIcon InstrumentStateIcon(int state)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(LookOf(state).colour);
    // A margin of 2 on each side leaves a circle 12 wide in the 16 pixel square, so the smoothed
    // edge is not clipped.
    painter.drawEllipse(QRectF(2, 2, kIconSize - 4, kIconSize - 4));
    return QIcon(pixmap);
}

TInstrumentListModel::TInstrumentListModel(const TInstrumentList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), entries_(list.combo().entries)
{
}

int TInstrumentListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant TInstrumentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TComboEntry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.text;
    case Qt::DecorationRole:
        return InstrumentStateIcon(entry.icon);
    case Qt::UserRole:
        return InstrumentStateIconName(entry.icon);
    default:
        return {};
    }
}

void TInstrumentListModel::refresh()
{
    if (list_.combo().droppedDown)
        return;
    // The copy must be replaced between these two calls, so that views drop their old indexes. A
    // change skipped above is picked up by the next refresh after closing.
    beginResetModel();
    entries_ = list_.combo().entries;
    endResetModel();
}
