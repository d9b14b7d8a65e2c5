#include "instrument/frame_transport.h"

#include "instrument/instrument_log.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>
#include <array>

// Blocking exchange in the GUI thread: waitFor* calls poll the socket without running the event
// loop, so nothing else runs during an exchange, and every one of them is given what is left of a
// named deadline. Silence before a good header ends with result 3 after headerMs × headerAttempts,
// silence inside a frame after bodyMs.
//
// A peer that closes the connection during an exchange gives result 80, the code of a failed
// transmission link: the instrument did not fall silent, the link is gone, and the read-out must
// not spend its two forgiven retries of result 3 on a socket that can no longer answer.

namespace {

enum class WaitOutcome { Ready, TimedOut, Closed };

WaitOutcome waitForBytes(QTcpSocket& socket, qint64 count, const QDeadlineTimer& deadline)
{
    // Bytes buffered before the peer closed stay readable, so look at them first.
    while (socket.bytesAvailable() < count) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return WaitOutcome::Closed;
        if (deadline.hasExpired())
            return WaitOutcome::TimedOut;
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
            socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() < count)
            return WaitOutcome::Closed;
    }
    return WaitOutcome::Ready;
}

std::uint8_t resultOf(WaitOutcome outcome)
{
    return outcome == WaitOutcome::TimedOut ? kResultNoResponse : kResultTransmissionTimeout;
}

bool writeAll(QTcpSocket& socket, const std::uint8_t* bytes, qint64 count,
              const QDeadlineTimer& deadline)
{
    if (socket.write(reinterpret_cast<const char*>(bytes), count) != count)
        return false;
    // Hand the frame to the system at once; waiting for writability first costs a poll per frame.
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            continue;
        // A full send buffer is not a socket error: the answer wait decides.
        return socket.state() == QAbstractSocket::ConnectedState;
    }
    return true;
}

} // namespace

void WriteFrameDebugLine(const char* textTemplate, ConstBytes bytes)
{
    if (!lcInstrument().isDebugEnabled())
        return;
    QString hex;
    hex.reserve(static_cast<qsizetype>(bytes.size() * 3));
    for (const std::uint8_t byte : bytes) {
        if (!hex.isEmpty())
            hex += QLatin1Char(' ');
        hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    qCDebug(lcInstrument).noquote()
        << QString::fromLatin1(textTemplate).replace(QLatin1String("%s"), hex);
}

TTcpIpConnection::TTcpIpConnection(TFrameTimeouts timeouts)
    : timeouts_(timeouts), socket_(std::make_unique<QTcpSocket>())
{
}

TTcpIpConnection::~TTcpIpConnection() = default;

bool TTcpIpConnection::TcpConnect(const QString& host, int port)
{
    QString address = host.trimmed();
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    QAbstractSocket::NetworkLayerProtocol protocol = QAbstractSocket::AnyIPProtocol;
    QHostAddress literal;
    if (literal.setAddress(address))
        protocol = literal.protocol();

    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort(); // also drops whatever is still buffered
    if (port < 0 || port > 65535 || address.isEmpty())
        return false;

    socket_->connectToHost(address, static_cast<quint16>(port), QIODevice::ReadWrite, protocol);
    if (!socket_->waitForConnected(timeouts_.connectMs))
        socket_->abort();
    return connected();
}

void TTcpIpConnection::TcpDisconnect()
{
    if (connected())
        socket_->abort();
}

bool TTcpIpConnection::connected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

std::uint8_t TTcpIpConnection::TransferFrame(std::uint8_t& flag, std::uint8_t length,
                                             std::uint8_t& answerLength, TMsgData& payload)
{
    if (length < 1 || length > kMsgDataSize)
        throw std::invalid_argument("Frame payload length must be 1 to 128");
    if (!connected())
        throw ENotConnected();

    const auto frame = BuildFrame(flag, length, payload);
    WriteFrameDebugLine("Writing to Device = %s", frame);
    const int headerWindowMs = timeouts_.headerMs * std::max(1, timeouts_.headerAttempts);
    const QDeadlineTimer headerDeadline(headerWindowMs);
    std::array<std::uint8_t, kMaxFrameSize> bytes{};
    std::uint8_t result = 0;
    if (!writeAll(*socket_, frame.data(), length + kFrameOverhead, headerDeadline)) {
        result = kResultTransmissionTimeout;
    } else if (const WaitOutcome header = waitForBytes(*socket_, kFrameHeaderSize, headerDeadline);
               header != WaitOutcome::Ready) {
        result = resultOf(header);
    } else {
        socket_->read(reinterpret_cast<char*>(bytes.data()), kFrameHeaderSize);
        TFrameParse parse = ParseFrame(ConstBytes(bytes.data(), kFrameHeaderSize), payload);
        if (parse.status == TFrameStatus::BadHeader) {
            result = FrameResultCode(parse.status);
            WriteFrameDebugLine("Received from Device = %s",
                                ConstBytes(bytes.data(), kFrameHeaderSize));
        } else {
            flag = parse.flag;
            answerLength = parse.length;
            const qint64 bodySize = static_cast<qint64>(parse.size) - kFrameHeaderSize;
            const WaitOutcome body =
                waitForBytes(*socket_, bodySize, QDeadlineTimer(timeouts_.bodyMs));
            if (body != WaitOutcome::Ready) {
                result = resultOf(body);
            } else {
                socket_->read(reinterpret_cast<char*>(bytes.data() + kFrameHeaderSize), bodySize);
                parse = ParseFrame(ConstBytes(bytes.data(), parse.size), payload);
                result = FrameResultCode(parse.status);
                WriteFrameDebugLine("Received from Device = %s",
                                    ConstBytes(bytes.data() + kFrameHeaderSize,
                                               static_cast<std::size_t>(bodySize)));
            }
        }
    }
    // Whatever came behind the frame, or a frame cut short, must not become the start of the
    // next answer.
    socket_->readAll();
    return result;
}
