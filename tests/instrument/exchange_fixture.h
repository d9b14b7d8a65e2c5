#pragma once
// An exchange connected to a scripted peer on loopback, with the dialog service scripted. The
// exchange waits patiently for answers the peer gives and briefly only where the peer stays
// silent, so that no load of the machine turns a late answer into silence.

#include "instrument/command_exchange.h"
#include "instrument/instrument_session.h"
#include "instrument/login_registry.h"
#include "tests/instrument/test_timeouts.h"
#include "tests/support/peer/frame_peer.h"
#include "tests/support/scripted_dialog_service.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Queues the reply and gives the exchange the waits it calls for: short ones when the peer will
// not answer at all, patient ones otherwise.
inline void QueueReply(TestFramePeer& peer, TTcpIpConnection& connection, const PeerReply& reply)
{
    const bool silent = reply.writes.empty() && !reply.closeAfter;
    connection.setTimeouts(silent ? ShortTimeouts() : PatientTimeouts());
    peer.queue(reply);
}

// A login window that answers from a script: each step either logs in with a name and PIN
// (and closes with OK when the instrument accepted it) or cancels.
class ScriptedLoginPrompt : public TLoginPrompt
{
public:
    struct Step
    {
        bool cancel = false;
        QString userName;
        std::uint16_t pin = kNoPin;
    };

    void queueLogin(const QString& userName, std::uint16_t pin)
    {
        steps_.push_back({false, userName, pin});
    }
    void queueCancel() { steps_.push_back({true, {}, kNoPin}); }

    bool askLogin(const QString& devId, TLoginState& state, TCommandExchange& exchange) override
    {
        askedFor.push_back(devId);
        // Like the window: it stays open after a failed login until the user cancels.
        while (!steps_.empty()) {
            const Step step = steps_.front();
            steps_.erase(steps_.begin());
            if (step.cancel)
                return false;
            state._userName = step.userName;
            state._pin = step.pin;
            const bool accepted = state.login(exchange) == 0;
            state._succeeded = accepted;
            state._loggedIn = accepted;
            if (accepted)
                return true;
        }
        return false;
    }

    std::vector<QString> askedFor;

private:
    std::vector<Step> steps_;
};

class ExchangeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.listening());
        ASSERT_TRUE(connection.TcpConnect(peer.host(), peer.port()));
        logins.setPrompt(&prompt);
    }

    TestFramePeer peer;
    TTcpIpConnection connection{PatientTimeouts()};
    TLoginRegistry logins;
    TCommandExchange exchange{connection, logins};
    TInstrumentSession session{exchange, QStringLiteral("dev-7")};
    ScriptedLoginPrompt prompt;
    ScriptedDialogService dialogs;
};

inline TMsgData PayloadOf(std::initializer_list<std::uint8_t> bytes)
{
    TMsgData payload{};
    std::size_t i = 0;
    for (const std::uint8_t byte : bytes)
        payload[i++] = byte;
    return payload;
}

inline PeerBytes Prefix(const TMsgData& payload, std::size_t count)
{
    return PeerBytes(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(count));
}
