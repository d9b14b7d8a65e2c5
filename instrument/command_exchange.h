#pragma once
// Every instrument command goes through ExecCommand: the frame exchange plus login on demand,
// the mapping of a few control answers to result codes, and showing every failure at once.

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

    // Same arguments as TTcpIpConnection::TransferFrame; returns 0 or a result code, whose
    // message has been shown already. Logs in on a "login required" answer and sends the request
    // again; a cancelled login gives 41, and so does a login request that is itself answered with
    // "login required".
    std::uint8_t ExecCommand(std::uint8_t& flag, std::uint8_t length, std::uint8_t& answerLength,
                             TMsgData& payload);
    // Logs out the login window of CurrentDevId when there is one (or creates it when forced).
    std::uint8_t LogoutCurrent(bool force);

    TTcpIpConnection& connection() { return connection_; }
    TLoginRegistry& logins() { return logins_; }

    // Registration-service id of the instrument being served.
    QString CurrentDevId;

private:
    // Answers a "login required": 0 when the request is to be sent again, else 41.
    std::uint8_t loginOnDemand();

    TTcpIpConnection& connection_;
    TLoginRegistry& logins_;
};
