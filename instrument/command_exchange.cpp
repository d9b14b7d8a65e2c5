#include "instrument/command_exchange.h"

#include "core/model/result_codes.h"
#include "core/text/float_text.h"
#include "instrument/instrument_log.h"
#include "instrument/login_registry.h"

#include <QElapsedTimer>

// The login of an instrument runs through this exchange as well (the login window sends its
// login command here). An instrument that answers the login command itself with "login required"
// would lead back into the login without end; such a nested request fails with 41 instead, the
// login counts as failed, and the user sees the login window again (or cancels it).

namespace {

constexpr int kElapsedPrecision = 10;
constexpr int kElapsedDecimals = 3;

// Marks a login of one instrument as under way for as long as it runs.
class LoginScope
{
public:
    explicit LoginScope(TLoginState& state) : state_(state) { state_.loginInProgress = true; }
    ~LoginScope() { state_.loginInProgress = false; }
    LoginScope(const LoginScope&) = delete;
    LoginScope& operator=(const LoginScope&) = delete;

private:
    TLoginState& state_;
};

std::uint8_t controlAnswerResult(std::uint8_t code)
{
    switch (code) {
    case kAnswerFrameError:
        return kResultFrameError;
    case kAnswerNoResponse:
        return kResultNoResponse;
    case kAnswerLinkTimeout:
        return kResultTransmissionTimeout;
    default:
        return kResultOk;
    }
}

} // namespace

TCommandExchange::TCommandExchange(TTcpIpConnection& connection, TLoginRegistry& logins)
    : connection_(connection), logins_(logins)
{
}

std::uint8_t TCommandExchange::ExecCommand(std::uint8_t& flag, std::uint8_t length,
                                           std::uint8_t& answerLength, TMsgData& payload)
{
    // The answer overwrites the request; keep it (and its frame kind) for a send after a login.
    const TMsgData request = payload;
    const std::uint8_t requestFlag = flag;
    const bool timed = lcInstrument().isDebugEnabled();
    QElapsedTimer timer;
    std::uint8_t result = kResultOk;
    for (;;) {
        if (timed) {
            qCDebug(lcInstrument) << "Command is getting executed";
            timer.start();
        }
        result = connection_.TransferFrame(flag, length, answerLength, payload);
        if (result != kResultOk || flag != 1)
            break;
        if (payload[0] == kAnswerLoginRequired) {
            result = loginOnDemand();
            if (result != kResultOk)
                break;
            payload = request;
            flag = requestFlag;
            continue;
        }
        result = controlAnswerResult(payload[0]);
        break;
    }
    if (timed) {
        const double elapsedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        qCDebug(lcInstrument).noquote()
            << QStringLiteral("Command executed in ") +
                   FloatToStrF(elapsedMs, ffFixed, kElapsedPrecision, kElapsedDecimals,
                               RegionalFormatSettings()) +
                   QStringLiteral(" ms");
    }
    return result;
}

std::uint8_t TCommandExchange::loginOnDemand()
{
    TLoginState& state = logins_.obtain(servedDevId_);
    if (state.loginInProgress)
        return kResultLoginCancelled;
    const LoginScope scope(state);
    if (state._succeeded && !state._loggedIn) {
        // Whatever the outcome, the request goes again: a failed silent login leaves _succeeded
        // false, so the next "login required" shows the window instead of retrying.
        const bool accepted = state.login(*this) == kResultOk;
        state._succeeded = accepted;
        state._loggedIn = accepted;
        return kResultOk;
    }
    TLoginPrompt* prompt = logins_.prompt();
    if (prompt && prompt->askLogin(servedDevId_, state, *this))
        return kResultOk;
    return kResultLoginCancelled;
}

std::uint8_t TCommandExchange::LogoutCurrent(bool force)
{
    TLoginState* state = force ? &logins_.obtain(servedDevId_) : logins_.find(servedDevId_);
    if (!state)
        return kResultOk;
    return state->logout(*this);
}
