// The read-out's request encoding and answer mapping, without a link.

#include "core/model/records.h"
#include "instrument/command_exchange.h"
#include "instrument/readout_commands.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

TCommandFrame Answer(bool control, std::vector<std::uint8_t> bytes)
{
    // The length counts only the given bytes; the payload behind them keeps its initial content.
    TCommandFrame frame;
    frame.flag = control ? kControlFrame : kDataFrame;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        frame.payload[i] = bytes[i];
    frame.answerLength = static_cast<std::uint8_t>(bytes.size());
    return frame;
}

struct PeriodCase
{
    std::uint32_t byteOrder;
    std::vector<std::uint8_t> expected;
};

void PrintTo(const PeriodCase& row, std::ostream* os)
{
    *os << "byte order " << row.byteOrder;
}

class PeriodRequest : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(PeriodRequest, WritesFifteenBytesWithTheYearInTheModuleByteOrder)
{
    TMsgData payload;
    // The filler makes any write behind the fifteen bytes visible in the loop at the end.
    payload.fill(0xEE);
    // Second, minute, hour, day, month and year, in the order in which they go into the request.
    const TRealTime from{5, 4, 3, 1, 3, 2024};
    const TRealTime to{59, 58, 23, 2, 3, 2024};

    EncodePeriodRequest(payload, from, to, GetParam().byteOrder);

    const std::vector<std::uint8_t> head(payload.begin(), payload.begin() + kPeriodRequestLength);
    EXPECT_EQ(head, GetParam().expected);
    for (std::size_t i = kPeriodRequestLength; i < payload.size(); ++i)
        EXPECT_EQ(payload[i], 0xEE) << "byte " << i;
}

// One leading byte and two stamps of seven bytes make fifteen. The year 2024 is 0x07E8: byte order
// 1 puts the low byte E8 first, 0 the high byte 07. All other fields are single bytes and equal in
// both rows.
INSTANTIATE_TEST_SUITE_P(
    ByteOrders, PeriodRequest,
    ::testing::Values(PeriodCase{1, {28, 5, 4, 3, 1, 3, 0xE8, 0x07, 59, 58, 23, 2, 3, 0xE8, 0x07}},
                      PeriodCase{0,
                                 {28, 5, 4, 3, 1, 3, 0x07, 0xE8, 59, 58, 23, 2, 3, 0x07, 0xE8}}));

struct AnswerCase
{
    const char* name;
    TCommandFrame answer;
    std::uint8_t expected;
    std::uint8_t chunkedExpected;
};

void PrintTo(const AnswerCase& row, std::ostream* os)
{
    *os << row.name;
}

class AnswerMapping : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(AnswerMapping, MapsAnswersThatAreNotTheExpectedBlock)
{
    const AnswerCase& row = GetParam();
    EXPECT_EQ(ExpectDataBlock(row.answer, 0xC3), row.expected);
    // The chunked mapping is asked only for refusals, so the 0 in the last column of the other
    // rows is never compared.
    if (row.answer.isControl(kAnswerRefusal)) {
        EXPECT_EQ(ChunkedConfigurationRefusalResult(row.answer), row.chunkedExpected);
    }
}

// A control frame is no data block even if its first byte is the expected id, so it gives 5 like a
// wrong block. For a refusal the second byte decides: 1 gives 20 in both mappings, while 2 and 3
// give 23 in the plain one but 39 and 38 in the chunked one.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerMapping,
    ::testing::Values(AnswerCase{"ExpectedBlock", Answer(false, {0xC3, 1, 2}), 0, 0},
                      AnswerCase{"OtherBlock", Answer(false, {0x55}), 5, 0},
                      AnswerCase{"ControlWithTheBlockId", Answer(true, {0xC3}), 5, 0},
                      AnswerCase{"Acknowledge", Answer(true, {10}), 5, 0},
                      AnswerCase{"RefusalMemoryCard", Answer(true, {11, 1}), 20, 20},
                      AnswerCase{"RefusalInternal", Answer(true, {11, 2}), 23, 39},
                      AnswerCase{"RefusalComponent", Answer(true, {11, 3}), 23, 38},
                      AnswerCase{"RefusalOther", Answer(true, {11, 0}), 23, 23}),
    [](const ::testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

} // namespace
