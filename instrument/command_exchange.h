#pragma once
// Every instrument command goes through ExecCommand: the frame exchange plus login on demand and
// the mapping of a few control answers to result codes. It shows nothing: an interactive
// operation reports its failure once, where it ends (the main window's actions, the users
// window), and a polling one stays quiet and only uses the code.

#include "core/model/records.h"
#include "instrument/frame_transport.h"

#include <QString>
#include <cstdint>

class TLoginRegistry;

// Control answer codes (answer payload byte 0 of a control frame).
constexpr std::uint8_t kAnswerAcknowledge = 10;
constexpr std::uint8_t kAnswerRefusal = 11;
constexpr std::uint8_t kAnswerEndOfChunks = 21;
constexpr std::uint8_t kAnswerNoData = 24;
constexpr std::uint8_t kAnswerEndOfRecords = 25;
constexpr std::uint8_t kAnswerLaterVersion = 27;
constexpr std::uint8_t kAnswerTransferIncomplete = 28;
constexpr std::uint8_t kAnswerLoginRequired = 29;
constexpr std::uint8_t kAnswerLogin = 30;
// Control answers of the link itself, turned into the matching result codes.
constexpr std::uint8_t kAnswerFrameError = 231;  // result 4
constexpr std::uint8_t kAnswerNoResponse = 232;  // result 3
constexpr std::uint8_t kAnswerLinkTimeout = 240; // result 80

class TCommandExchange
{
public:
    TCommandExchange(TTcpIpConnection& connection, TLoginRegistry& logins);

    // Same arguments as TTcpIpConnection::TransferFrame; returns 0 or a result code. Logs in on a
    // "login required" answer and sends the request again; a cancelled login gives 41, and so does
    // a login request that is itself answered with "login required".
    std::uint8_t ExecCommand(std::uint8_t& flag, std::uint8_t length, std::uint8_t& answerLength,
                             TMsgData& payload);
    // Logs out the login window of the served id when there is one (or creates it when forced).
    std::uint8_t LogoutCurrent(bool force);
    // Registration-service id of the instrument being served (empty outside a session).
    const QString& servedDevId() const { return servedDevId_; }

    TTcpIpConnection& connection() { return connection_; }
    TLoginRegistry& logins() { return logins_; }

private:
    friend class TInstrumentSession;

    // Answers a "login required": 0 when the request is to be sent again, else 41.
    std::uint8_t loginOnDemand();

    TTcpIpConnection& connection_;
    TLoginRegistry& logins_;
    QString servedDevId_;
};
