/*
 * Plays the part of a network peer in tests: the constructor binds a loopback port and starts a
 * thread, which cuts the received bytes into frames, records each one and answers it. Test code
 * reaches that thread through the reply queue, the handler and the request list, which share one
 * mutex. The client socket belongs to the thread while it runs, so the destructor joins first and
 * closes afterwards.
 */
#include "tests/support/peer/frame_peer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Also bounds how long an idle thread takes to notice stop_.
constexpr int kPollMs = 10;
constexpr int kHeaderSize = 3;
// Three header bytes, two sum bytes and the end byte; payload length plus this is the size of a
// whole frame.
constexpr int kFrameOverhead = 6;

void sendAll(int fd, const PeerBytes& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // the client has already closed into an error return; SIGPIPE would end the test process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

PeerBytes EncodeFrame(bool control, const PeerBytes& payload)
{
    // The low seven bits hold the payload length minus one, so 1 to 128 bytes fit, and bit 7 marks
    // a control frame: a control payload of 2 bytes gives 0x81, with 0x7E as complement.
    const auto lengthByte =
        static_cast<std::uint8_t>(((payload.size() - 1) & 0x7F) | (control ? 0x80 : 0));
    PeerBytes frame{0x42, lengthByte, static_cast<std::uint8_t>(~lengthByte)};
    std::uint16_t sum = 0;
    for (const std::uint8_t byte : payload) {
        frame.push_back(byte);
        sum = static_cast<std::uint16_t>(sum + byte);
    }
    frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(sum >> 8));
    frame.push_back(0x45);
    return frame;
}

PeerReply PeerReply::control(const PeerBytes& payload)
{
    return raw(EncodeFrame(true, payload));
}

PeerReply PeerReply::data(const PeerBytes& payload)
{
    return raw(EncodeFrame(false, payload));
}

PeerReply PeerReply::raw(const PeerBytes& bytes)
{
    PeerReply reply;
    reply.writes.push_back({bytes, 0});
    return reply;
}

PeerReply PeerReply::silence()
{
    return PeerReply();
}

PeerReply& PeerReply::then(const PeerBytes& bytes, int delayMs)
{
    writes.push_back({bytes, delayMs});
    return *this;
}

PeerReply& PeerReply::closing()
{
    closeAfter = true;
    return *this;
}

TestFramePeer::TestFramePeer(Family family) : family_(family)
{
    const int domain = family == Family::IPv4 ? AF_INET : AF_INET6;
    listenFd_ = ::socket(domain, SOCK_STREAM, 0);
    if (listenFd_ < 0)
        return;
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    int bound = -1;
    if (family == Family::IPv4) {
        // The port stays 0, so the system picks a free one and peers running side by side do not
        // collide; getsockname reads it back below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        bound = ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (bound != 0 || ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        // listening() tests this value. No thread exists yet, so the destructor has nothing to
        // join.
        listenFd_ = -1;
        return;
    }
    sockaddr_storage actual{};
    socklen_t size = sizeof actual;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&actual), &size);
    port_ = family == Family::IPv4 ? ntohs(reinterpret_cast<sockaddr_in*>(&actual)->sin_port)
                                   : ntohs(reinterpret_cast<sockaddr_in6*>(&actual)->sin6_port);
    // Started last because run() reads listenFd_ without a lock.
    thread_ = std::thread([this] { run(); });
}

TestFramePeer::~TestFramePeer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    closeClient();
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

QString TestFramePeer::host() const
{
    return family_ == Family::IPv4 ? QStringLiteral("127.0.0.1") : QStringLiteral("::1");
}

void TestFramePeer::queue(const PeerReply& reply)
{
    const std::lock_guard lock(mutex_);
    replies_.push_back(reply);
}

void TestFramePeer::queueControl(std::initializer_list<std::uint8_t> payload)
{
    queue(PeerReply::control(PeerBytes(payload)));
}

void TestFramePeer::queueData(const PeerBytes& payload)
{
    queue(PeerReply::data(payload));
}

void TestFramePeer::setHandler(Handler handler)
{
    const std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<PeerFrame> TestFramePeer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t TestFramePeer::requestCount() const
{
    const std::lock_guard lock(mutex_);
    return requests_.size();
}

std::vector<PeerBytes> TestFramePeer::requestPayloads() const
{
    const std::lock_guard lock(mutex_);
    std::vector<PeerBytes> payloads;
    for (const PeerFrame& frame : requests_)
        payloads.push_back(frame.payload);
    return payloads;
}

void TestFramePeer::closeClient()
{
    if (clientFd_ >= 0)
        ::close(clientFd_);
    // Makes a repeated call harmless and tells run() and answer() that no client is left.
    clientFd_ = -1;
}

void TestFramePeer::run()
{
    PeerBytes pending;
    while (!stop_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {clientFd_, POLLIN, 0}};
        // Without a client only the listening socket is polled, and the check of count below keeps
        // fds[1] out of use.
        const int count = clientFd_ >= 0 ? 2 : 1;
        if (::poll(fds, static_cast<nfds_t>(count), kPollMs) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd >= 0) {
                // A new connection replaces the current one. Bytes left in pending are dropped so
                // that they cannot run into the new client's first frame, and the loop restarts
                // because fds[1] still describes the old socket.
                closeClient();
                clientFd_ = fd;
                pending.clear();
                ++connections_;
                continue;
            }
        }
        if (count < 2 || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        std::uint8_t buffer[512];
        const ssize_t n = ::recv(clientFd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closeClient();
            continue;
        }
        pending.insert(pending.end(), buffer, buffer + n);
        // One receive can bring several frames or a piece of one; an incomplete frame waits in
        // pending for more bytes. A length byte of 0x81 means 2 payload bytes, so 8 bytes must be
        // there.
        while (pending.size() >= kHeaderSize) {
            const std::size_t length = static_cast<std::size_t>((pending[1] & 0x7F) + 1);
            if (pending.size() < length + kFrameOverhead)
                break;
            PeerFrame frame;
            frame.raw.assign(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(
                                                                    length + kFrameOverhead));
            frame.control = (pending[1] & 0x80) != 0;
            frame.payload.assign(pending.begin() + kHeaderSize,
                                 pending.begin() +
                                     static_cast<std::ptrdiff_t>(kHeaderSize + length));
            pending.erase(pending.begin(),
                          pending.begin() + static_cast<std::ptrdiff_t>(length + kFrameOverhead));
            {
                // Recorded before the answer goes out, so a test that has received the reply
                // already finds its request in the list.
                const std::lock_guard lock(mutex_);
                requests_.push_back(frame);
            }
            answer(frame);
            // The answer may have closed the connection, and the bytes still pending came from it.
            if (clientFd_ < 0)
                break;
        }
    }
}

void TestFramePeer::answer(const PeerFrame& request)
{
    PeerReply reply;
    Handler handler;
    {
        // A queued reply goes before the handler. The handler is copied and called after the lock
        // is released, so it may itself call queue() or requests(); the mutex is not recursive.
        const std::lock_guard lock(mutex_);
        if (!replies_.empty()) {
            reply = replies_.front();
            replies_.pop_front();
        } else {
            handler = handler_;
        }
    }
    if (handler)
        reply = handler(request);
    // Pauses block the whole thread: no further request is read until the reply is out.
    for (const PeerWrite& write : reply.writes) {
        if (write.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(write.delayMs));
        if (clientFd_ >= 0)
            sendAll(clientFd_, write.bytes);
    }
    if (reply.closeAfter)
        closeClient();
}
