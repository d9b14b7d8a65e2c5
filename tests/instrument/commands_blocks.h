#pragma once
// Answer blocks of a scripted instrument for the command tests: identification and component
// information in the layouts of the device generations.

#include "core/model/program_version.h"
#include "tests/support/peer/frame_peer.h"

#include <QString>
#include <cstdint>

// The byte order a device type uses: little-endian for type 4, else big-endian.
inline std::uint8_t ByteOrderOf(std::uint8_t deviceType)
{
    return deviceType == 4 ? 1 : 0;
}

inline void PutNumber(PeerBytes& bytes, std::size_t position, std::uint64_t value, int width,
                      std::uint8_t byteOrder)
{
    for (int i = 0; i < width; ++i) {
        const auto byte = static_cast<std::uint8_t>(value >> (8 * i));
        bytes[position + static_cast<std::size_t>(byteOrder == 1 ? i : width - 1 - i)] = byte;
    }
}

// The identification request that tells the instrument the program version.
inline PeerBytes ModuleIdRequestWithVersion()
{
    return {12, std::uint8_t(kProgramVersionMajor), std::uint8_t(kProgramVersionMinor),
            std::uint8_t(kProgramVersionBuild)};
}

// The acknowledged identification answer.
inline PeerBytes ModuleIdAnswer(std::uint8_t deviceType, std::uint8_t cycleCountLimit = 4,
                                std::uint8_t language = 0)
{
    PeerBytes bytes(32, 0);
    const std::uint8_t order = ByteOrderOf(deviceType);
    bytes[0] = 10;
    bytes[1] = deviceType;
    bytes[2] = 7;                        // software version
    PutNumber(bytes, 3, 1234, 2, order); // serial number
    bytes[15] = 8;                       // component count
    bytes[25] = cycleCountLimit;
    bytes[27] = language;
    bytes[29] = order;
    return bytes;
}

struct ComponentBlock
{
    std::uint8_t type = 6;
    QString name = QStringLiteral("Spec");
    std::uint32_t blockSize = 0;
    bool extended = false; // device types 1 to 3: availability bit 7
};

// The acknowledged component information answer in the layout of the device type.
inline PeerBytes ComponentInfoAnswer(std::uint8_t deviceType, const ComponentBlock& c)
{
    PeerBytes bytes(128, 0);
    const std::uint8_t order = ByteOrderOf(deviceType);
    bytes[0] = 10;
    if (deviceType == 4) {
        PutNumber(bytes, 1, 3, 2, order);
        PutNumber(bytes, 3, c.type, 2, order);
        PutNumber(bytes, 14, c.blockSize, 2, order);
        for (int i = 0; i < c.name.size() && i < 8; ++i)
            bytes[static_cast<std::size_t>(20 + i)] =
                static_cast<std::uint8_t>(c.name[i].unicode());
    } else {
        bytes[1] = 3;
        bytes[2] = c.type;
        bytes[3] = c.extended ? 0x80 : 0;
        bytes[5] = static_cast<std::uint8_t>(c.blockSize);
        for (int i = 0; i < c.name.size() && i < 9; ++i)
            bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(c.name[i].unicode());
    }
    return bytes;
}

// Bytes 0, 1, 2, ... (modulo 251, so that chunk borders show).
inline PeerBytes CountingBytes(std::size_t count, std::uint8_t start = 0)
{
    PeerBytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>((start + i) % 251);
    return bytes;
}
