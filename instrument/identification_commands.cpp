// Identification, module information, component information and configuration transfer.
//
// Device types 1 to 3 move a configuration block in one frame (read: answer bytes 1..127; write:
// request bytes 2..127), with an optional extended block in a second frame. Device type 4 moves
// it in chunks: data frames of up to 128 bytes, announced by one request and closed by another.
// Nothing here writes past the 4096 bytes of a configuration record, whatever sizes the
// instrument reports.

#include "core/model/decoders.h"
#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"
#include "instrument/command_request.h"
#include "instrument/instrument_commands.h"

#include <algorithm>

namespace {

// These type numbers choose between the single-frame and the chunked transfer; a type outside 1 to
// 4 takes neither.
constexpr std::uint32_t kFirstOldDeviceType = 1;
constexpr std::uint32_t kLastOldDeviceType = 3;
constexpr std::uint32_t kDeviceType32 = 4;
constexpr std::uint8_t kResultNotSupportedDevice = 11;

// Byte 0 of an answer holds the answer code, which leaves 127 of the 128 bytes for the block.
constexpr int kOldBlockCapacity = kMsgDataSize - 1;                // answer bytes 1..127
constexpr int kWriteHeaderSize = 2;                                // command, slot
constexpr int kExtWriteCapacity = kMsgDataSize - kWriteHeaderSize; // request bytes 2..127
constexpr int kMaxComponentNameLength = 8;

bool isOldDevice(std::uint32_t deviceType)
{
    return deviceType >= kFirstOldDeviceType && deviceType <= kLastOldDeviceType;
}

// Both readers that start with an identification stop at a type this refuses, before they send
// their own request.
bool isKnownDevice(std::uint32_t deviceType)
{
    return isOldDevice(deviceType) || deviceType == kDeviceType32;
}

// Tests one bit of the availability field, so the other bits have no influence. Read and write
// both ask here, which keeps the second frame consistent between them.
bool hasExtendedBlock(const TComponentInformation& info)
{
    return (info.ComponentAvailability & kExtendedConfigurationFlag) != 0;
}

// Device types 1 to 3: the block in one answer, the extended block in a second one.
std::uint8_t readOldConfiguration(TCommandExchange& exchange, std::uint8_t slot,
                                  TComponentInformation& info)
{
    TCommandFrame frame;
    std::uint8_t err = SendRequest(exchange, frame, {kCmdReadConfiguration, slot});
    if (err != kResultOk)
        return err;
    if (frame.payload[0] == kAnswerAcknowledge) {
        // The size comes from the instrument, so it is cut to what one answer can hold: 60 copies
        // 60 bytes, 200 copies 127. The reported size itself stays unchanged in the record.
        const auto count =
            std::min<std::uint32_t>(info.ComponentConfigurationBlockSize, kOldBlockCapacity);
        std::copy_n(frame.payload.begin() + 1, count, info.ComponentConfiguration.begin());
    }
    if (!hasExtendedBlock(info))
        return kResultOk;
    // The extended request has no size of its own to go by, so the full 127 bytes are taken when
    // it is acknowledged.
    err = SendRequest(exchange, frame, {kCmdReadExtConfiguration, slot});
    if (err == kResultOk && frame.payload[0] == kAnswerAcknowledge)
        std::copy_n(frame.payload.begin() + 1, kOldBlockCapacity,
                    info.ExtComponentConfiguration.begin());
    return err;
}

// Device type 4: chunks until the end marker. Bytes beyond the block size are dropped, and once
// more bytes came than the block holds, no further chunk is asked for.
std::uint8_t readChunkedConfiguration(TCommandExchange& exchange, std::uint8_t slot,
                                      TComponentInformation& info)
{
    TCommandFrame frame;
    std::uint8_t err = SendRequest(exchange, frame, {kCmdReadChunkedConfiguration, slot});
    // The chunks are asked for after an acknowledge only. Any other answer ends the read with the
    // exchange result and leaves the block as it was decoded.
    if (err != kResultOk || !frame.isControl(kAnswerAcknowledge))
        return err;
    // The smaller of the reported size and the array size bounds every copy below, so a reported
    // size above 4096 cannot lead past the record.
    const std::size_t capacity = std::min<std::size_t>(info.ComponentConfigurationBlockSize,
                                                       info.ComponentConfiguration.size());
    std::size_t filled = 0;
    // Counts the bytes that came, while filled counts those that were stored. The two part as soon
    // as a chunk goes beyond the capacity, and that difference ends the loop.
    std::size_t received = 0;
    for (;;) {
        err = SendRequest(exchange, frame, {kCmdReadNextConfigurationChunk});
        if (err != kResultOk)
            break;
        // A control answer carries no block bytes: 21 is the normal end, any other one would
        // only be repeated.
        if (!frame.isDataAnswer())
            break;
        // The subtraction cannot wrap, because filled grows by at most the room that was left.
        // With a capacity of 300 and chunks of 128, the third copy takes 44 bytes.
        const std::size_t count = std::min<std::size_t>(frame.answerLength, capacity - filled);
        std::copy_n(frame.payload.begin(), count,
                    info.ComponentConfiguration.begin() + static_cast<std::ptrdiff_t>(filled));
        filled += count;
        received += frame.answerLength;
        // The comparison is strict on purpose: at exactly 300 of 300 bytes one more request goes
        // out and collects the end marker. A third full chunk makes 384, and the loop stops
        // without asking again.
        if (received > capacity)
            break;
    }
    return err;
}

// Sends the block in one request and, if the component has one, the extended block in a second.
// The second goes out only after the first was accepted, so a refusal stops the transfer there.
std::uint8_t writeOldConfiguration(TCommandExchange& exchange, std::uint8_t slot,
                                   const TComponentInformation& info)
{
    const std::uint32_t size = info.ComponentConfigurationBlockSize;
    // This must come before the copy, since size is used unclamped below. The largest accepted
    // block, 125 bytes, makes a request of 127, which fits both the payload and the one-byte
    // length. Types 1 to 3 share one limit, so the first stands for them all.
    if (!ConfigurationBlockFitsWrite(kFirstOldDeviceType, size))
        return kResultFrameError;
    TCommandFrame frame;
    frame.payload[0] = kCmdWriteConfiguration;
    frame.payload[1] = slot;
    std::copy_n(info.ComponentConfiguration.begin(), size,
                frame.payload.begin() + kWriteHeaderSize);
    std::uint8_t err =
        SendFrame(exchange, frame, static_cast<std::uint8_t>(size + kWriteHeaderSize));
    // A write that the instrument did not accept must not look like a done one.
    if (err == kResultOk)
        err = StandardRefusalResult(frame);
    if (err != kResultOk || !hasExtendedBlock(info))
        return err;
    // The read gives 127 extended bytes; the write request holds 126 of them.
    frame.payload.fill(0);
    // The frame still holds the answer to the first write, so command, slot and flag are all set
    // anew for the second request.
    frame.payload[0] = kCmdWriteExtConfiguration;
    frame.payload[1] = slot;
    std::copy_n(info.ExtComponentConfiguration.begin(), kExtWriteCapacity,
                frame.payload.begin() + kWriteHeaderSize);
    frame.flag = kControlFrame;
    // The whole 128-byte payload is sent, header included, because no length is known for the
    // extended block.
    err = SendFrame(exchange, frame, kMsgDataSize);
    return err == kResultOk ? StandardRefusalResult(frame) : err;
}

// Works in three steps: a request announces the size, data frames carry the block, and a closing
// request ends the transfer. The data frames have no header, so the order in which they are sent
// gives the position of their bytes.
std::uint8_t writeChunkedConfiguration(TCommandExchange& exchange, std::uint8_t slot,
                                       const TTOVR_ModuleID& moduleId,
                                       const TComponentInformation& info)
{
    const std::uint32_t size = info.ComponentConfigurationBlockSize;
    if (!ConfigurationBlockFitsWrite(kDeviceType32, size))
        return kResultFrameError;
    TCommandFrame frame;
    frame.payload[0] = kCmdWriteChunkedConfiguration;
    frame.payload[1] = slot;
    // The size takes bytes 2 and 3 in the module's own byte order, which makes the request 4 bytes
    // long. The check above keeps it at 4096 or less, so it fits 16 bits.
    WriteFrameWord(size, frame.payload, 2, static_cast<std::uint8_t>(moduleId.ByteOrder));
    std::uint8_t err = SendFrame(exchange, frame, 4);
    if (err != kResultOk)
        return err;
    // A write that the instrument did not accept must not look like a done one.
    err = StandardRefusalResult(frame);
    if (err != kResultOk)
        return err;

    std::size_t sent = 0;
    // A block of 300 bytes goes out as 128, 128 and 44. A size of 0 skips the loop, and the
    // closing request follows at once.
    while (sent < size) {
        const std::size_t count = std::min<std::size_t>(size - sent, kMsgDataSize);
        frame.payload.fill(0);
        std::copy_n(info.ComponentConfiguration.begin() + static_cast<std::ptrdiff_t>(sent), count,
                    frame.payload.begin());
        // Needed in each round, because SendFrame leaves the flag of the answer in the same frame.
        frame.flag = kDataFrame;
        err = SendFrame(exchange, frame, static_cast<std::uint8_t>(count));
        sent += count;
        if (err != kResultOk)
            return err;
        // A refusal ends the data frames but not the transfer: the closing request is still sent,
        // and its answer decides the result.
        if (frame.flag == kControlFrame && frame.payload[0] != kAnswerAcknowledge)
            break;
    }
    err = SendRequest(exchange, frame, {kCmdEndChunkedConfiguration});
    if (err == kResultOk && frame.payload[0] == kAnswerTransferIncomplete)
        return kResultTransferIncomplete;
    return err;
}

} // namespace

// The caller's ModuleID is replaced only on an acknowledge; after any failure it keeps its former
// content, so err has to be checked first.
void ReadModuleID(TCommandExchange& exchange, std::uint8_t variant, TTOVR_ModuleID& ModuleID,
                  std::uint8_t& err)
{
    TCommandFrame frame;
    if (variant == kModuleIdWithVersion)
        err = SendRequest(exchange, frame,
                          {kCmdReadModuleID, std::uint8_t(kProgramVersionMajor),
                           std::uint8_t(kProgramVersionMinor), std::uint8_t(kProgramVersionBuild)});
    else
        err = SendRequest(exchange, frame, {kCmdReadModuleID, 255, 255, 255});
    if (err != kResultOk)
        return;
    if (frame.payload[0] == kAnswerAcknowledge)
        ModuleID = DecodeModuleIdFrame(frame.payload);
    else if (frame.payload[0] == kAnswerLaterVersion)
        err = kResultLaterVersionRequired;
    else
        err = kResultUnexpectedResponse;
}

// Identifies the module first, because the device type decides whether the request is sent and the
// decoder needs the identification to read the answer.
void ReadModuleInfo(TCommandExchange& exchange, TTOVR_ModuleInfo& ModuleInfo, std::uint8_t& err)
{
    TTOVR_ModuleID moduleId;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleId, err);
    if (err != kResultOk)
        return;
    if (!isKnownDevice(moduleId.DeviceType)) {
        err = kResultNotSupportedDevice;
        return;
    }
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdReadModuleInfo});
    if (err != kResultOk)
        return;
    if (frame.payload[0] == kAnswerAcknowledge)
        ModuleInfo = DecodeModuleInfoFrame(frame.payload, moduleId);
    else
        err = kResultUnexpectedResponse;
}

void ReadComponentInformation(TCommandExchange& exchange, std::uint8_t slot,
                              TComponentInformation& info, std::uint8_t& err)
{
    TTOVR_ModuleID moduleId;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleId, err);
    // For an unknown device type err stays 0 and info stays untouched, unlike in ReadModuleInfo,
    // which reports 11.
    if (err != kResultOk || !isKnownDevice(moduleId.DeviceType))
        return;
    TCommandFrame frame;
    err = SendRequest(exchange, frame, {kCmdReadComponentInformation, slot});
    if (err != kResultOk)
        return;
    if (frame.payload[0] != kAnswerAcknowledge) {
        err = kResultUnexpectedResponse;
        return;
    }
    info = DecodeComponentInfoFrame(frame.payload, moduleId);
    // An entry that is unnamed in this sense or has no type keeps its decoded information and
    // counts as a success; its configuration is not asked for.
    if (info.ComponentName == QLatin1String("?") ||
        info.ComponentName.size() > kMaxComponentNameLength || info.ComponentType == 0)
        return;
    // A failure from here on reaches err while info already holds the decoded information and
    // possibly part of the block.
    err = moduleId.DeviceType == kDeviceType32 ? readChunkedConfiguration(exchange, slot, info)
                                               : readOldConfiguration(exchange, slot, info);
}

// The limit for types 1 to 3 comes from the single request, the other from the size of the
// record's array. Any type outside 1 to 3 is measured against the latter.
bool ConfigurationBlockFitsWrite(std::uint32_t deviceType, std::uint32_t size)
{
    if (isOldDevice(deviceType))
        return size <= std::uint32_t(kMaxSingleFrameConfiguration);
    return size <= std::tuple_size_v<TComponentConfiguration>;
}

// Relies on the identification the caller passes and sends no request for it, so ModuleID must
// belong to the connected instrument: its type selects the protocol and its byte order the coding
// of the size.
void WriteComponentConfiguration(TCommandExchange& exchange, std::uint8_t slot,
                                 const TTOVR_ModuleID& ModuleID, const TComponentInformation& info,
                                 std::uint8_t& err)
{
    if (isOldDevice(ModuleID.DeviceType))
        err = writeOldConfiguration(exchange, slot, info);
    else if (ModuleID.DeviceType == kDeviceType32)
        err = writeChunkedConfiguration(exchange, slot, ModuleID, info);
    else
        err = kResultOk;
}
