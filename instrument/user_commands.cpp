// Users and live values.
//
// User names travel in the instrument code page of language 0 and user numbers low byte first,
// whatever the module's own language and byte order.

#include "core/model/codec.h"
#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"
#include "instrument/command_request.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_log.h"
#include "instrument/user_id.h"

namespace {

constexpr std::uint32_t kUserLanguage = 0;
constexpr int kLoginNamePosition = 3;
// End of the login frame: the command byte, two PIN bytes and a 26-byte name field, 3 + 26 = 29.
constexpr int kLoginLength = 29;
constexpr int kUserIdPosition = 2;
// 2 + 32 = 34 bytes: the command, the slot, then the user record in bytes 2 to 33.
constexpr int kCreateUserLength = kUserIdPosition + TUserId::GetSize();
constexpr std::uint8_t kResultLoginAnswerFailed = 42;

// Fills the response from the frame whether or not the exchange succeeded, so a caller checks
// `err` before it uses the data. Even then Data[0] has to be looked at, since it tells an
// acknowledge from another answer.
TMsgResponse requestResponse(TCommandExchange& exchange,
                             std::initializer_list<std::uint8_t> request, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, request);
    TMsgResponse response;
    response.Data = frame.payload;
    response.Lenght = frame.answerLength;
    return response;
}

} // namespace

TMsgResponse RequestResultValue(TCommandExchange& exchange, std::uint8_t component,
                                std::uint8_t result, std::uint8_t item, std::uint8_t& err)
{
    return requestResponse(exchange, {kCmdRequestResult, component, result, item}, err);
}

TMsgResponse RequestSensorResult(TCommandExchange& exchange, std::uint8_t component,
                                 std::uint8_t sensor, std::uint8_t& err)
{
    qCDebug(lcInstrument).noquote()
        << QStringLiteral("ResultIndex Requrested %1, %2").arg(component).arg(sensor);
    // Item 0 is the current value, the first of the value kinds; the other kinds need
    // RequestResultValue.
    return requestResponse(exchange, {kCmdRequestResult, component, sensor, 0}, err);
}

TMsgResponse RequestComponentResult(TCommandExchange& exchange, std::uint8_t component,
                                    std::uint8_t& err)
{
    return requestResponse(exchange, {kCmdRequestResult, component, 0, 0}, err);
}

void UserLogin(TCommandExchange& exchange, const QString& name, std::uint16_t pin,
               std::uint8_t& err)
{
    TCommandFrame frame;
    frame.payload[0] = kCmdUserLogin;
    // The PIN takes bytes 1 and 2, low byte first: 1234 is 0x04D2 and goes out as D2 04.
    WriteFrameWord(pin, frame.payload, 1, kLittleEndian);
    // The last argument is the offset where the field ends, not its length; it equals the frame
    // length because the name is the last field.
    WriteFrameString(name, kUserLanguage, frame.payload, kLoginNamePosition, kLoginLength);
    err = SendFrame(exchange, frame, kLoginLength);
    // Control 30 answers a refused login. Mapping it only after a failed exchange, as the older
    // rule did, would report every refused login as a success.
    if (frame.payload[0] == kAnswerLogin && (err != kResultOk || frame.isControl(kAnswerLogin)))
        err = kResultLoginAnswerFailed;
}

void UserLogout(TCommandExchange& exchange, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdUserLogout});
}

void CreateUser(TCommandExchange& exchange, std::uint8_t slot, const QString& name,
                std::int16_t pin, std::uint16_t level, std::int16_t loginTrials, std::uint8_t& err)
{
    qCDebug(lcInstrument) << "Creating User";
    TCommandFrame frame;
    frame.payload[0] = kCmdCreateUser;
    frame.payload[1] = slot;
    // The view writes straight into the payload, so the setters below fill the frame and nothing
    // is copied back. The record's offsets shift by 2 here: PIN at byte 28, level at 30, login
    // attempts at 32.
    TUserId user(frame.payload, kUserIdPosition, kUserLanguage, kLittleEndian);
    user.setUserName(name);
    user.setPIN(pin);
    user.setLevel(level);
    user.setLogInTrials(loginTrials);
    err = SendFrame(exchange, frame, kCreateUserLength);
}

void DeleteUser(TCommandExchange& exchange, std::uint8_t slot, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdDeleteUser, slot});
}

// `err` covers the exchange alone. In an acknowledged answer the user record starts at byte 1, one
// byte earlier than in the create command, which also carries the slot.
TMsgResponse ReadUser(TCommandExchange& exchange, std::uint8_t slot, std::uint8_t& err)
{
    return requestResponse(exchange, {kCmdReadUser, slot}, err);
}
