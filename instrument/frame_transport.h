#pragma once
// The one TCP link to the instrument being served: one request frame out, one answer frame back.
//
// The frame bytes are built and taken apart in frame_codec.h.
// Every wait is bounded: an instrument that falls silent gives result 3 within the answer
// timeouts below, never a frozen program.

#include "core/model/codec.h"
#include "core/model/records.h"
#include "core/model/result_codes.h"
#include "instrument/frame_codec.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

class QTcpSocket;

struct TFrameTimeouts
{
    int connectMs = 10000;
    int headerMs = 1000;    // first three answer bytes
    int bodyMs = 60000;     // rest of the answer once a good header arrived
    int headerAttempts = 5; // header waits before giving up with result 3
};

// A frame was to be sent while no connection is open (never connected, or closed by the peer
// in an earlier exchange). Not a result code: the access routine turns it into one.
class ENotConnected : public std::runtime_error
{
public:
    ENotConnected() : std::runtime_error("Not Connected") {}
};

class TTcpIpConnection
{
public:
    explicit TTcpIpConnection(TFrameTimeouts timeouts = {});
    ~TTcpIpConnection();

    TTcpIpConnection(const TTcpIpConnection&) = delete;
    TTcpIpConnection& operator=(const TTcpIpConnection&) = delete;

    // An IPv4 literal connects over IPv4, an IPv6 literal (brackets allowed) over IPv6, a host
    // name over either. Closes a connection still open first. False when not connected afterwards.
    bool TcpConnect(const QString& host, int port);
    void TcpDisconnect();
    bool connected() const;

    // One exchange; see frame_transport.cpp. Returns 0, 3 (no answer), 4 (malformed frame) or
    // 80 (socket error, or the peer closed the connection during the exchange). Throws
    // ENotConnected without a connection and std::invalid_argument for a length outside 1..128.
    std::uint8_t TransferFrame(std::uint8_t& flag, std::uint8_t length, std::uint8_t& answerLength,
                               TMsgData& payload);

    const TFrameTimeouts& timeouts() const { return timeouts_; }
    void setTimeouts(const TFrameTimeouts& timeouts) { timeouts_ = timeouts; }

private:
    TFrameTimeouts timeouts_;
    std::unique_ptr<QTcpSocket> socket_;
};

// Writes the template with "%s" replaced by the bytes as upper-case hexadecimal pairs separated
// by blanks to the instrument debug output; formats nothing while that output is off.
void WriteFrameDebugLine(const char* textTemplate, ConstBytes bytes);
