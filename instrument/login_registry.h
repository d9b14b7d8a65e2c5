#pragma once
// The login of every instrument served in this run, kept by instrument id, so that the command
// exchange can log in again silently with the last good name and PIN when an instrument asks for
// a login, and show the login window otherwise.
//
// The window is not known down here: it comes in through TLoginPrompt, which the program installs
// (tests install a scripted one).

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class TCommandExchange;

constexpr std::uint16_t kNoPin = 65535;

// What the login window of one instrument remembers.
struct TLoginState
{
    bool _succeeded = false; // the last login through the window was accepted
    bool _loggedIn = false;  // logged in now; cleared by logout at the end of each operation
    QString _userName;
    std::uint16_t _pin = kNoPin;

    // Set by the command exchange while a login of this instrument is under way, so that a
    // login request answered with "login required" fails instead of asking again without end.
    bool loginInProgress = false;

    // UserLogin with the stored name and PIN; the result of the command.
    std::uint8_t login(TCommandExchange& exchange);
    // UserLogout; _loggedIn becomes false whatever the result.
    std::uint8_t logout(TCommandExchange& exchange);
    void Clear();
    bool IsClear() const;
};

class TLoginPrompt
{
public:
    virtual ~TLoginPrompt() = default;
    // Shows the login window of the instrument modally. The window sends the login itself
    // (state.login through the exchange) and records its outcome in the state; true when it was
    // closed with OK after a successful login, false when the user cancelled.
    virtual bool askLogin(const QString& devId, TLoginState& state, TCommandExchange& exchange) = 0;
};

// The dictionary of login windows by instrument id (LoginForms).
class TLoginRegistry
{
public:
    // nullptr when no login was ever needed for the id.
    TLoginState* find(const QString& devId);
    // Creates the state on first need; it is kept for the rest of the run.
    TLoginState& obtain(const QString& devId);

    // Not owned. Without a prompt every login dialog counts as cancelled.
    void setPrompt(TLoginPrompt* prompt) { prompt_ = prompt; }
    TLoginPrompt* prompt() const { return prompt_; }

private:
    std::map<QString, std::unique_ptr<TLoginState>> LoginForms;
    TLoginPrompt* prompt_ = nullptr;
};
