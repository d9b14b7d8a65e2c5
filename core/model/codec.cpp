/*
 * Reads and writes single fields of a byte buffer. The integer and float functions go through
 * readOrdered() and writeOrdered(), which check the range and apply the byte order, so the
 * functions around them mainly choose width and type. Floats travel as their 32-bit pattern, which
 * classifyBits() sorts where a plausibility check is wanted. Text passes through a character
 * mapping in both directions and ends at a zero byte. Range checks throw before the first byte is
 * written, so a rejected write leaves the buffer as it was.
 */
#include "core/model/codec.h"

#include "core/model/exceptions.h"
#include "core/text/cp1252.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {

// Instrument texts and short texts never exceed a length byte.
constexpr int kMaxTextCount = 255;
// The Cyrillic mapping converts at most this many characters and drops the rest.
constexpr qsizetype kMaxCyrillicChars = 254;
// Distance between an instrument's Cyrillic byte and its Unicode character (0xC0 -> U+0410).
constexpr int kCyrillicOffset = 848;
// The device's byte 248 and Unicode's 176 both mean the degree sign; the Western mapping swaps one
// for the other.
constexpr char16_t kDegreeSign = 176;
constexpr char16_t kDeviceDegree = 248;

std::string rangeMessage(std::size_t size, std::int64_t position, std::int64_t count)
{
    return "Buffer range error: " + std::to_string(count) + " byte(s) at position " +
           std::to_string(position) + " outside a buffer of " + std::to_string(size) + " bytes";
}

// Byte i of the value (0 = least significant) sits at position + i little-endian,
// at position + width - 1 - i otherwise.
std::uint64_t readOrdered(ConstBytes buffer, std::int64_t position, int width, std::uint8_t flag)
{
    // Also rules out a negative position, which the cast below would turn into a huge index.
    RequireRange(buffer.size(), position, width);
    const auto base = static_cast<std::size_t>(position);
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        const std::size_t at = flag == kLittleEndian
                                   ? base + static_cast<std::size_t>(i)
                                   : base + static_cast<std::size_t>(width - 1 - i);
        // Widened to 64 bits before the shift, as shifts reach 56 for eight bytes. The bytes 01 02
        // give 0x0201 = 513 with flag 1 and 0x0102 = 258 with any other flag.
        value |= std::uint64_t(buffer[at]) << (8 * i);
    }
    return value;
}

void writeOrdered(std::uint64_t value, MutableBytes buffer, std::int64_t position, int width,
                  std::uint8_t flag)
{
    RequireRange(buffer.size(), position, width);
    const auto base = static_cast<std::size_t>(position);
    for (int i = 0; i < width; ++i) {
        const std::size_t at = flag == kLittleEndian
                                   ? base + static_cast<std::size_t>(i)
                                   : base + static_cast<std::size_t>(width - 1 - i);
        // Only the lowest `width` bytes are stored: 0x12345 written with width 2 leaves 0x2345.
        buffer[at] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

TIEEE754Components classifyBits(std::uint32_t bits)
{
    TIEEE754Components c;
    c.Sign = static_cast<std::uint8_t>(bits >> 31);
    // The narrowing cast drops the sign bit, which still sits above the exponent after the shift.
    // For -1.0 (0xBF800000) the shift gives 0x17F and the cast 0x7F = 127, a normal value.
    c.Exponent = static_cast<std::uint8_t>(bits >> 23);
    c.Mantisse = bits & 0x7FFFFFu;
    // IEEE 754 reserves the exponents 255 and 0; the mantissa then separates NaN from infinity and
    // subnormal from zero.
    if (c.Exponent == 255)
        c.Category = c.Mantisse != 0 ? fcNaN : fcInfinity;
    else if (c.Exponent == 0)
        c.Category = c.Mantisse != 0 ? fcSubnormal : fcZero;
    else
        c.Category = fcNormal;
    return c;
}

QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// 7 March 2024, 09:05 becomes "2024_03_07__09-05"; seconds are left out.
QString dateTimeText(TDateTime value)
{
    const DateTimeParts p = DecodeDateTime(value);
    return QString::number(p.year) + u'_' + twoDigits(p.month) + u'_' + twoDigits(p.day) +
           QStringLiteral("__") + twoDigits(p.hour) + u'-' + twoDigits(p.minute);
}

} // namespace

void RequireRange(std::size_t size, std::int64_t position, std::int64_t count)
{
    // The position is compared with the size first, so the subtraction cannot wrap. With size 10
    // and position 8, a count of 2 passes and 3 throws; a count of 0 at position 10 is still
    // accepted.
    if (position < 0 || count < 0 || static_cast<std::uint64_t>(position) > size ||
        static_cast<std::uint64_t>(count) > size - static_cast<std::uint64_t>(position))
        throw EBufferRange(rangeMessage(size, position, count));
}

// Returns the raw 16 bits, so a stored -1 arrives as 65535 and the caller has to apply the sign.
std::uint16_t ReadFrameInt16(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    return static_cast<std::uint16_t>(readOrdered(buffer, position, 2, flag));
}

std::uint16_t ReadFrameWord(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    return static_cast<std::uint16_t>(readOrdered(buffer, position, 2, flag));
}

void WriteFrameInt16(std::int32_t value, MutableBytes buffer, std::int32_t position,
                     std::uint8_t flag)
{
    // The cast keeps the two's complement bits, of which the lower 16 are stored: -2 is written as
    // 0xFFFE.
    writeOrdered(static_cast<std::uint32_t>(value), buffer, position, 2, flag);
}

void WriteFrameWord(std::uint32_t value, MutableBytes buffer, std::int32_t position,
                    std::uint8_t flag)
{
    writeOrdered(value, buffer, position, 2, flag);
}

std::uint32_t ReadFrameInt32(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    return static_cast<std::uint32_t>(readOrdered(buffer, position, 4, flag));
}

void WriteFrameInt32(std::uint32_t value, MutableBytes buffer, std::int32_t position,
                     std::uint8_t flag)
{
    writeOrdered(value, buffer, position, 4, flag);
}

std::uint64_t ReadFrameInt64(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    return readOrdered(buffer, position, 8, flag);
}

void WriteFrameInt64(std::uint64_t value, MutableBytes buffer, std::int32_t position,
                     std::uint8_t flag)
{
    writeOrdered(value, buffer, position, 8, flag);
}

float ReadFrameSingle(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    const auto bits = static_cast<std::uint32_t>(readOrdered(buffer, position, 4, flag));
    const TIEEE754Components cause = classifyBits(bits);
    // Negative zero passes as well. The exception carries the components, so a handler can tell
    // which category was met.
    if (cause.Category != fcNormal && cause.Category != fcZero)
        throw EUnexpectedSingle("Only expecting normal or zero values", cause);
    return std::bit_cast<float>(bits);
}

void WriteFrameSingle(MutableBytes buffer, std::int32_t position, std::uint8_t flag, float value)
{
    // Nothing is checked on writing: a NaN is stored as it is, and ReadFrameSingle() would then
    // throw on it.
    writeOrdered(std::bit_cast<std::uint32_t>(value), buffer, position, 4, flag);
}

TIEEE754Components ClassifyFrameSingle(ConstBytes buffer, std::int32_t position, std::uint8_t flag)
{
    return classifyBits(static_cast<std::uint32_t>(readOrdered(buffer, position, 4, flag)));
}

float GetFrameSingle(ConstBytes buffer, std::uint16_t position, std::uint8_t flag)
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(readOrdered(buffer, position, 4, flag)));
}

void PutFrameSingle(MutableBytes buffer, std::uint16_t position, std::uint8_t flag, float value)
{
    writeOrdered(std::bit_cast<std::uint32_t>(value), buffer, position, 4, flag);
}

TRealTime RealTimeFromFrame(ConstBytes buffer, std::uint16_t position, std::uint8_t flag)
{
    // One check covers all seven bytes, including the unchecked indexing below. The values
    // themselves are not validated, so a month of 0 or 13 passes through.
    RequireRange(buffer.size(), position, 7);
    TRealTime t;
    t.Sec = buffer[position];
    t.Min = buffer[position + 1u];
    t.Hour = buffer[position + 2u];
    t.Day = buffer[position + 3u];
    t.Month = buffer[position + 4u];
    // Only the year depends on the byte order: E8 07 with flag 1 is 0x07E8 = 2024.
    t.Year = static_cast<std::uint16_t>(readOrdered(buffer, position + 5, 2, flag));
    return t;
}

TSingleBits SplitSingleBits(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // 1.0 has the bits 0x3F800000 and splits into low 0, mid 0x80 and high 0x3F.
    return {static_cast<std::uint16_t>(bits), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 24)};
}

QString NameFromTwoSingles(float a, float b)
{
    const std::uint32_t words[2] = {std::bit_cast<std::uint32_t>(a),
                                    std::bit_cast<std::uint32_t>(b)};
    QString name;
    for (const std::uint32_t word : words) {
        // Takes the most significant byte first, so up to eight characters come from the two
        // values. A first value with the bits 0x41424300 gives "ABC", and its zero byte ends the
        // name before the second value is looked at.
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto byte = static_cast<std::uint8_t>(word >> shift);
            if (byte == 0)
                return name;
            name += QChar(byte);
        }
    }
    return name;
}

void CopyFramePayload(int n, ConstBytes source, MutableBytes destination)
{
    if (n > kMaxTextCount)
        throw EBufferRange("Frame payload of " + std::to_string(n) + " bytes exceeds 255 bytes");
    // Byte 0 of the source is skipped, so the source needs n + 1 bytes. A negative n is rejected
    // here too.
    RequireRange(source.size(), 1, n);
    RequireRange(destination.size(), 0, n);
    for (int i = 0; i < n; ++i)
        destination[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>(i) + 1];
}

QString ReadFrameString(std::uint32_t language, ConstBytes buffer, std::int32_t position, int count)
{
    if (count > kMaxTextCount)
        throw EBufferRange("Text field of " + std::to_string(count) + " bytes exceeds 255 bytes");
    // The whole field must lie in the buffer, even when a zero byte ends the text earlier.
    RequireRange(buffer.size(), position, count);
    QString raw;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t byte =
            buffer[static_cast<std::size_t>(position) + static_cast<std::size_t>(i)];
        if (byte == 0)
            break;
        // Each byte becomes the character of the same number; the mapping below works on these
        // device codes.
        raw += QChar(byte);
    }
    return TextFromDeviceCharset(language, raw);
}

void WriteFrameString(const QString& text, std::uint32_t language, MutableBytes buffer,
                      std::int32_t position, std::int32_t end)
{
    // The whole field, terminating zero included, must lie inside the buffer.
    RequireRange(buffer.size(), position, std::int64_t(end) - position);
    // The range check accepts an empty field, which could not hold even the zero.
    if (end <= position)
        throw EBufferRange("Text field from " + std::to_string(position) + " to " +
                           std::to_string(end) + " has no room for the terminating zero");
    const QString mapped = TextToDeviceCharset(language, text);
    std::int64_t i = 0;
    // Stops one short of `end` to leave room for the zero: a field from 10 to 15 takes four
    // characters. Longer text is cut without an error.
    while (i < mapped.size() && position + i < std::int64_t(end) - 1) {
        buffer[static_cast<std::size_t>(position + i)] =
            static_cast<std::uint8_t>(mapped[i].unicode());
        ++i;
    }
    // Bytes between this zero and `end` keep their former contents.
    buffer[static_cast<std::size_t>(position + i)] = 0;
}

QString TextFromDeviceCharset(std::uint32_t language, const QString& text)
{
    QString result;
    if (language == kLanguageCyrillic) {
        const qsizetype n = std::min(text.size(), kMaxCyrillicChars);
        result.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            // ASCII stays as it is, the rest is shifted: 0xFF becomes 255 + 848 = 1103, U+044F.
            result += c < 128 ? QChar(c) : QChar(static_cast<char16_t>(c + kCyrillicOffset));
        }
        return result;
    }
    result = text;
    result.replace(QChar(kDeviceDegree), QChar(kDegreeSign));
    return result;
}

QString TextToDeviceCharset(std::uint32_t language, const QString& text)
{
    QString result;
    if (language == kLanguageCyrillic) {
        const qsizetype n = std::min(text.size(), kMaxCyrillicChars);
        result.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            // The reverse shift, masked to one byte: U+0416 is 1046, and 1046 - 848 = 198 = 0xC6.
            result +=
                c < 128 ? QChar(c) : QChar(static_cast<char16_t>((c - kCyrillicOffset) & 0xFF));
        }
        return result;
    }
    result = text;
    result.replace(QChar(kDegreeSign), QChar(kDeviceDegree));
    return result;
}

QString BytesToHexText(ConstBytes bytes, int n)
{
    // Rejects a negative n before it reaches reserve().
    RequireRange(bytes.size(), 0, n);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(i)];
        text += QLatin1Char(kDigits[byte >> 4]);
        text += QLatin1Char(kDigits[byte & 0x0F]);
    }
    return text;
}

QByteArray StringToShortString(const QString& text)
{
    if (text.size() > kMaxTextCount)
        throw EShortStringConvertError();
    // The length byte counts converted bytes, so the limit is tested again after the conversion.
    // "AB" gives 02 41 42.
    const QByteArray bytes = StringToCp1252(text);
    if (bytes.size() > kMaxTextCount)
        throw EShortStringConvertError();
    QByteArray result;
    result.reserve(bytes.size() + 1);
    result.append(static_cast<char>(bytes.size()));
    result.append(bytes);
    return result;
}

// Replaces one character by one, so the length stays the same. The dot is replaced too: "log.txt"
// becomes "log_txt", so an extension has to be added afterwards.
QString SanitizeFileName(const QString& text)
{
    static const QChar kReplaced[] = {u'#', u'%', u'&', u'{', u'}', u'\\', u'<',  u'>',
                                      u'*', u'?', u'/', u' ', u'$', u'!',  u'\'', u'"',
                                      u':', u'@', u'+', u'`', u'|', u'=',  u'.'};
    QString result = text;
    for (const QChar c : kReplaced)
        result.replace(c, QChar(u'_'), Qt::CaseInsensitive);
    return result;
}

// The two times are joined in the order given, without checking which is earlier.
QString PeriodText(TDateTime first, TDateTime last)
{
    return dateTimeText(first) + QStringLiteral("__to__") + dateTimeText(last);
}
