// Measurement cycles, the clock and the data memory.
//
// The cycle list is scanned slot by slot; after each slot the identification request (without
// the version) is sent, and only its failure ends the scan, so slots the instrument does not
// answer do not end it.

#include "core/model/codec.h"
#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"
#include "instrument/command_request.h"
#include "instrument/instrument_commands.h"

#include <QThread>
#include <algorithm>

namespace {

// StartCycle refusal reasons.
constexpr std::uint8_t kRefusalInvalidOperation = 5;
constexpr std::uint8_t kRefusalInvalidCycle = 6;
constexpr std::uint8_t kRefusalUnassignedCycle = 7;

// Layout of the cycle answer: byte 0 the acknowledge, 1 the valid mark, 2 to 18 the name, 19 to 22
// the interval, 23 the steps, 24 to 27 the repetitions.
constexpr int kCycleNamePosition = 2;
constexpr int kCycleNameSize = 17;
constexpr int kCycleIntervalPosition = 19;
constexpr int kCycleStepsPosition = 23;
constexpr int kCycleRepetitionsPosition = 24;

constexpr int kStopAfterNextValueDelayMs = 1000;

// Relies on the caller having checked byte 0. Language and byte order decide how the name and the
// numbers are decoded, so `moduleId` must come from the instrument that sent the answer.
void fillCycle(const TMsgData& answer, const TTOVR_ModuleID& moduleId, TCycleInformation& cycle)
{
    const auto byteOrder = static_cast<std::uint8_t>(moduleId.ByteOrder);
    cycle.Valid = answer[1];
    cycle.Name = ReadFrameString(moduleId.Language, answer, kCycleNamePosition, kCycleNameSize);
    cycle.CycleInterval =
        static_cast<std::int32_t>(ReadFrameInt32(answer, kCycleIntervalPosition, byteOrder));
    cycle.NumberOfSteps = answer[kCycleStepsPosition];
    cycle.NumberOfRepeatations =
        static_cast<std::int32_t>(ReadFrameInt32(answer, kCycleRepetitionsPosition, byteOrder));
}

// Like StandardRefusalResult, but with three more refusal reasons told apart: reason 6 gives
// kResultInvalidCycleIndex here and would be kResultUnknownError there.
std::uint8_t startCycleResult(const TCommandFrame& frame)
{
    if (frame.isDataAnswer())
        return kResultUnexpectedMessageType;
    if (frame.payload[0] == kAnswerAcknowledge)
        return kResultOk;
    if (frame.payload[0] != kAnswerRefusal)
        return kResultUnexpectedResponse;
    switch (frame.payload[1]) {
    case kRefusalMemoryCard:
        return kResultMemoryCardAccessFailed;
    case kRefusalInvalidOperation:
        return kResultInvalidOperation;
    case kRefusalInvalidCycle:
        return kResultInvalidCycleIndex;
    case kRefusalUnassignedCycle:
        return kResultUnassignedCycle;
    default:
        return kResultUnknownError;
    }
}

} // namespace

// Entries keep their slot index while NumberOfItems counts the answered slots: if only slots 0 and
// 2 answer, it is 2 and the data is in List[0] and List[2]. The entry of an unanswered slot is not
// touched.
void ReadCycleInformationList(TCommandExchange& exchange, TTOVR_CycleInformationList& list,
                              std::uint8_t& err)
{
    TTOVR_ModuleID moduleId;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleId, err);
    if (err != kResultOk)
        return;
    // Reset only after the identification was read, so a failure there leaves the caller's list as
    // it was.
    list.NumberOfItems = 0;
    // The list has room for 17 cycles; an instrument may announce more.
    const auto count = std::min<std::uint32_t>(moduleId.CycleCountLimit, kCycleListSize);
    TCommandFrame frame;
    for (std::uint32_t i = 0; i < count && err == kResultOk; ++i) {
        // Kept apart from `err`, which would end the loop; a failed cycle request only skips its
        // slot.
        const std::uint8_t sent =
            SendRequest(exchange, frame, {kCmdReadCycleInformation, std::uint8_t(i)});
        // A damaged answer must not fill an entry, even when its first byte looks right.
        if (sent == kResultOk && frame.payload[0] == kAnswerAcknowledge) {
            fillCycle(frame.payload, moduleId, list.List[i]);
            ++list.NumberOfItems;
        }
        // Reuses the frame and so overwrites the cycle answer, which must have been decoded by
        // now. Only the exchange result counts; the identification itself is not looked at.
        err = SendRequest(exchange, frame, {kCmdReadModuleID, 255, 255, 255});
    }
}

// The answer is judged only after a successful exchange; otherwise the exchange's own code stays
// in `err`.
void StartCycle(TCommandExchange& exchange, std::uint8_t index, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdStartCycle, index});
    if (err == kResultOk)
        err = startCycleResult(frame);
}

// The answer is not examined: `err` tells whether the exchange worked, not what the instrument
// replied.
void StopMeasurement(TCommandExchange& exchange, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdStopMeasurement});
}

// A refusal with reason 1 ends as kResultMemoryCardAccessFailed, one with another reason as
// kResultUnknownError.
void ClearDataMemory(TCommandExchange& exchange, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdClearDataMemory});
    if (err == kResultOk)
        err = StandardRefusalResult(frame);
}

void ResetMemoryCard(TCommandExchange& exchange, std::uint8_t& err)
{
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdResetMemoryCard});
    if (err == kResultOk)
        err = StandardRefusalResult(frame);
}

// The first five fields are cut to one byte each and no range is checked, so the caller must pass
// a valid date and time. `err` covers the exchange only.
void SetRealTimeClock(TCommandExchange& exchange, std::uint32_t byteOrder, std::uint16_t sec,
                      std::uint16_t min, std::uint16_t hour, std::uint16_t day, std::uint16_t month,
                      std::uint16_t year, std::uint8_t& err)
{
    TCommandFrame frame;
    frame.payload[0] = kCmdSetRealTimeClock;
    frame.payload[1] = static_cast<std::uint8_t>(sec);
    frame.payload[2] = static_cast<std::uint8_t>(min);
    frame.payload[3] = static_cast<std::uint8_t>(hour);
    frame.payload[4] = static_cast<std::uint8_t>(day);
    frame.payload[5] = static_cast<std::uint8_t>(month);
    // The year follows the instrument's byte order: 2024 is 0x07E8 and goes out as E8 07 on a
    // little-endian device, otherwise as 07 E8.
    WriteFrameWord(year, frame.payload, 6, byteOrder == kLittleEndian ? kLittleEndian : 0);
    // One command byte, five single-byte fields and two year bytes make 8.
    err = SendFrame(exchange, frame, 8);
}

std::uint8_t StopAfterNextValue(TCommandExchange& exchange)
{
    // Blocks the calling thread for a full second before anything is sent.
    QThread::msleep(kStopAfterNextValueDelayMs);
    // 00:00:00 on 1 January 2010 to the same instant; the year high byte first on every device.
    TCommandFrame frame;
    // Each instant takes seven bytes: three zeros for the time, 1 and 1 for day and month, then
    // the year as 7 * 256 + 218 = 2010.
    return SendRequest(exchange, frame,
                       {kCmdStopAfterNextValue, 0, 0, 0, 1, 1, 7, 218, 0, 0, 0, 1, 1, 7, 218});
}
