// The cycle list: one request per cycle index, each followed by the identification request
// whose failure alone ends the scan.

#include "commands_blocks.h"
#include "exchange_fixture.h"
#include "instrument/instrument_commands.h"

namespace {

// Scripts the peer's answers to ReadCycleInformationList and checks both the requests that went
// out and the list that came back. A read starts with an identification, then sends {6, index} and
// {12, 255, 255, 255} in turn. It stops at the cycle limit from the module id, at the list's 17
// entries or at a failed identification, whichever comes first. Answers must be queued in that
// same order, because each request takes the next one.
constexpr std::uint8_t kDeviceTypes[] = {2, 4};

// The layout is 28 bytes: acknowledge 10 at 0, valid at 1, name at 2 to 18, interval at 19 to 22,
// steps at 23, repetitions at 24 to 27. Both numbers follow the byte order of the device type.
PeerBytes CycleAnswer(std::uint8_t deviceType, std::uint8_t valid, const char* name,
                      std::uint32_t interval, std::uint8_t steps, std::uint32_t repetitions)
{
    PeerBytes bytes(28, 0);
    bytes[0] = 10;
    bytes[1] = valid;
    // The bound of 17 keeps a long name out of the interval at offset 19. A name of exactly 17
    // characters fills its field and leaves no closing zero.
    for (std::size_t i = 0; name[i] && i < 17; ++i)
        bytes[2 + i] = static_cast<std::uint8_t>(name[i]);
    PutNumber(bytes, 19, interval, 4, ByteOrderOf(deviceType));
    bytes[23] = steps;
    PutNumber(bytes, 24, repetitions, 4, ByteOrderOf(deviceType));
    return bytes;
}

class CyclesTest : public ExchangeFixture
{
protected:
    std::uint8_t readList(TTOVR_CycleInformationList& list)
    {
        std::uint8_t err = 99;
        ReadCycleInformationList(exchange, list, err);
        return err;
    }
};

TEST_F(CyclesTest, EntriesAreIndexedByCycleAndCountedWhenAcknowledged)
{
    for (const std::uint8_t deviceType : kDeviceTypes) {
        SCOPED_TRACE(deviceType);
        // The peer keeps its requests from the earlier pass, so this count marks where those of
        // the current device type begin.
        const std::size_t before = peer.requestCount();
        peer.queue(PeerReply::control(ModuleIdAnswer(deviceType, 3)));
        peer.queue(PeerReply::control(CycleAnswer(deviceType, 1, "Radon 1h", 3600, 4, 100000)));
        peer.queueControl({10});
        // Cycle 1 is answered with 24 instead of 10. Its entry must stay untouched and uncounted,
        // yet the scan goes on to cycle 2.
        peer.queueControl({24});
        peer.queueControl({10});
        peer.queue(PeerReply::control(CycleAnswer(deviceType, 0, "Exactly17Letters!", 60, 1, 2)));
        peer.queueControl({10});

        TTOVR_CycleInformationList list;
        list.List[1].Name = QStringLiteral("untouched");
        EXPECT_EQ(readList(list), 0);
        const std::vector<PeerBytes> payloads = peer.requestPayloads();
        EXPECT_EQ(std::vector<PeerBytes>(payloads.begin() + static_cast<std::ptrdiff_t>(before),
                                         payloads.end()),
                  (std::vector<PeerBytes>{ModuleIdRequestWithVersion(),
                                          {6, 0},
                                          {12, 255, 255, 255},
                                          {6, 1},
                                          {12, 255, 255, 255},
                                          {6, 2},
                                          {12, 255, 255, 255}}));
        // Acknowledged answers are counted, not valid entries: cycles 0 and 2 make 2, although
        // entry 2 has Valid 0.
        EXPECT_EQ(list.NumberOfItems, 2);
        EXPECT_EQ(list.List[0].Valid, 1);
        EXPECT_EQ(list.List[0].Name, QStringLiteral("Radon 1h"));
        EXPECT_EQ(list.List[0].CycleInterval, 3600);
        EXPECT_EQ(list.List[0].NumberOfSteps, 4);
        EXPECT_EQ(list.List[0].NumberOfRepeatations, 100000);
        EXPECT_EQ(list.List[1].Name, QStringLiteral("untouched"));
        EXPECT_EQ(list.List[2].Valid, 0);
        EXPECT_EQ(list.List[2].Name, QStringLiteral("Exactly17Letters!"));
        EXPECT_EQ(list.List[2].CycleInterval, 60);
    }
}

TEST_F(CyclesTest, NeverAsksBeyondTheSeventeenEntries)
{
    peer.queue(PeerReply::control(ModuleIdAnswer(4, 40)));
    peer.setHandler([](const PeerFrame& request) {
        // The index comes back as the interval, so entry 16 holding 16 proves that each answer
        // landed at its own index.
        if (request.payload[0] == 6)
            return PeerReply::control(CycleAnswer(4, 1, "C", request.payload[1], 1, 1));
        return PeerReply::control({10});
    });
    TTOVR_CycleInformationList list;
    EXPECT_EQ(readList(list), 0);
    EXPECT_EQ(peer.requestCount(), 1u + 2u * 17u);
    EXPECT_EQ(list.NumberOfItems, 17);
    EXPECT_EQ(list.List[16].CycleInterval, 16);
}

TEST_F(CyclesTest, OnlyAFailedIdentificationEndsTheScan)
{
    peer.queue(PeerReply::control(ModuleIdAnswer(2, 5)));
    // Cycle 0: an acknowledge with a wrong sum is not taken, though its bytes are in the buffer.
    PeerBytes damaged = EncodeFrame(true, CycleAnswer(2, 1, "A", 1, 1, 1));
    // Three bytes precede the 28 of the payload, so index 31 is the first byte after it and
    // belongs to the sum.
    damaged[3 + 28] ^= 1;
    peer.queue(PeerReply::raw(damaged));
    peer.queueControl({10});
    peer.queue(PeerReply::control(CycleAnswer(2, 1, "B", 1, 1, 1)));
    peer.queueControl({232}); // identification after cycle 1 fails: no response
    TTOVR_CycleInformationList list;
    EXPECT_EQ(readList(list), 3);
    // The five requests are the first identification, then cycle 0, identification, cycle 1,
    // identification.
    EXPECT_EQ(peer.requestCount(), 5u);
    EXPECT_EQ(list.NumberOfItems, 1);
    EXPECT_EQ(list.List[1].Name, QStringLiteral("B"));
    EXPECT_TRUE(list.List[0].Name.isEmpty());

    // A failed identification before the scan leaves the list as it was.
    list.NumberOfItems = 9;
    peer.queueControl({27});
    EXPECT_EQ(readList(list), 34);
    EXPECT_EQ(list.NumberOfItems, 9);
}

} // namespace
