#pragma once
// A scripted instrument for tests: a TCP server on loopback, in its own thread, that records
// every request frame and answers each with the next queued reply (or, with an empty queue, with
// what a handler returns; without either it stays silent). Replies can be split into several
// writes with pauses, cut short, followed by stray bytes, or followed by closing the connection.

#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

using PeerBytes = std::vector<std::uint8_t>;

// A whole frame: 'B', length byte, complement, payload, sum (low byte first), 'E'.
PeerBytes EncodeFrame(bool control, const PeerBytes& payload);

// One request as it arrived.
struct PeerFrame
{
    bool control = false;
    PeerBytes payload;
    PeerBytes raw; // the frame bytes exactly as received
};

struct PeerWrite
{
    PeerBytes bytes;
    int delayMs = 0; // pause before this write
};

struct PeerReply
{
    std::vector<PeerWrite> writes; // none: the peer stays silent
    bool closeAfter = false;       // close the connection after the writes

    static PeerReply control(const PeerBytes& payload);
    static PeerReply data(const PeerBytes& payload);
    static PeerReply raw(const PeerBytes& bytes);
    static PeerReply silence();

    // Appends bytes written after a pause.
    PeerReply& then(const PeerBytes& bytes, int delayMs = 0);
    PeerReply& closing();
};

class TestFramePeer
{
public:
    enum class Family { IPv4, IPv6 };
    using Handler = std::function<PeerReply(const PeerFrame& request)>;

    explicit TestFramePeer(Family family = Family::IPv4);
    ~TestFramePeer();

    TestFramePeer(const TestFramePeer&) = delete;
    TestFramePeer& operator=(const TestFramePeer&) = delete;

    // False when the loopback address of the family cannot be bound (no IPv6 on the machine).
    bool listening() const { return listenFd_ >= 0; }
    QString host() const;
    int port() const { return port_; }

    void queue(const PeerReply& reply);
    void queueControl(std::initializer_list<std::uint8_t> payload);
    void queueData(const PeerBytes& payload);
    // Runs in the peer's thread for every request that finds the queue empty.
    void setHandler(Handler handler);

    std::vector<PeerFrame> requests() const;
    std::size_t requestCount() const;
    // Payloads of the requests, in order (the part tests usually compare).
    std::vector<PeerBytes> requestPayloads() const;
    int connectionCount() const { return connections_; }

private:
    void run();
    void answer(const PeerFrame& request);
    void closeClient();

    Family family_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::deque<PeerReply> replies_;
    Handler handler_;
    std::vector<PeerFrame> requests_;
    std::thread thread_;
};
