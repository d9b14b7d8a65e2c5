#pragma once
// The login window of one instrument, shown by the command exchange when the instrument asks
// for a login, and the set of these windows by instrument id (the exchange's login prompt).
// A window keeps what was typed and the last good login of its instrument for the whole run.

#include "instrument/login_registry.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TfrmTOVRLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTOVRLogin(TLoginState& state, QWidget* parent = nullptr);

    // Shows the window modally; its Login action sends the login through the exchange. True
    // when it closed with OK after a successful login.
    bool showLogin(TCommandExchange& exchange);
    // Checks the edits and, when they are usable, sends UserLogin with the name and PIN; the
    // result of the command, 41 when the edits were refused (nothing is sent then).
    std::uint8_t login(TCommandExchange& exchange);
    std::uint8_t logout(TCommandExchange& exchange);
    // Forgets the stored login and empties the edits.
    void Clear();
    bool IsClear() const;

    QString statusText() const;

private:
    void loginClicked();
    void setStatus(const QString& text);

    TLoginState& state_;
    TCommandExchange* exchange_ = nullptr;
    QLineEdit* edtUserName;
    QLineEdit* edtPin;
    QAction* acLogin;
    QPushButton* btnLogin;
    QStatusBar* statInfo;
    QLabel* statusLabel;
};

// The login prompt of the command exchange: one window per instrument id, created on first need.
class TLoginWindows : public TLoginPrompt
{
public:
    explicit TLoginWindows(TLoginRegistry& logins);

    bool askLogin(const QString& devId, TLoginState& state, TCommandExchange& exchange) override;
    // nullptr when no login was ever asked for the id.
    TfrmTOVRLogin* window(const QString& devId) const;
    // Clear Login of the main window: forgets the stored login of the id, when it has one.
    void clearLogin(const QString& devId);

private:
    TfrmTOVRLogin& obtain(const QString& devId, TLoginState& state);

    TLoginRegistry& logins_;
    std::map<QString, std::unique_ptr<TfrmTOVRLogin>> windows_;
};
