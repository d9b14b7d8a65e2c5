/*
 * Runs the modal login dialog of an instrument and keeps one dialog per instrument id. A request
 * enters at askLogin, which finds or creates the window and shows it; the button and its action
 * both lead to loginClicked, which checks the edits, sends the command and closes the window on
 * success. Name, PIN and result flags go into a TLoginState that the window refers to but does not
 * own, so that state must outlive the window. The command exchange is borrowed while the dialog is
 * open.
 */
#include "instrument/windows/login_window.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "instrument/user_levels.h"
#include "instrument/windows/dialog_placement.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TfrmTOVRLogin");

} // namespace

TfrmTOVRLogin::TfrmTOVRLogin(TLoginState& state, QWidget* parent)
    : QDialog(parent), state_(state), edtUserName(new QLineEdit(this)), edtPin(new QLineEdit(this)),
      acLogin(new QAction(translate(kContext, "Login"), this)), btnLogin(new QPushButton(this)),
      statInfo(new QStatusBar(this)), statusLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("frmTOVRLogin"));
    setWindowTitle(QStringLiteral("\U0001F465"));
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setPlaceholderText(translate(kContext, "Username"));
    edtUserName->setToolTip(translate(kContext, "Username"));
    edtPin->setObjectName(QStringLiteral("edtPin"));
    edtPin->setPlaceholderText(translate(kContext, "PIN"));
    edtPin->setToolTip(translate(kContext, "PIN"));
    edtPin->setEchoMode(QLineEdit::Password);
    acLogin->setObjectName(QStringLiteral("acLogin"));
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setText(acLogin->text());
    btnLogin->setDefault(true);
    statInfo->setObjectName(QStringLiteral("statInfo"));
    statInfo->setSizeGripEnabled(false);
    statusLabel->setObjectName(QStringLiteral("statInfoText"));
    statInfo->addWidget(statusLabel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtUserName);
    layout->addWidget(edtPin);
    layout->addWidget(btnLogin);
    layout->addWidget(statInfo);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    addAction(acLogin);
    connect(btnLogin, &QPushButton::clicked, acLogin, &QAction::trigger);
    connect(acLogin, &QAction::triggered, this, &TfrmTOVRLogin::loginClicked);
}

bool TfrmTOVRLogin::showLogin(TCommandExchange& exchange)
{
    // loginClicked takes no arguments, so the exchange is kept here while exec() runs its event
    // loop and dropped before returning. A trigger outside that time finds null and does nothing.
    exchange_ = &exchange;
    PlaceOnForegroundWindow(*this);
    setStatus(translate(kContext, "Login Required"));
    const bool accepted = exec() == QDialog::Accepted;
    exchange_ = nullptr;
    return accepted;
}

// Name and PIN are stored before state_.login() is called, because that call is given nothing but
// the exchange. When the edits are refused, the state keeps its former name and PIN.
std::uint8_t TfrmTOVRLogin::login(TCommandExchange& exchange)
{
    std::uint16_t pin = kNoPin;
    const QString refused = CheckLogin(edtUserName->text(), edtPin->text(), pin);
    if (!refused.isEmpty()) {
        setStatus(refused);
        return kResultLoginCancelled;
    }
    state_._userName = edtUserName->text();
    state_._pin = pin;
    return state_.login(exchange);
}

std::uint8_t TfrmTOVRLogin::logout(TCommandExchange& exchange)
{
    return state_.logout(exchange);
}

void TfrmTOVRLogin::loginClicked()
{
    if (!exchange_)
        return;
    std::uint16_t pin = kNoPin;
    const QString refused = CheckLogin(edtUserName->text(), edtPin->text(), pin);
    // login() repeats the check; it is made here as well to have the refusal text for the status
    // line. Both flags below take the outcome of this attempt, so a failed retry also clears an
    // earlier success.
    const bool accepted = refused.isEmpty() && login(*exchange_) == kResultOk;
    state_._succeeded = accepted;
    state_._loggedIn = accepted;
    if (accepted) {
        setStatus(translate(kContext, "Login success"));
        accept();
    } else {
        setStatus(refused.isEmpty() ? translate(kContext, "Login failed") : refused);
    }
}

void TfrmTOVRLogin::Clear()
{
    state_.Clear();
    edtUserName->clear();
    edtPin->clear();
}

bool TfrmTOVRLogin::IsClear() const
{
    return state_.IsClear() && edtUserName->text().isEmpty() && edtPin->text().isEmpty();
}

QString TfrmTOVRLogin::statusText() const
{
    return statusLabel->text();
}

void TfrmTOVRLogin::setStatus(const QString& text)
{
    statusLabel->setText(text);
}

TLoginWindows::TLoginWindows(TLoginRegistry& logins) : logins_(logins) {}

bool TLoginWindows::askLogin(const QString& devId, TLoginState& state, TCommandExchange& exchange)
{
    return obtain(devId, state).showLogin(exchange);
}

TfrmTOVRLogin* TLoginWindows::window(const QString& devId) const
{
    // find() rather than operator[], which would leave an empty entry behind for an id that was
    // merely looked up.
    const auto it = windows_.find(devId);
    return it == windows_.end() ? nullptr : it->second.get();
}

void TLoginWindows::clearLogin(const QString& devId)
{
    // The window's Clear() covers the state and the edits. Without a window there are no edits, so
    // the registry's state is cleared directly; an id unknown to both is ignored.
    if (TfrmTOVRLogin* form = window(devId))
        form->Clear();
    else if (TLoginState* state = logins_.find(devId))
        state->Clear();
}

TfrmTOVRLogin& TLoginWindows::obtain(const QString& devId, TLoginState& state)
{
    // operator[] inserts a null pointer for a new id, which the next step fills. An existing
    // window stays bound to the state it was created with; the argument is not used then.
    std::unique_ptr<TfrmTOVRLogin>& form = windows_[devId];
    if (!form)
        form = std::make_unique<TfrmTOVRLogin>(state);
    return *form;
}
