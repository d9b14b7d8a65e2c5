/*
 * Shows the users read from an instrument as a checkable list and turns the buttons into commands
 * on their slots. exec() loads users_ through the exchange before the window opens, fillList()
 * rebuilds the rows from that table, and updateActions() decides from the rows, the current row
 * and the ticks which actions are enabled. Creating, deleting and resetting go through users_ and
 * then rebuild the list, while switching off PIN protection is sent directly and leaves the table
 * alone.
 */
#include "instrument/windows/users_manager.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/text/format.h"
#include "instrument/command_exchange.h"
#include "instrument/instrument_commands.h"
#include "instrument/windows/users_create_dialog.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TusersManager");

// Item data key of a row's slot, written by fillList(); commands use this slot, not the row
// number.
constexpr int kSlotRole = Qt::UserRole;

} // namespace

TusersManager::TusersManager(TCommandExchange& exchange, const QString& deviceId,
                             std::uint32_t language, std::uint8_t byteOrder, QWidget* parent)
    : QDialog(parent), exchange_(exchange), deviceID_(deviceId), users_(language, byteOrder),
      clstUsers(new QListWidget(this)), lblUserCount(new QLabel(this)),
      sbHints(new QStatusBar(this)), acAll(new QAction(this)), acNone(new QAction(this)),
      acCreate(new QAction(this)), acDelete(new QAction(this)), acReset(new QAction(this)),
      acDisable(new QAction(this))
{
    setObjectName(QStringLiteral("usersManager"));
    clstUsers->setObjectName(QStringLiteral("clstUsers"));
    lblUserCount->setObjectName(QStringLiteral("lblUserCount"));
    sbHints->setObjectName(QStringLiteral("sbHints"));
    sbHints->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    // The actions must exist by now, which the initialiser list sees to. A tool button follows its
    // default action, so later code changes texts and enabled states on the actions alone.
    for (const TActionText& entry : actionTexts()) {
        entry.action->setObjectName(QString::fromLatin1(entry.name));
        auto* button = new QToolButton(this);
        button->setDefaultAction(entry.action);
        buttons->addWidget(button);
    }
    translateTexts();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(clstUsers);
    layout->addWidget(lblUserCount);
    layout->addLayout(buttons);
    layout->addWidget(sbHints);

    connect(acAll, &QAction::triggered, this, [this] { checkAll(true); });
    connect(acNone, &QAction::triggered, this, [this] { checkAll(false); });
    connect(acCreate, &QAction::triggered, this, &TusersManager::createUser);
    connect(acDelete, &QAction::triggered, this, &TusersManager::deleteUsers);
    connect(acReset, &QAction::triggered, this, &TusersManager::resetUser);
    connect(acDisable, &QAction::triggered, this, &TusersManager::disableProtection);
    connect(clstUsers, &QListWidget::itemChanged, this, &TusersManager::updateActions);
    connect(clstUsers, &QListWidget::currentRowChanged, this, &TusersManager::updateActions);
    updateActions();
}

TusersManager* TusersManager::CreateForm(TCommandExchange& exchange, const QString& deviceId,
                                         std::uint32_t language, std::uint8_t byteOrder)
{
    return new TusersManager(exchange, deviceId, language, byteOrder);
}

int TusersManager::exec()
{
    // A failed read shows its message and the window still opens, with the list as it was.
    loadUsers();
    return QDialog::exec();
}

// One table serves two users: the constructor takes the object names, translateTexts() the
// captions and hints. The texts are source strings, translated afresh at each language change.
std::vector<TusersManager::TActionText> TusersManager::actionTexts() const
{
    return {
        {acAll, "acAll", "All", "Select all users"},
        {acNone, "acNone", "None", "Deselect all users"},
        {acCreate, "acCreate", "Create", "Create a new user"},
        {acDelete, "acDelete", "Delete", "Delete selected users"},
        {acReset, "acReset", "Reset", "Reset User Login attempts, by recreating it."},
        {acDisable, "acDisable", "Disable", "Disable passwort security."},
    };
}

void TusersManager::translateTexts()
{
    setWindowTitle(translate(kContext, "UsersManager"));
    for (const TActionText& entry : actionTexts()) {
        entry.action->setText(translate(kContext, entry.text));
        entry.action->setStatusTip(translate(kContext, entry.hint));
        entry.action->setToolTip(translate(kContext, entry.hint));
    }
}

void TusersManager::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QDialog::changeEvent(event);
}

void TusersManager::loadUsers()
{
    if (deviceID_.isEmpty())
        return;
    // The callback gets slots counted from 0 and reports them from 1, so slot 0 appears as user 1.
    const std::uint8_t err = users_.LoadAll(exchange_, [this](int slot) {
        sbHints->showMessage(
            Format(translate(kContext, "Loading user %d of %d"), {slot + 1, kUserSlots}));
    });
    if (err != kResultOk) {
        ShowResultMessage(err);
        return;
    }
    fillList();
    exchange_.LogoutCurrent(false);
}

void TusersManager::fillList()
{
    {
        // Rows already belong to the list while they are set up, so their changes would emit
        // itemChanged and run updateActions() on a half-built list. The block ends with this
        // scope, and the one call at the end sets the buttons.
        const QSignalBlocker blocker(clstUsers);
        clstUsers->clear();
        for (const TUserEntry& entry : users_.Entries()) {
            auto* item = new QListWidgetItem(entry.text, clstUsers);
            item->setData(kSlotRole, entry.slot);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    lblUserCount->setText(
        Format(translate(kContext, "User %d/%d"), {clstUsers->count(), kUserSlots}));
    updateActions();
}

void TusersManager::updateActions()
{
    bool anyTicked = false;
    for (int i = 0; i < clstUsers->count(); ++i)
        anyTicked = anyTicked || clstUsers->item(i)->checkState() == Qt::Checked;
    // Ticks and the current row are passed separately because deleteUsers() works with either,
    // resetUser() only with the current row.
    const TUsersActionStates states =
        UsersActionStates(clstUsers->count(), clstUsers->currentItem() != nullptr, anyTicked);
    acCreate->setEnabled(states.create);
    acDelete->setEnabled(states.del);
    acReset->setEnabled(states.reset);
    acDisable->setEnabled(states.disable);
}

int TusersManager::selectedSlot() const
{
    const QListWidgetItem* item = clstUsers->currentItem();
    // -1 stands for no current row, and callers test for it before using the slot.
    return item ? item->data(kSlotRole).toInt() : -1;
}

void TusersManager::createUser()
{
    // A full list has no slot left to offer, so this is checked before asking for a free one.
    if (deviceID_.isEmpty() || clstUsers->count() >= kUserSlots)
        return;
    const int slot = users_.FirstFreeSlot();
    TUsersCreate dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::uint8_t err =
        users_.CreateInSlot(exchange_, slot, dialog.userName(), dialog.pin(), dialog.userLevel());
    ShowResultMessage(err);
    if (err == kResultOk)
        fillList();
}

void TusersManager::deleteUsers()
{
    std::vector<int> slots;
    for (int i = clstUsers->count() - 1; i >= 0; --i)
        if (clstUsers->item(i)->checkState() == Qt::Checked)
            slots.push_back(clstUsers->item(i)->data(kSlotRole).toInt());
    // Ticks win: the current row counts only when nothing is ticked.
    if (slots.empty() && selectedSlot() >= 0)
        slots.push_back(selectedSlot());
    if (slots.empty())
        return;
    ShowResultMessage(users_.DeleteSlots(exchange_, slots));
    fillList();
    exchange_.LogoutCurrent(false);
}

void TusersManager::resetUser()
{
    const int slot = selectedSlot();
    if (slot < 0)
        return;
    TUsersCreate dialog(this);
    dialog.setUserName(users_.UserName(slot));
    // Resetting creates the user anew in the same slot, with the name prefilled but the PIN and
    // level entered again. After a cancel the slot is read from the instrument instead; either way
    // the result is reported and the list rebuilt.
    const std::uint8_t err = dialog.exec() == QDialog::Accepted
                                 ? users_.CreateInSlot(exchange_, slot, dialog.userName(),
                                                       dialog.pin(), dialog.userLevel())
                                 : users_.ReadSlot(exchange_, slot);
    ShowResultMessage(err);
    fillList();
}

void TusersManager::disableProtection()
{
    std::uint8_t err = 0;
    // The constant takes the place of a user here, so users_ and the rows stay as they are.
    DeleteUser(exchange_, kDisablePinProtection, err);
    ShowResultMessage(err);
    exchange_.LogoutCurrent(false);
}

void TusersManager::checkAll(bool checked)
{
    {
        const QSignalBlocker blocker(clstUsers);
        for (int i = 0; i < clstUsers->count(); ++i)
            clstUsers->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        // Deselecting also drops the current row, or deleteUsers() would still fall back to it
        // with nothing ticked.
        if (!checked)
            clstUsers->setCurrentItem(nullptr);
    }
    updateActions();
}
