/*
 * Sends login and logout with the name and PIN remembered for an instrument, and keeps one such
 * state per id. States are held by pointer and not erased here, so references from obtain stay
 * valid as ids are added.
 */
#include "instrument/login_registry.h"

#include "instrument/instrument_commands.h"

std::uint8_t TLoginState::login(TCommandExchange& exchange)
{
    std::uint8_t err = 0;
    UserLogin(exchange, _userName, _pin, err);
    return err;
}

std::uint8_t TLoginState::logout(TCommandExchange& exchange)
{
    // Cleared first: a link that is gone has ended the instrument's session as well.
    _loggedIn = false;
    std::uint8_t err = 0;
    UserLogout(exchange, err);
    return err;
}

void TLoginState::Clear()
{
    _succeeded = false;
    _userName.clear();
    _pin = kNoPin;
}

bool TLoginState::IsClear() const
{
    return !_succeeded && _userName.isEmpty() && _pin == kNoPin;
}

TLoginState* TLoginRegistry::find(const QString& devId)
{
    const auto it = LoginForms.find(devId);
    return it == LoginForms.end() ? nullptr : it->second.get();
}

TLoginState& TLoginRegistry::obtain(const QString& devId)
{
    // The lookup inserts a null pointer for a new id, which the test below fills.
    std::unique_ptr<TLoginState>& state = LoginForms[devId];
    if (!state)
        state = std::make_unique<TLoginState>();
    return *state;
}
