// One request out, one answer back: the bytes on the wire, the answer checks, and the link
// failing in every way an instrument or a cable can make it fail.

#include "exchange_fixture.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// Parentheses matter here: braces would choose the initializer-list constructor and give two
// bytes, count and value, instead of count copies of value.
PeerBytes Repeated(std::size_t count, std::uint8_t value)
{
    return PeerBytes(count, value);
}

// Takes the first part by value and appends to that copy, so a case's own arrays stay unchanged
// and calls can be nested to build a whole frame.
PeerBytes Join(PeerBytes a, const PeerBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TransportTest : public ExchangeFixture
{
protected:
    // The flag and the payload are used in both directions: they describe the request on entry and
    // the answer on return. A test that sends twice therefore reuses whatever the first answer
    // left in them unless it sets them again.
    std::uint8_t transfer(std::uint8_t& flag, std::uint8_t length, TMsgData& payload)
    {
        return connection.TransferFrame(flag, length, answerLength, payload);
    }

    std::uint8_t answerLength = 0;
};

struct RequestCase
{
    const char* name;
    std::uint8_t flag;
    PeerBytes payload;
    PeerBytes head; // the first three bytes on the wire
    PeerBytes tail; // sum low, sum high, end byte
};

TEST_F(TransportTest, RequestFramesOnTheWire)
{
    // The second byte carries the length less one in its low seven bits and the control mark in
    // bit 7; the third is its complement. 128 control bytes give 0x80 + 127 = 0xFF and then 0x00.
    // The sum covers the payload only and goes out low byte first: 128 times 0xFF is 32640 =
    // 0x7F80, so 0x80, 0x7F.
    const std::vector<RequestCase> cases = {
        {"control, one byte", 1, {0x11}, {0x42, 0x80, 0x7F}, {0x11, 0x00, 0x45}},
        {"data, one byte", 0, {0x11}, {0x42, 0x00, 0xFF}, {0x11, 0x00, 0x45}},
        {"any flag but 1 is data", 2, {0x05, 0x06}, {0x42, 0x01, 0xFE}, {0x0B, 0x00, 0x45}},
        {"data, 128 bytes", 0, Repeated(128, 0xFF), {0x42, 0x7F, 0x80}, {0x80, 0x7F, 0x45}},
        {"control, 128 bytes", 1, Repeated(128, 0x01), {0x42, 0xFF, 0x00}, {0x80, 0x00, 0x45}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is queued before the request goes out, because transfer() does not return
        // until it has an answer or a failure.
        peer.queueControl({10});
        TMsgData payload{};
        std::copy(c.payload.begin(), c.payload.end(), payload.begin());
        std::uint8_t flag = c.flag;
        ASSERT_EQ(transfer(flag, static_cast<std::uint8_t>(c.payload.size()), payload), 0);
        // The peer keeps the requests of the earlier rounds too, so the one just sent is the last.
        const PeerBytes raw = peer.requests().back().raw;
        EXPECT_EQ(raw, Join(Join(c.head, c.payload), c.tail));
    }
}

struct AnswerCase
{
    const char* name;
    PeerReply reply;
    std::uint8_t result;
    std::uint8_t flag;         // checked when the header was good
    std::uint8_t answerLength; // checked when the header was good
    PeerBytes payload;         // expected start of the buffer afterwards
};

PeerBytes WithByte(PeerBytes bytes, std::size_t index, std::uint8_t value)
{
    bytes[index] = value;
    return bytes;
}

TEST_F(TransportTest, AnswerChecks)
{
    // On the wire this is 42 82 7D, the payload 0A 01 02, the sum 0D 00 and the end byte 45. The
    // cases below spoil single bytes by index: 0 is the start byte, 2 the complement, 6 the low
    // sum byte and 8 the end byte.
    const PeerBytes ack = EncodeFrame(true, {10, 1, 2});
    const PeerBytes block = EncodeFrame(false, {0x33, 4, 5});
    const std::vector<AnswerCase> cases = {
        {"control answer", PeerReply::raw(ack), 0, 1, 3, {10, 1, 2}},
        {"data answer to a control request", PeerReply::raw(block), 0, 0, 3, {0x33, 4, 5}},
        {"128-byte answer", PeerReply::data(Repeated(128, 7)), 0, 0, 128, Repeated(128, 7)},
        {"wrong start byte", PeerReply::raw(WithByte(ack, 0, 0x41)), 4, 9, 9, {0x99, 0x98}},
        {"wrong complement", PeerReply::raw(WithByte(ack, 2, 0x7C)), 4, 9, 9, {0x99, 0x98}},
        {"wrong sum, payload still copied",
         PeerReply::raw(WithByte(ack, 6, 0x0E)),
         4,
         1,
         3,
         {10, 1, 2}},
        {"wrong end byte, payload still copied",
         PeerReply::raw(WithByte(ack, 8, 0x46)),
         4,
         1,
         3,
         {10, 1, 2}},
        {"answer split across writes",
         PeerReply::raw({0x42}).then({0x82, 0x7D, 10}, 30).then({1, 2, 13, 0}, 30).then({0x45}, 30),
         0,
         1,
         3,
         {10, 1, 2}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        peer.queue(c.reply);
        // These two bytes are the request and also a marker: they must still be there when the
        // header is rejected, since the buffer is overwritten only once a header has passed.
        TMsgData payload = PayloadOf({0x99, 0x98});
        // 9 is neither answer kind, and 9 is no length used by these answers, so a rejected header
        // that still wrote either value would show.
        std::uint8_t flag = 9;
        answerLength = 9;
        ASSERT_EQ(transfer(flag, 2, payload), c.result);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(answerLength, c.answerLength);
        EXPECT_EQ(Prefix(payload, c.payload.size()), c.payload);
    }
}

TEST_F(TransportTest, SilenceEndsWithNoResponseAfterItsLimit)
{
    const TFrameTimeouts limits = ShortTimeouts();
    // The header limit applies to each attempt, so silence lasts 3 times 100 ms = 300 ms before
    // the exchange gives up. The body has one limit of its own.
    const int headerWindowMs = limits.headerMs * limits.headerAttempts;
    struct SilenceCase
    {
        const char* name;
        PeerReply reply;
        int limitMs; // the silence the exchange must sit out
    };
    const std::vector<SilenceCase> cases = {
        {"nothing at all", PeerReply::silence(), headerWindowMs},
        {"two header bytes", PeerReply::raw({0x42, 0x82}), headerWindowMs},
        {"good header, body cut short", PeerReply::raw({0x42, 0x82, 0x7D, 10, 1}), limits.bodyMs},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, because the round before ended with the patient limits.
        connection.setTimeouts(limits);
        peer.queue(c.reply);
        TMsgData payload = PayloadOf({12});
        std::uint8_t flag = 1;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(transfer(flag, 1, payload), 3);
        // Not given up before the limit; how much later depends on the machine, not the program.
        EXPECT_GE(timer.elapsed(), c.limitMs);
        // The link stays usable; what came of the cut frame is gone.
        connection.setTimeouts(PatientTimeouts());
        // Had the bytes of the cut frame been kept, they would stand in front of this answer and
        // spoil it.
        peer.queueControl({10, 42});
        ASSERT_EQ(transfer(flag, 1, payload), 0);
        EXPECT_EQ(Prefix(payload, 2), (PeerBytes{10, 42}));
    }
}

TEST_F(TransportTest, PeerClosingDuringTheExchangeIsALinkFailure)
{
    const std::vector<std::pair<const char*, PeerReply>> cases = {
        {"before answering", PeerReply::silence().closing()},
        {"inside the header", PeerReply::raw({0x42}).closing()},
        {"inside the body", PeerReply::raw({0x42, 0x82, 0x7D, 10}).closing()},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Each round ends with the link closed, so the next one needs a new connection.
        ASSERT_TRUE(connection.TcpConnect(peer.host(), peer.port()));
        peer.queue(reply);
        TMsgData payload = PayloadOf({12});
        std::uint8_t flag = 1;
        // A lost link has its own result, apart from 3 for silence and 4 for a bad frame. After it
        // the connection counts as closed, and a further transfer throws instead of returning a
        // code.
        EXPECT_EQ(transfer(flag, 1, payload), 80);
        EXPECT_FALSE(connection.connected());
        EXPECT_THROW(transfer(flag, 1, payload), ENotConnected);
    }
}

// Bytes that arrived before the close must be used up before the close counts as a failure;
// otherwise a complete answer would be lost.
TEST_F(TransportTest, AFrameFollowedByCloseIsStillRead)
{
    peer.queue(PeerReply::control({10, 5}).closing());
    TMsgData payload = PayloadOf({12});
    std::uint8_t flag = 1;
    EXPECT_EQ(transfer(flag, 1, payload), 0);
    EXPECT_EQ(Prefix(payload, 2), (PeerBytes{10, 5}));
}

TEST_F(TransportTest, BytesBehindTheFrameAreDropped)
{
    struct Case
    {
        const char* name;
        PeerBytes bytes;
        std::uint8_t result;
    };
    // The leftovers are chosen to do harm if kept: the first set looks like the header of a
    // three-byte answer, the second holds a complete valid frame with payload 11 that the next
    // transfer would take for its own answer.
    const std::vector<Case> cases = {
        {"behind a good frame", Join(EncodeFrame(true, {10}), {0x42, 0x82, 0x7D, 0xEE}), 0},
        {"behind a rejected header", Join({0x41, 0x80, 0x7F}, EncodeFrame(true, {11})), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.queue(PeerReply::raw(c.bytes));
        TMsgData payload = PayloadOf({12});
        std::uint8_t flag = 1;
        EXPECT_EQ(transfer(flag, 1, payload), c.result);
        peer.queueControl({10, 77});
        ASSERT_EQ(transfer(flag, 1, payload), 0);
        EXPECT_EQ(Prefix(payload, 2), (PeerBytes{10, 77}));
    }
}

// Dropping happens at the end of an exchange, not at the start of the next. A frame that comes in
// between is therefore taken as the answer to the following request.
TEST_F(TransportTest, BytesArrivingAfterTheExchangeStartTheNextAnswer)
{
    peer.queue(PeerReply::control({10, 1}).then(EncodeFrame(true, {10, 2}), 50));
    TMsgData payload = PayloadOf({12});
    std::uint8_t flag = 1;
    ASSERT_EQ(transfer(flag, 1, payload), 0);
    // Longer than the 50 ms delay of the second frame, so that frame has arrived before the next
    // request.
    QThread::msleep(150);
    // The peer says nothing to the second request, so the success below can come only from the
    // late frame.
    peer.queue(PeerReply::silence());
    ASSERT_EQ(transfer(flag, 1, payload), 0);
    EXPECT_EQ(Prefix(payload, 2), (PeerBytes{10, 2}));
}

TEST_F(TransportTest, RefusesWhatCannotBeSent)
{
    TMsgData payload = PayloadOf({12});
    std::uint8_t flag = 1;
    // Lengths run from 1 to 128, because length less one must fit seven bits. The check comes
    // before anything is sent, which the request count at the end confirms for all three refusals.
    EXPECT_THROW(transfer(flag, 0, payload), std::invalid_argument);
    EXPECT_THROW(transfer(flag, 129, payload), std::invalid_argument);
    connection.TcpDisconnect();
    EXPECT_FALSE(connection.connected());
    EXPECT_THROW(transfer(flag, 1, payload), ENotConnected);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST(TransportConnect, AddressLiteralsAndFailures)
{
    TTcpIpConnection connection(ShortTimeouts());
    TestFramePeer v4;
    ASSERT_TRUE(v4.listening());
    EXPECT_TRUE(connection.TcpConnect(QStringLiteral(" 127.0.0.1 "), v4.port()));
    // Connecting again closes the first connection and opens a new one.
    EXPECT_TRUE(connection.TcpConnect(QStringLiteral("127.0.0.1"), v4.port()));
    // 70000 is above 65535, the highest TCP port. The failed attempt also leaves the earlier
    // connection closed.
    EXPECT_FALSE(connection.TcpConnect(QStringLiteral("127.0.0.1"), 70000));
    EXPECT_FALSE(connection.connected());

    // The peer takes a port and gives it up when the lambda returns, which leaves a port number on
    // which nobody is expected to listen.
    const int freePort = [] {
        TestFramePeer closed;
        return closed.port();
    }();
    EXPECT_FALSE(connection.TcpConnect(QStringLiteral("127.0.0.1"), freePort));

    // IPv6 may be switched off on the machine; the checks before this point have run by then, and
    // only the rest is skipped.
    TestFramePeer v6(TestFramePeer::Family::IPv6);
    if (!v6.listening())
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    EXPECT_TRUE(connection.TcpConnect(QStringLiteral("[::1]"), v6.port()));
    EXPECT_TRUE(connection.TcpConnect(QStringLiteral("::1"), v6.port()));
    connection.TcpDisconnect();
    EXPECT_FALSE(connection.connected());
}

} // namespace
