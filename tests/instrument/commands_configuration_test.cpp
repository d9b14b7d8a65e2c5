// Component information with its configuration blocks, read and written in the one-frame layout
// of device types 1 to 3 and the chunked transfer of device type 4.

#include "commands_blocks.h"
#include "exchange_fixture.h"
#include "instrument/instrument_commands.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kSlot = 5;

// The peer is scripted: a test queues the answers in the order the requests will come, makes the
// call, and then compares the result and the recorded requests. The record keeps growing within a
// test, so later checks use running totals or a count taken beforehand.
class ConfigurationTest : public ExchangeFixture
{
protected:
    // The error byte starts at 99, a value no test expects, so a result of 0 proves that the call
    // set it.
    std::uint8_t read(TComponentInformation& info)
    {
        std::uint8_t err = 99;
        ReadComponentInformation(exchange, kSlot, info, err);
        return err;
    }

    // The device type and byte order are handed over directly instead of being read from the
    // instrument, so no identification request comes before the write and the first recorded
    // request is the write itself.
    std::uint8_t write(std::uint8_t deviceType, const TComponentInformation& info,
                       std::uint32_t byteOrder)
    {
        TTOVR_ModuleID id;
        id.DeviceType = deviceType;
        id.ByteOrder = byteOrder;
        std::uint8_t err = 99;
        WriteComponentConfiguration(exchange, kSlot, id, info, err);
        return err;
    }

    // Returns the requests recorded from index first on, which keeps the traffic of earlier steps
    // out of a comparison; first must not exceed the number recorded so far.
    std::vector<PeerBytes> requestsFrom(std::size_t first) const
    {
        std::vector<PeerBytes> payloads = peer.requestPayloads();
        return std::vector<PeerBytes>(payloads.begin() + static_cast<std::ptrdiff_t>(first),
                                      payloads.end());
    }
};

// Puts the acknowledge byte 10 in front, so 127 block bytes become an answer of 128 bytes. The
// reader must drop that byte before storing the block.
PeerBytes Acknowledged(const PeerBytes& bytes)
{
    PeerBytes answer(bytes.size() + 1);
    answer[0] = 10;
    std::copy(bytes.begin(), bytes.end(), answer.begin() + 1);
    return answer;
}

PeerBytes BlockStart(const TComponentConfiguration& block, std::size_t count)
{
    return PeerBytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
}

// Checks that the rest of the record was left untouched. With first equal to the block's size the
// range is empty and the result is true.
bool AllZeroFrom(const TComponentConfiguration& block, std::size_t first)
{
    return std::all_of(block.begin() + static_cast<std::ptrdiff_t>(first), block.end(),
                       [](std::uint8_t b) { return b == 0; });
}

TEST_F(ConfigurationTest, DeviceType4ReadsTheBlockInChunksUntilTheEndMarker)
{
    peer.queue(PeerReply::control(ModuleIdAnswer(4)));
    peer.queue(PeerReply::control(ComponentInfoAnswer(4, {6, QStringLiteral("Spec"), 200})));
    peer.queueControl({10});
    // Counting starts at 1 rather than 0, so the first stored byte can be told from the zeros of
    // an unfilled record.
    const PeerBytes block = CountingBytes(200, 1);
    peer.queueData(PeerBytes(block.begin(), block.begin() + 128));
    peer.queueData(PeerBytes(block.begin() + 128, block.end()));
    // The 200 bytes arrive as 128 + 72. The reader then has everything but still sends a third
    // request 37, and this answer ends the transfer.
    peer.queueControl({21});

    TComponentInformation info;
    EXPECT_EQ(read(info), 0);
    EXPECT_EQ(peer.requestPayloads(),
              (std::vector<PeerBytes>{
                  ModuleIdRequestWithVersion(), {3, kSlot}, {36, kSlot}, {37}, {37}, {37}}));
    EXPECT_EQ(info.ComponentName, QStringLiteral("Spec"));
    EXPECT_EQ(info.ComponentConfigurationBlockSize, 200u);
    EXPECT_EQ(BlockStart(info.ComponentConfiguration, 200), block);
    EXPECT_TRUE(AllZeroFrom(info.ComponentConfiguration, 200));
}

// Instruments that send more than the block holds, or a block size beyond the record.
TEST_F(ConfigurationTest, DeviceType4NeverWritesPastTheBlockOrTheRecord)
{
    struct Case
    {
        const char* name;
        std::uint32_t blockSize;
        std::size_t kept;
    };
    // In the first row the announced size is the limit, in the second the record: 0x7FFF is 32767,
    // far more than the 4096 bytes there is room for.
    const std::vector<Case> cases = {
        {"more chunks than the block size", 100, 100},
        {"block size beyond 4096", 0x7FFF, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = peer.requestCount();
        peer.queue(PeerReply::control(ModuleIdAnswer(4)));
        peer.queue(
            PeerReply::control(ComponentInfoAnswer(4, {6, QStringLiteral("Spec"), c.blockSize})));
        peer.queueControl({10});
        // Never an end marker: 128-byte chunks for as long as they are asked for.
        peer.setHandler([](const PeerFrame&) { return PeerReply::data(CountingBytes(128, 9)); });

        TComponentInformation info;
        EXPECT_EQ(read(info), 0);
        peer.setHandler(nullptr);
        // Three requests are not chunks: the identification, the component information and the
        // start of the transfer.
        const std::size_t chunks = peer.requestCount() - before - 3;
        // For 100 bytes this gives 0 + 1 = 1, as the first chunk already exceeds the size. For
        // 4096 it gives 32 + 1 = 33: 32 chunks fill the record exactly, one more is requested, and
        // its bytes must be dropped.
        EXPECT_EQ(chunks, c.kept / 128 + 1);
        // Looks at the last byte that may be kept. For 100 that is byte 99 of the chunk, with the
        // value 9 + 99 = 108; for 4096 it is byte 4095 % 128 = 127 of the last stored chunk.
        EXPECT_EQ(info.ComponentConfiguration[c.kept - 1],
                  CountingBytes(128, 9)[(c.kept - 1) % 128]);
        if (c.kept < 4096) {
            EXPECT_TRUE(AllZeroFrom(info.ComponentConfiguration, c.kept));
        }
    }
}

TEST_F(ConfigurationTest, DeviceType4StopsWithoutAcknowledgeOrOnAnyControlAnswer)
{
    peer.queue(PeerReply::control(ModuleIdAnswer(4)));
    peer.queue(PeerReply::control(ComponentInfoAnswer(4, {6, QStringLiteral("Spec"), 300})));
    // The start of the transfer is refused, so no chunk is requested. The read still reports 0,
    // because the component information itself arrived.
    peer.queueControl({11, 3});
    TComponentInformation info;
    EXPECT_EQ(read(info), 0);
    EXPECT_EQ(peer.requestCount(), 3u);

    peer.queue(PeerReply::control(ModuleIdAnswer(4)));
    peer.queue(PeerReply::control(ComponentInfoAnswer(4, {6, QStringLiteral("Spec"), 300})));
    peer.queueControl({10});
    peer.queueData(CountingBytes(128));
    // A refusal in the middle ends the loop just as the end marker does. The total is 3 + 5 = 8
    // requests, and the 128 bytes already received stay in the block.
    peer.queueControl({11, 1});
    EXPECT_EQ(read(info), 0);
    EXPECT_EQ(peer.requestCount(), 8u);
    EXPECT_EQ(BlockStart(info.ComponentConfiguration, 128), CountingBytes(128));
}

TEST_F(ConfigurationTest, OlderDevicesReadBlockAndExtendedBlock)
{
    // One frame carries the acknowledge byte and 127 block bytes. The two blocks start at 50 and
    // 150, so they differ at every position and a mix-up between them is noticed.
    const PeerBytes block = CountingBytes(127, 50);
    const PeerBytes extended = CountingBytes(127, 150);
    struct Case
    {
        const char* name;
        std::uint32_t blockSize;
        bool extended;
        std::size_t kept;
    };
    // The smaller of the announced size and 127 is kept: 40 of the 127 bytes sent in the first two
    // rows, and 127 in the last, although 200 were announced.
    const std::vector<Case> cases = {
        {"block only", 40, false, 40},
        {"block and extended block", 40, true, 40},
        {"block size beyond one frame", 200, false, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = peer.requestCount();
        peer.queue(PeerReply::control(ModuleIdAnswer(2)));
        peer.queue(PeerReply::control(
            ComponentInfoAnswer(2, {2, QStringLiteral("Temp"), c.blockSize, c.extended})));
        peer.queue(PeerReply::control(Acknowledged(block)));
        if (c.extended)
            peer.queue(PeerReply::control(Acknowledged(extended)));

        TComponentInformation info;
        EXPECT_EQ(read(info), 0);
        std::vector<PeerBytes> expected{ModuleIdRequestWithVersion(), {3, kSlot}, {4, kSlot}};
        // Command 29 is expected only when the component's availability bit announces an extended
        // block; otherwise the peer would have no answer queued for it.
        if (c.extended)
            expected.push_back({29, kSlot});
        EXPECT_EQ(requestsFrom(before), expected);
        EXPECT_EQ(BlockStart(info.ComponentConfiguration, c.kept),
                  PeerBytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.kept)));
        // The instrument sent 127 bytes whatever size it announced, so with 40 this proves that
        // the other 87 were dropped.
        EXPECT_TRUE(AllZeroFrom(info.ComponentConfiguration, c.kept));
        if (c.extended) {
            // The announced size limits only the main block. The extended block is kept with all
            // its 127 bytes, even though the size here is 40.
            EXPECT_EQ(BlockStart(info.ExtComponentConfiguration, 127), extended);
        } else {
            EXPECT_TRUE(AllZeroFrom(info.ExtComponentConfiguration, 0));
        }
    }
}

TEST_F(ConfigurationTest, RefusedBlocksLeaveTheConfigurationEmpty)
{
    peer.queue(PeerReply::control(ModuleIdAnswer(3)));
    peer.queue(PeerReply::control(ComponentInfoAnswer(3, {2, QStringLiteral("Temp"), 40, true})));
    // The block is refused and the extended block is answered with an unrelated code. Neither
    // counts as an error, and the first refusal does not stop the second request, hence four
    // requests.
    peer.queueControl({11, 1});
    peer.queueControl({24});
    TComponentInformation info;
    EXPECT_EQ(read(info), 0);
    EXPECT_EQ(peer.requestCount(), 4u);
    EXPECT_TRUE(AllZeroFrom(info.ComponentConfiguration, 0));
    EXPECT_TRUE(AllZeroFrom(info.ExtComponentConfiguration, 0));

    // Only a failed exchange is an error.
    peer.queue(PeerReply::control(ModuleIdAnswer(3)));
    peer.queue(PeerReply::control(ComponentInfoAnswer(3, {2, QStringLiteral("Temp"), 40, true})));
    // This answer makes the exchange fail, so the read gives up with 4 and leaves the extended
    // block unrequested: 4 + 3 = 7 requests in total.
    peer.queueControl({231});
    EXPECT_EQ(read(info), 4);
    EXPECT_EQ(peer.requestCount(), 7u);
}

TEST_F(ConfigurationTest, UnnamedOrUntypedComponentsGetNoConfigurationRequest)
{
    // Both components announce 200 bytes, so a block size alone must not cause a request; a name
    // other than "?" and a type other than 0 are needed as well.
    const std::vector<std::pair<const char*, ComponentBlock>> cases = {
        {"named ?", {6, QStringLiteral("?"), 200}},
        {"type 0", {0, QStringLiteral("Spec"), 200}},
    };
    // One type stands for the one-frame layout and one for the chunked one, since the check has to
    // hold before either transfer begins.
    for (const std::uint8_t deviceType : {2, 4}) {
        for (const auto& [name, component] : cases) {
            SCOPED_TRACE(std::string(name) + " device type " + std::to_string(deviceType));
            const std::size_t before = peer.requestCount();
            peer.queue(PeerReply::control(ModuleIdAnswer(deviceType)));
            peer.queue(PeerReply::control(ComponentInfoAnswer(deviceType, component)));
            TComponentInformation info;
            EXPECT_EQ(read(info), 0);
            EXPECT_EQ(peer.requestCount() - before, 2u);
        }
    }
}

TEST_F(ConfigurationTest, IdentificationAndInformationFailures)
{
    TComponentInformation info;
    // A failure at the identification ends the read after one request, because the layout of what
    // follows depends on the device type.
    peer.queueControl({27});
    EXPECT_EQ(read(info), 34);
    EXPECT_EQ(peer.requestCount(), 1u);

    peer.queue(PeerReply::control(ModuleIdAnswer(2)));
    // A refused information request is an error, 5, unlike a refused configuration block, which
    // leaves the result at 0.
    peer.queueControl({11, 1});
    EXPECT_EQ(read(info), 5);
    EXPECT_EQ(peer.requestCount(), 3u);

    // Unknown device generations are skipped without an error.
    peer.queue(PeerReply::control(ModuleIdAnswer(7)));
    // For device type 7 the read ends after the identification. The caller cannot tell this from a
    // success by the result, as both give 0.
    EXPECT_EQ(read(info), 0);
    EXPECT_EQ(peer.requestCount(), 4u);
}

// Fills both records completely, whatever blockSize says, so a write that sends too many bytes
// shows real values instead of zeros. The size may be larger than the record, as the test of
// refused sizes needs.
TComponentInformation BlockToWrite(std::uint32_t blockSize, bool extended)
{
    TComponentInformation info;
    info.ComponentConfigurationBlockSize = blockSize;
    info.ComponentAvailability = extended ? kExtendedConfigurationFlag : 0;
    const PeerBytes bytes = CountingBytes(kComponentConfigurationSize, 1);
    std::copy(bytes.begin(), bytes.end(), info.ComponentConfiguration.begin());
    const PeerBytes ext = CountingBytes(kComponentConfigurationSize, 100);
    std::copy(ext.begin(), ext.end(), info.ExtComponentConfiguration.begin());
    return info;
}

// Builds the expected request: command, slot, then the body. The body is a block for commands 5
// and 30, and the two size bytes for command 34.
PeerBytes WithHeader(std::uint8_t command, const PeerBytes& body)
{
    PeerBytes bytes(body.size() + 2);
    bytes[0] = command;
    bytes[1] = kSlot;
    std::copy(body.begin(), body.end(), bytes.begin() + 2);
    return bytes;
}

TEST_F(ConfigurationTest, OlderDevicesWriteBlockAndExtendedBlock)
{
    peer.queueControl({10});
    EXPECT_EQ(write(1, BlockToWrite(10, false), 0), 0);
    EXPECT_EQ(peer.requestPayloads(),
              (std::vector<PeerBytes>{WithHeader(5, CountingBytes(10, 1))}));

    peer.queueControl({10});
    peer.queueControl({10});
    // 125 bytes is the largest block that fits the one-frame write; 126 is refused in a test
    // below.
    EXPECT_EQ(write(3, BlockToWrite(125, true), 0), 0);
    const std::vector<PeerBytes> sent = requestsFrom(1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], WithHeader(5, CountingBytes(125, 1)));
    // The extended block goes out with 126 bytes whatever the block size is, which with the two
    // header bytes makes a request of 128.
    EXPECT_EQ(sent[1], WithHeader(30, CountingBytes(126, 100)));

    // The extended block is not sent after a failed first exchange.
    peer.queueControl({232});
    // The flag for the extended block is set, yet only one request is added: 1 + 2 + 1 = 4.
    EXPECT_EQ(write(2, BlockToWrite(10, true), 0), 3);
    EXPECT_EQ(peer.requestCount(), 4u);
}

TEST_F(ConfigurationTest, OlderDevicesReportARefusedWrite)
{
    struct Case
    {
        const char* name;
        std::vector<PeerBytes> answers;
        std::uint8_t result;
        std::size_t requests;
    };
    // The reason byte after 11 decides the result: 1 gives 20 and 4 gives 23. An answer that is
    // neither an acknowledge nor a refusal gives 5.
    const std::vector<Case> cases = {
        {"block refused: the extended block is not sent", {{11, 4}}, 23, 1},
        {"block refused for the memory card", {{11, 1}}, 20, 1},
        {"extended block refused", {{10}, {11, 4}}, 23, 2},
        {"answered otherwise", {{24}}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = peer.requestCount();
        for (const PeerBytes& answer : c.answers)
            peer.queue(PeerReply::control(answer));
        // The extended block is announced in all rows, so a count of 1 means the write stopped
        // after the first answer, and 2 means it went on after an acknowledge.
        EXPECT_EQ(write(2, BlockToWrite(10, true), 0), c.result);
        EXPECT_EQ(peer.requestCount() - before, c.requests);
    }
}

TEST_F(ConfigurationTest, WritesThatDoNotFitAreRefusedBeforeSending)
{
    // The first and last sizes are one above their limits, 125 and 4096. With 255 the two header
    // bytes make 257, which a single byte would hold as 1, so the check has to be made on the full
    // number.
    const std::vector<std::tuple<const char*, std::uint8_t, std::uint32_t>> cases = {
        {"device type 2, 126 bytes", 2, 126},
        {"device type 1, 255 bytes", 1, 255},
        {"device type 4, 4097 bytes", 4, 4097},
    };
    for (const auto& [name, deviceType, size] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(write(deviceType, BlockToWrite(size, false), ByteOrderOf(deviceType)), 4);
    }
    // An unknown device type is skipped with result 0, so that result does not prove that
    // something was written. The count below covers this call and the refused ones together.
    EXPECT_EQ(write(9, BlockToWrite(10, false), 0), 0);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(ConfigurationTest, DeviceType4WritesChunksAsDataFrames)
{
    for (const std::uint32_t byteOrder : {1u, 0u}) {
        SCOPED_TRACE(byteOrder);
        const std::size_t before = peer.requestCount();
        // Five acknowledges are needed for 300 bytes: one for the announcement, three for the
        // chunks and one for the end.
        peer.queueControl({10});
        peer.queueControl({10});
        peer.queueControl({10});
        peer.queueControl({10});
        peer.queueControl({10});
        EXPECT_EQ(write(4, BlockToWrite(300, false), byteOrder), 0);
        // 300 is 0x012C, so the low byte 0x2C comes first in little-endian order and the high byte
        // 0x01 in big-endian order. Only this number depends on the byte order; the block bytes
        // are sent as they are.
        const PeerBytes size = byteOrder == 1 ? PeerBytes{0x2C, 0x01} : PeerBytes{0x01, 0x2C};
        const PeerBytes block = CountingBytes(300, 1);
        // The chunks hold 128, 128 and 44 bytes and carry neither command nor slot; the
        // announcement has already named the slot.
        EXPECT_EQ(requestsFrom(before),
                  (std::vector<PeerBytes>{WithHeader(34, size),
                                          PeerBytes(block.begin(), block.begin() + 128),
                                          PeerBytes(block.begin() + 128, block.begin() + 256),
                                          PeerBytes(block.begin() + 256, block.end()),
                                          {35}}));
        const std::vector<PeerFrame> frames = peer.requests();
        // A chunk has no command byte, so the frame's kind is what separates it from a command:
        // the announcement and the end are control frames, the chunks data frames.
        EXPECT_TRUE(frames[before].control);
        EXPECT_FALSE(frames[before + 1].control);
        EXPECT_FALSE(frames[before + 3].control);
        EXPECT_TRUE(frames[before + 4].control);
    }
}

TEST_F(ConfigurationTest, DeviceType4WriteAnswers)
{
    struct Case
    {
        const char* name;
        std::vector<PeerReply> answers;
        std::uint8_t result;
        std::size_t requests;
    };
    // A write of 200 bytes takes four requests: the announcement, chunks of 128 and 72 bytes, and
    // the end. A refused chunk skips the remaining one but still sends the end, 1 + 1 + 1 = 3, and
    // the answer to the end sets the result. A failed exchange at the second chunk also stops at
    // 3, but there the end is not sent.
    const std::vector<Case> cases = {
        {"announcement refused", {PeerReply::control({11, 1})}, 20, 1},
        {"announcement refused, other reason", {PeerReply::control({11, 4})}, 23, 1},
        {"announcement answered otherwise", {PeerReply::control({24})}, 5, 1},
        {"chunk refused, end still sent",
         {PeerReply::control({10}), PeerReply::control({11, 1}), PeerReply::control({28})},
         37,
         3},
        {"transfer incomplete",
         {PeerReply::control({10}), PeerReply::control({10}), PeerReply::control({10}),
          PeerReply::control({28})},
         37,
         4},
        {"chunk lost",
         {PeerReply::control({10}), PeerReply::control({10}), PeerReply::control({232})},
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = peer.requestCount();
        for (const PeerReply& answer : c.answers)
            peer.queue(answer);
        EXPECT_EQ(write(4, BlockToWrite(200, false), 1), c.result);
        EXPECT_EQ(peer.requestCount() - before, c.requests);
    }
}

} // namespace
