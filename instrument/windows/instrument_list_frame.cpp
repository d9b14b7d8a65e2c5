/*
 * Shows the instrument list as a combo box with a pop-up menu and passes the user's actions to
 * TInstrumentList, which decides what they change. Changes come back by one route: the list emits
 * comboChanged, and showModel refreshes the row model and copies selection, enabled state and hint
 * to the widgets. The combo box also tells the list when its drop-down is open, and the model
 * keeps its rows unchanged for that time.
 */
#include "instrument/windows/instrument_list_frame.h"

#include "core/i18n/translate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>

namespace {

constexpr int kVisibleRows = 35;
constexpr int kIconSize = 16;

const QString kContext = QStringLiteral("TfrmInstrumentList");

} // namespace

TInstrumentComboBox::TInstrumentComboBox(TInstrumentList& list, QWidget* parent)
    : QComboBox(parent), list_(list)
{
}

// The list is called before the flag is set because the model ignores refreshes while droppedDown
// is true. An update made in that call can still reach the rows before they are shown.
void TInstrumentComboBox::showPopup()
{
    list_.cbbInstrumentsDropDown();
    list_.setDroppedDown(true);
    QComboBox::showPopup();
}

// The flag is cleared only after the base class has closed the drop-down, so the rows stay fixed
// as long as it is visible.
void TInstrumentComboBox::hidePopup()
{
    QComboBox::hidePopup();
    list_.setDroppedDown(false);
}

TfrmInstrumentList::TfrmInstrumentList(TInstrumentList& list, QWidget* parent)
    : QWidget(parent), list_(list), model_(new TInstrumentListModel(list, this)),
      cbbInstruments(new TInstrumentComboBox(list_, this)), pm1(new QMenu(this)),
      Scan1(new QAction(this)), StealChosenDevice1(new QAction(this)),
      Hideremotedevices1(new QAction(this))
{
    translateTexts();
    setObjectName(QStringLiteral("frmInstrumentList"));
    cbbInstruments->setObjectName(QStringLiteral("cbbInstruments"));
    cbbInstruments->setMaxVisibleItems(kVisibleRows);
    cbbInstruments->setIconSize(QSize(kIconSize, kIconSize));
    cbbInstruments->setModel(model_);
    pm1->setObjectName(QStringLiteral("pm1"));
    Scan1->setObjectName(QStringLiteral("Scan1"));
    StealChosenDevice1->setObjectName(QStringLiteral("StealChosenDevice1"));
    Hideremotedevices1->setObjectName(QStringLiteral("Hideremotedevices1"));
    Hideremotedevices1->setCheckable(true);
    pm1->addAction(Scan1);
    pm1->addAction(StealChosenDevice1);
    pm1->addAction(Hideremotedevices1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cbbInstruments);

    // The combo box fills the frame and receives the right click itself, so both widgets need the
    // policy. The point is relative to the widget that was clicked, hence the captured widget in
    // the mapping.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(cbbInstruments)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint& at) { showMenu(widget->mapToGlobal(at)); });
    }
    connect(Scan1, &QAction::triggered, this,
            [this] { withWaitCursor(&TInstrumentList::ScanClick); });
    connect(StealChosenDevice1, &QAction::triggered, this,
            [this] { withWaitCursor(&TInstrumentList::StealChosenDeviceClick); });
    connect(Hideremotedevices1, &QAction::toggled, this,
            [this](bool checked) { list_.setHideRemoteDevices(checked); });
    // activated is raised by the user's choice only, so the setCurrentIndex in showModel does not
    // come back here as a new selection.
    connect(cbbInstruments, &QComboBox::activated, this,
            [this](int index) { list_.selectEntry(index); });
    connect(&list_, &TInstrumentList::comboChanged, this, &TfrmInstrumentList::showModel);
    // The list may have been filled before this frame was connected, so its present state is
    // fetched once by hand.
    showModel();
}

void TfrmInstrumentList::translateTexts()
{
    Scan1->setText(translate(kContext, "Scan for local devices"));
    StealChosenDevice1->setText(translate(kContext, "Steal chosen device"));
    Hideremotedevices1->setText(translate(kContext, "Hide remote devices"));
    // The hint text belongs to the list. On a language change, the showModel call in changeEvent
    // then carries it to the tooltips.
    list_.translateHint();
}

void TfrmInstrumentList::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translateTexts();
        showModel();
    }
    QWidget::changeEvent(event);
}

void TfrmInstrumentList::showModel()
{
    const TInstrumentCombo& model = list_.combo();
    {
        // Resetting the model disturbs the current index, so the selection is set again after the
        // refresh. The blocker hides these passing index changes from listeners.
        const QSignalBlocker blocker(cbbInstruments);
        model_->refresh();
        cbbInstruments->setCurrentIndex(model.selected);
    }
    cbbInstruments->setEnabled(model.enabled);
    cbbInstruments->setToolTip(model.hint);
    setToolTip(model.hint);
}

void TfrmInstrumentList::showMenu(const QPoint& globalPosition)
{
    pm1->popup(globalPosition);
}

// Override cursors form a stack, so each set needs exactly one restore. The catch block does it
// before passing the exception on; without it the wait cursor would stay for the whole
// application.
void TfrmInstrumentList::withWaitCursor(void (TInstrumentList::*step)())
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        (list_.*step)();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}
