#pragma once
// The one place that knows how a field of an instrument block is read or written: byte order,
// the instrument's character mapping, integers, IEEE singles with their plausibility check, the
// clock time, and the small text helpers used around frames and file names.
//
// Every operation takes a span over the caller's buffer and checks position and count against
// it: a field outside the buffer throws EBufferRange instead of touching foreign memory.
// Byte-order flag: 1 = little-endian (device type 4); every other value = big-endian.
// Language code: 2 = Cyrillic mapping; every other value = Western mapping.

#include "core/model/records.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

using ConstBytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

constexpr std::uint8_t kLittleEndian = 1;
constexpr std::uint32_t kLanguageCyrillic = 2;

// Throws EBufferRange unless position..position+count-1 lies inside a buffer of `size` bytes.
void RequireRange(std::size_t size, std::int64_t position, std::int64_t count);

std::uint16_t ReadFrameInt16(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
std::uint16_t ReadFrameWord(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
void WriteFrameInt16(std::int32_t value, MutableBytes buffer, std::int32_t position,
                     std::uint8_t flag);
void WriteFrameWord(std::uint32_t value, MutableBytes buffer, std::int32_t position,
                    std::uint8_t flag);
std::uint32_t ReadFrameInt32(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
void WriteFrameInt32(std::uint32_t value, MutableBytes buffer, std::int32_t position,
                     std::uint8_t flag);
std::uint64_t ReadFrameInt64(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
void WriteFrameInt64(std::uint64_t value, MutableBytes buffer, std::int32_t position,
                     std::uint8_t flag);

// Raises EUnexpectedSingle unless the value is normal or zero.
float ReadFrameSingle(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
void WriteFrameSingle(MutableBytes buffer, std::int32_t position, std::uint8_t flag, float value);
TIEEE754Components ClassifyFrameSingle(ConstBytes buffer, std::int32_t position, std::uint8_t flag);
// Without any check: NaN, infinities and subnormals pass through.
float GetFrameSingle(ConstBytes buffer, std::uint16_t position, std::uint8_t flag);
void PutFrameSingle(MutableBytes buffer, std::uint16_t position, std::uint8_t flag, float value);

// Seven bytes: second, minute, hour, day, month, then the year in 16 bits.
TRealTime RealTimeFromFrame(ConstBytes buffer, std::uint16_t position, std::uint8_t flag);

struct TSingleBits
{
    std::uint16_t low = 0; // bits 0-15
    std::uint8_t mid = 0;  // bits 16-23
    std::uint8_t high = 0; // bits 24-31
};
TSingleBits SplitSingleBits(float value);
QString NameFromTwoSingles(float a, float b);

// Copies n bytes (at most 255) from source position 1 on to destination position 0 on.
void CopyFramePayload(int n, ConstBytes source, MutableBytes destination);

QString ReadFrameString(std::uint32_t language, ConstBytes buffer, std::int32_t position,
                        int count);
// At most end - position - 1 characters and always a terminating zero; end is exclusive.
void WriteFrameString(const QString& text, std::uint32_t language, MutableBytes buffer,
                      std::int32_t position, std::int32_t end);
QString TextFromDeviceCharset(std::uint32_t language, const QString& text);
QString TextToDeviceCharset(std::uint32_t language, const QString& text);

QString BytesToHexText(ConstBytes bytes, int n);
// Length byte plus at most 255 bytes in the system code page; EShortStringConvertError beyond.
QByteArray StringToShortString(const QString& text);
QString SanitizeFileName(const QString& text);
// Throws std::out_of_range for a date-time that is not finite or lies outside the years 1..9999.
QString PeriodText(TDateTime first, TDateTime last);
