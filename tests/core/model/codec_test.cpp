/*
 * Pins down how values are read from and written to raw device frames: integers, singles, clock
 * times and texts, at a given position and in the byte order a flag selects. The tests feed
 * literal bytes to the readers and compare whole buffers after the writers, so a wrong order and a
 * write outside the field both show. Positions or counts that do not fit must raise EBufferRange
 * and leave the buffer unchanged. The later tests cover text helpers that need no frame: hex text,
 * short strings, file names and period texts.
 */
#include "core/model/codec.h"
#include "core/model/exceptions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every flag value other than 1 means big-endian.
const std::uint8_t kBigEndianFlags[] = {0, 2, 255};

} // namespace

TEST(Codec, ReadsSixteenBitsInTheFlagsOrder)
{
    // Flag 1 takes the first byte as the least significant, giving 0x3412; the other flags take it
    // as the most significant, giving 0x1234.
    const Bytes b = {0x12, 0x34};
    EXPECT_EQ(ReadFrameInt16(b, 0, 1), 0x3412);
    EXPECT_EQ(ReadFrameWord(b, 0, 1), 0x3412);
    for (const std::uint8_t flag : kBigEndianFlags) {
        SCOPED_TRACE(int(flag));
        EXPECT_EQ(ReadFrameInt16(b, 0, flag), 0x1234);
        EXPECT_EQ(ReadFrameWord(b, 0, flag), 0x1234);
    }
}

TEST(Codec, ReadsAndWritesEveryWidthInBothOrders)
{
    // Each row states the little-endian bytes; the loop reverses them for the big-endian flags, so
    // one row serves both orders.
    struct Case
    {
        int width;
        std::uint64_t value;
        Bytes little;
    };
    const Case cases[] = {
        {2, 0xA1B2, {0xB2, 0xA1}},
        {4, 0xA1B2C3D4, {0xD4, 0xC3, 0xB2, 0xA1}},
        {8, 0x0102030405060708, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    };
    for (const Case& c : cases) {
        for (const std::uint8_t flag : {std::uint8_t(1), std::uint8_t(0), std::uint8_t(7)}) {
            SCOPED_TRACE(testing::Message() << "width " << c.width << " flag " << int(flag));
            Bytes expected(c.little.begin(), c.little.end());
            if (flag != 1)
                std::reverse(expected.begin(), expected.end());
            // Bytes of 0xEE on both sides of the field act as guards: the comparison at the end of
            // the loop fails if a writer touches a neighbour or starts at the wrong position.
            expected.insert(expected.begin(), 0xEE); // field at position 1
            expected.push_back(0xEE);

            Bytes written(expected.size(), 0xEE);
            switch (c.width) {
            case 2:
                WriteFrameWord(static_cast<std::uint32_t>(c.value), written, 1, flag);
                EXPECT_EQ(ReadFrameWord(expected, 1, flag), c.value);
                // 0xA1B2 has its top bit set. A sign-extended result would compare as
                // 0xFFFFFFFFFFFFA1B2 against the 64-bit value, so this also requires the 16-bit
                // read to come back unsigned.
                EXPECT_EQ(ReadFrameInt16(expected, 1, flag), c.value);
                break;
            case 4:
                WriteFrameInt32(static_cast<std::uint32_t>(c.value), written, 1, flag);
                EXPECT_EQ(ReadFrameInt32(expected, 1, flag), c.value);
                break;
            default:
                WriteFrameInt64(c.value, written, 1, flag);
                EXPECT_EQ(ReadFrameInt64(expected, 1, flag), c.value);
            }
            EXPECT_EQ(written, expected);
        }
    }
}

TEST(Codec, SixteenBitWritesKeepTheLowBits)
{
    Bytes b(2);
    // -2 is 0xFFFE in 16 bits, stored high byte first under flag 0. The next write drops the upper
    // half of 0x12345678 and stores 0x5678 low byte first.
    WriteFrameInt16(-2, b, 0, 0);
    EXPECT_EQ(b, (Bytes{0xFF, 0xFE}));
    WriteFrameWord(0x12345678, b, 0, 1);
    EXPECT_EQ(b, (Bytes{0x78, 0x56}));
}

TEST(Codec, PositionsOutsideTheBufferAreRangeErrors)
{
    // With eight bytes the last valid start is 8 minus the width: 6 for 16 bits, 4 for 32 bits and
    // 0 for 64 bits. Most positions below lie just past that limit or are negative.
    Bytes b(8);
    EXPECT_THROW(ReadFrameInt16(b, 7, 1), EBufferRange);
    EXPECT_THROW(ReadFrameWord(b, -1, 1), EBufferRange);
    EXPECT_THROW(ReadFrameInt32(b, 5, 0), EBufferRange);
    EXPECT_THROW(ReadFrameInt64(b, 1, 0), EBufferRange);
    EXPECT_THROW(ReadFrameSingle(b, 6, 1), EBufferRange);
    EXPECT_THROW(GetFrameSingle(b, 5, 1), EBufferRange);
    EXPECT_THROW(ClassifyFrameSingle(b, 5, 1), EBufferRange);
    // A clock time takes seven bytes, so a start at 2 would end at byte 8, one past the buffer.
    EXPECT_THROW(RealTimeFromFrame(b, 2, 1), EBufferRange);
    EXPECT_THROW(WriteFrameInt16(1, b, 7, 1), EBufferRange);
    EXPECT_THROW(WriteFrameWord(1, b, 8, 1), EBufferRange);
    EXPECT_THROW(WriteFrameInt32(1, b, 5, 1), EBufferRange);
    EXPECT_THROW(WriteFrameInt64(1, b, 1, 1), EBufferRange);
    EXPECT_THROW(WriteFrameSingle(b, -4, 1, 1.0f), EBufferRange);
    EXPECT_THROW(PutFrameSingle(b, 5, 1, 1.0f), EBufferRange);
    // The last argument of ReadFrameString is a byte count: 4 + 5 = 9 exceeds the eight bytes.
    EXPECT_THROW(ReadFrameString(0, b, 4, 5), EBufferRange);
    EXPECT_THROW(ReadFrameString(0, b, -1, 1), EBufferRange);
    // The last argument of WriteFrameString is the end position, exclusive, and not a count as in
    // ReadFrameString. End 9 lies beyond the buffer, and the range from 4 to 4 is empty, with no
    // room even for the terminating zero.
    EXPECT_THROW(WriteFrameString(QStringLiteral("x"), 0, b, 4, 9), EBufferRange);
    EXPECT_THROW(WriteFrameString(QStringLiteral("x"), 0, b, 4, 4), EBufferRange);
    EXPECT_THROW(BytesToHexText(b, 9), EBufferRange);
    // The payload starts after the block id, so copying 8 bytes needs a source of 9.
    EXPECT_THROW(CopyFramePayload(8, b, b), EBufferRange);
    // An empty span has no position at all; the last in-range field still works.
    EXPECT_THROW(ReadFrameInt16(ConstBytes(), 0, 1), EBufferRange);
    EXPECT_NO_THROW(ReadFrameInt64(b, 0, 1));
    EXPECT_NO_THROW(ReadFrameInt16(b, 6, 1));
    EXPECT_EQ(b, Bytes(8)); // failed writes left the buffer alone
}

TEST(Codec, RequireRangeRejectsOverflowingCounts)
{
    // The arguments are size, position and count. A count of zero is accepted at the very end of
    // the buffer, but not one position further.
    EXPECT_NO_THROW(RequireRange(10, 10, 0));
    EXPECT_NO_THROW(RequireRange(10, 0, 10));
    EXPECT_THROW(RequireRange(10, 11, 0), EBufferRange);
    EXPECT_THROW(RequireRange(10, 1, -1), EBufferRange);
    // Adding 2 to the largest 64-bit value would overflow, so the check must hold without relying
    // on the plain sum of position and count.
    EXPECT_THROW(RequireRange(10, 2, std::numeric_limits<std::int64_t>::max()), EBufferRange);
}

TEST(Codec, ClassifiesSingles)
{
    // The expected exponent is the raw, biased field: 1.0 is 0x3F800000 and has exponent 127. The
    // same bytes read with flag 0 give 0x0000803F, whose exponent 0 and non-zero mantissa make it
    // subnormal. Zero and infinity keep their sign.
    struct Case
    {
        Bytes bytes;
        std::uint8_t flag;
        TIEEE754Category category;
        std::uint8_t sign, exponent;
        std::uint32_t mantisse;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x80, 0x3F}, 1, fcNormal, 0, 127, 0},
        {{0x00, 0x00, 0x80, 0x3F}, 0, fcSubnormal, 0, 0, 0x803F},
        {{0x7F, 0xC0, 0x00, 0x00}, 0, fcNaN, 0, 255, 0x400000},
        {{0x00, 0x00, 0x80, 0xFF}, 1, fcInfinity, 1, 255, 0},
        {{0x00, 0x00, 0x00, 0x80}, 1, fcZero, 1, 0, 0},
        {{0x00, 0x00, 0x00, 0x00}, 0, fcZero, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.bytes[0]) << " flag " << int(c.flag));
        const TIEEE754Components got = ClassifyFrameSingle(c.bytes, 0, c.flag);
        EXPECT_EQ(got.Category, c.category);
        EXPECT_EQ(got.Sign, c.sign);
        EXPECT_EQ(got.Exponent, c.exponent);
        EXPECT_EQ(got.Mantisse, c.mantisse);
    }
}

TEST(Codec, ReadFrameSingleAcceptsOnlyNormalAndZero)
{
    const Bytes one = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(ReadFrameSingle(one, 0, 1), 1.0f);
    // The wrong flag turns the bytes of 1.0 into a subnormal, so the checked read reports a byte
    // order mix-up instead of returning a tiny number.
    EXPECT_THROW(ReadFrameSingle(one, 0, 0), EUnexpectedSingle);
    EXPECT_GT(GetFrameSingle(one, 0, 0), 0.0f); // the subnormal passes unchecked
    EXPECT_LT(GetFrameSingle(one, 0, 0), std::numeric_limits<float>::min());

    const Bytes negativeZero = {0x00, 0x00, 0x00, 0x80};
    // -0.0f compares equal to 0.0f, so the sign needs the separate signbit check.
    EXPECT_EQ(ReadFrameSingle(negativeZero, 0, 1), 0.0f);
    EXPECT_TRUE(std::signbit(ReadFrameSingle(negativeZero, 0, 1)));

    const Bytes nan = {0x7F, 0xC0, 0x00, 0x00};
    // A plain EXPECT_THROW could not look at the message and at the decoded parts that the
    // exception carries in Cause().
    try {
        ReadFrameSingle(nan, 0, 0);
        FAIL() << "NaN accepted";
    } catch (const EUnexpectedSingle& e) {
        EXPECT_STREQ(e.what(), "Only expecting normal or zero values");
        EXPECT_EQ(e.Cause().Exponent, 255);
        EXPECT_EQ(e.Cause().Category, fcNaN);
    }
    EXPECT_TRUE(std::isnan(GetFrameSingle(nan, 0, 0)));

    const Bytes infinity = {0x7F, 0x80, 0x00, 0x00};
    // The rejection can also be caught as EFrameError, so a handler need not name
    // EUnexpectedSingle.
    EXPECT_THROW(ReadFrameSingle(infinity, 0, 0), EFrameError);
    EXPECT_TRUE(std::isinf(GetFrameSingle(infinity, 0, 0)));
}

TEST(Codec, WritesSinglesInTheFlagsOrder)
{
    Bytes b(5);
    // The writers of singles take the buffer first and the value last, while the integer writers
    // take the value first.
    WriteFrameSingle(b, 1, 1, 1.0f);
    EXPECT_EQ(b, (Bytes{0, 0x00, 0x00, 0x80, 0x3F}));
    // -2.5 is 0xC0200000. The write replaces the earlier 1.0 in place, and byte 0 must stay
    // untouched.
    PutFrameSingle(b, 1, 0, -2.5f);
    EXPECT_EQ(b, (Bytes{0, 0xC0, 0x20, 0x00, 0x00}));
    EXPECT_EQ(GetFrameSingle(b, 1, 0), -2.5f);
    PutFrameSingle(b, 1, 1, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isinf(GetFrameSingle(b, 1, 1)));
}

TEST(Codec, ReadsTheClockTime)
{
    // Five single bytes come before a two-byte year, so the flag affects the year alone: 0x07E8 is
    // 2024. The leading 0xAA shows that reading starts at the given position.
    const Bytes b = {0xAA, 59, 30, 23, 31, 12, 0x07, 0xE8};
    EXPECT_EQ(RealTimeFromFrame(b, 1, 0), (TRealTime{59, 30, 23, 31, 12, 2024}));
    const Bytes little = {59, 30, 23, 31, 12, 0xE8, 0x07};
    EXPECT_EQ(RealTimeFromFrame(little, 0, 1), (TRealTime{59, 30, 23, 31, 12, 2024}));
    TRealTime otherYear{59, 30, 23, 31, 12, 2025};
    EXPECT_FALSE(RealTimeFromFrame(little, 0, 1) == otherYear);
}

TEST(Codec, SplitsSingleBitsAndNamesFromSingles)
{
    // 0x3F80ABCD splits into its low 16 bits, the next 8 bits and the top 8 bits.
    const TSingleBits bits = SplitSingleBits(std::bit_cast<float>(0x3F80ABCDu));
    EXPECT_EQ(bits.low, 0xABCD);
    EXPECT_EQ(bits.mid, 0x80);
    EXPECT_EQ(bits.high, 0x3F);

    const auto single = [](std::uint32_t v) { return std::bit_cast<float>(v); };
    // Each single carries four characters, most significant byte first: 0x52616430 is "Rad0" and
    // 0x31320000 is "12" followed by zeros, which end the name.
    EXPECT_EQ(NameFromTwoSingles(single(0x52616430), single(0x31320000)), QStringLiteral("Rad012"));
    EXPECT_EQ(NameFromTwoSingles(single(0x41424344), single(0x45464748)),
              QStringLiteral("ABCDEFGH"));
    // A zero byte inside the first single ends the whole name, so the second single is not
    // appended.
    EXPECT_EQ(NameFromTwoSingles(single(0x41004344), single(0x45464748)), QStringLiteral("A"));
    EXPECT_EQ(NameFromTwoSingles(single(0x00424344), single(0x45464748)), QString());
}

TEST(Codec, CopiesAPayloadWithoutItsBlockId)
{
    // Byte 0 is the block id and is skipped. A count of 3 copies bytes 1 to 3 and leaves the rest
    // of the destination as it was.
    const Bytes source = {0x55, 1, 2, 3, 4};
    Bytes destination(4, 0xEE);
    CopyFramePayload(3, source, destination);
    EXPECT_EQ(destination, (Bytes{1, 2, 3, 0xEE}));
    CopyFramePayload(0, source, destination);
    EXPECT_THROW(CopyFramePayload(5, source, destination), EBufferRange);
    EXPECT_THROW(CopyFramePayload(-1, source, destination), EBufferRange);
    // Both buffers could hold 256 bytes, so this error comes from a limit on the count itself.
    Bytes big(300);
    EXPECT_THROW(CopyFramePayload(256, big, big), EBufferRange);
}

TEST(Codec, ReadsTextsUpToZeroOrCount)
{
    // No zero byte follows the letters, so the count alone ends the text. Starting one byte later
    // shifts the window onto the 'B'.
    Bytes field(17, 'A');
    field.push_back('B');
    EXPECT_EQ(ReadFrameString(0, field, 0, 17), QString(17, u'A'));
    EXPECT_EQ(ReadFrameString(0, field, 1, 17), QString(16, u'A') + u'B');
    field[0] = 0;
    EXPECT_EQ(ReadFrameString(0, field, 0, 17), QString());
    const Bytes text = {'a', 'b', 0, 'c'};
    EXPECT_EQ(ReadFrameString(0, text, 0, 4), QStringLiteral("ab"));
    EXPECT_EQ(ReadFrameString(0, text, 0, 0), QString());
    // A single read takes at most 255 bytes; 256 is refused although the buffer has 300.
    Bytes big(300, 'x');
    EXPECT_EQ(ReadFrameString(0, big, 0, 255).size(), 255);
    EXPECT_THROW(ReadFrameString(0, big, 0, 256), EBufferRange);
}

TEST(Codec, MapsInstrumentCharacters)
{
    // Bytes as the instrument sends them, and the texts they read as.
    struct Case
    {
        std::uint32_t language;
        std::uint8_t byte;
        char16_t shown;
    };
    // For language 2, bytes from 0x80 up are shifted by 848: 0xC0 is 192, and 192 + 848 = 1040 =
    // 0x0410. Bytes below 0x80 stay as they are. The other languages here change just 248, which
    // reads as the degree sign 176.
    const Case cases[] = {
        {2, 0x41, u'A'},   {2, 0x7F, 0x7F},   {2, 0xC0, 0x0410}, {2, 0xFF, 0x044F},
        {2, 0x80, 0x03D0}, {2, 0xB0, 0x0400}, {2, 0xBF, 0x040F}, {2, 248, 0x0448},
        {0, 248, 176},     {0, 0xC0, 0xC0},   {0, 0x80, 0x80},   {0, 176, 176},
        {1, 248, 176},     {3, 248, 176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " byte " << int(c.byte));
        const Bytes field = {c.byte, 0};
        EXPECT_EQ(ReadFrameString(c.language, field, 0, 2), QString(QChar(c.shown)));
        // Bytes 248 and 176 both read as U+00B0 outside language 2, so only one of them can
        // survive the way back.
        if (c.language != 2 && c.byte == 176)
            continue; // the degree sign maps back to 248, not to 176
        Bytes written(2, 0xEE);
        WriteFrameString(QString(QChar(c.shown)), c.language, written, 0, 2);
        EXPECT_EQ(written, (Bytes{c.byte, 0}));
    }
    EXPECT_EQ(TextToDeviceCharset(0, QStringLiteral("20\u00B0C")), QStringLiteral("20\u00F8C"));
    EXPECT_EQ(TextFromDeviceCharset(0, QStringLiteral("20\u00F8C")), QStringLiteral("20\u00B0C"));
    // The Cyrillic direction wraps into 8 bits whatever the character.
    EXPECT_EQ(TextToDeviceCharset(2, QStringLiteral("\u00E9")),
              QString(QChar(char16_t((0xE9 - 848) & 0xFF))));
}

TEST(Codec, CyrillicMappingConvertsAtMost254Characters)
{
    // Characters beyond the 254th are dropped, not passed through unconverted. The limit belongs
    // to the Cyrillic mapping: language 0 returns all 300.
    const QString longText(300, QChar(0x0410));
    EXPECT_EQ(TextToDeviceCharset(2, longText), QString(254, QChar(0xC0)));
    EXPECT_EQ(TextFromDeviceCharset(2, QString(300, QChar(0xC0))), QString(254, QChar(0x0410)));
    EXPECT_EQ(TextToDeviceCharset(0, longText).size(), 300);
}

TEST(Codec, WritesTextsWithinTheFieldAndAlwaysTerminates)
{
    Bytes b(20, 0xEE);
    // The field runs from 1 up to, but not including, 17. Its 16 bytes hold 15 characters and the
    // zero at 16, so the text is cut after 'O'.
    WriteFrameString(QStringLiteral("ABCDEFGHIJKLMNOPQRST"), 0, b, 1, 17);
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(b[i], 'A' + i - 1) << i;
    EXPECT_EQ(b[16], 0);
    EXPECT_EQ(b[0], 0xEE);
    EXPECT_EQ(b[17], 0xEE);

    Bytes shortField(6, 0xEE);
    // Bytes behind the terminating zero are not cleared and keep their old content.
    WriteFrameString(QStringLiteral("ab"), 0, shortField, 0, 6);
    EXPECT_EQ(shortField, (Bytes{'a', 'b', 0, 0xEE, 0xEE, 0xEE}));
    // A one-byte field has room for the terminating zero alone.
    WriteFrameString(QString(), 0, shortField, 0, 1);
    EXPECT_EQ(shortField[0], 0);
    // A character beyond 8 bits keeps its low byte (the Euro sign U+20AC gives 0xAC).
    WriteFrameString(QStringLiteral("\u20AC"), 0, shortField, 0, 6);
    EXPECT_EQ(shortField[0], 0xAC);
}

TEST(Codec, WritesHexText)
{
    const Bytes b = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_EQ(BytesToHexText(b, 4), QStringLiteral("000FA5FF"));
    // The count is in bytes, each giving two upper-case digits, so 2 yields four characters.
    EXPECT_EQ(BytesToHexText(b, 2), QStringLiteral("000F"));
    EXPECT_EQ(BytesToHexText(b, 0), QString());
}

TEST(Codec, ConvertsShortStringsToTheSystemCodePage)
{
    // The first byte of the result is the length, here 7. The expected literal is split after \xDF
    // because the following 'e' would otherwise be read as another hex digit.
    const QByteArray s = StringToShortString(QStringLiteral("Gr\u00FC\u00DFe \u20AC"));
    EXPECT_EQ(s, QByteArray("\x07Gr\xFC\xDF"
                            "e \x80"));
    EXPECT_EQ(StringToShortString(QString()), QByteArray(1, '\0'));
    // 255 is the largest length that fits in the leading byte, giving 1 + 255 = 256 bytes in
    // total.
    const QByteArray longest = StringToShortString(QString(255, u'x'));
    EXPECT_EQ(longest.size(), 256);
    EXPECT_EQ(static_cast<std::uint8_t>(longest[0]), 255);
    try {
        StringToShortString(QString(256, u'x'));
        FAIL() << "256 characters accepted";
    } catch (const EShortStringConvertError& e) {
        EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
    }
}

TEST(Codec, SanitizesFileNames)
{
    // Dots are replaced too, so a file extension has to be appended after this call.
    EXPECT_EQ(SanitizeFileName(QStringLiteral("a.b c:d")), QStringLiteral("a_b_c_d"));
    EXPECT_EQ(SanitizeFileName(QStringLiteral("#%&{}\\<>*?/ $!'\":@+`|=.")), QString(23, u'_'));
    EXPECT_EQ(SanitizeFileName(QStringLiteral("Probe-7_(x),~;\u00E4")),
              QStringLiteral("Probe-7_(x),~;\u00E4"));
}

TEST(Codec, WritesThePeriodText)
{
    struct Case
    {
        DateTimeParts first, last;
        const char* text;
    };
    // Seconds and milliseconds are cut off, not rounded: 23:59:59.999 stays 23-59. Years are
    // written without padding, and the end may lie before the start, as in the last two rows.
    const Case cases[] = {
        {{2024, 1, 2, 10, 30}, {2024, 1, 3, 11, 0}, "2024_01_02__10-30__to__2024_01_03__11-00"},
        {{2024, 12, 31, 9, 5}, {2025, 1, 1, 0, 0}, "2024_12_31__09-05__to__2025_01_01__00-00"},
        {{999, 10, 10, 23, 59, 59, 999}, {1, 1, 1}, "999_10_10__23-59__to__1_01_01__00-00"},
        {{1899, 12, 30}, {1899, 12, 29, 12}, "1899_12_30__00-00__to__1899_12_29__12-00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PeriodText(EncodeDateTime(c.first), EncodeDateTime(c.last)),
                  QString::fromLatin1(c.text));
    }
}
