/*
 * Checks both directions of the Windows-1252 conversion: bytes to text one for one, and text to
 * bytes with '?' for each character that the code page lacks.
 */
#include "core/text/cp1252.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>

TEST(Cp1252, DecodesEveryByteAndEncodesItBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Cp1252ToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC)); // euro sign
    EXPECT_EQ(text.at(0x8A), QChar(0x0160));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0xB5), QChar(0x00B5)); // micro sign
    EXPECT_EQ(text.at(0xE4), QChar(0x00E4));
    // Windows-1252 assigns no character to these five bytes. They must decode to the code point of
    // the same number, so that the comparison of all 256 bytes below can hold.
    for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(undefined), QChar(undefined));
    EXPECT_EQ(StringToCp1252(text), all);
}

TEST(Cp1252, WritesAQuestionMarkForWhatItCannotHold)
{
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("µSv/h – Rn² H₂O Ω €")),
              QByteArray("\xB5Sv/h \x96 Rn\xB2 H?O ? \x80"));
    // A character outside the basic plane is one character, so one '?'.
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                               "b")),
              QByteArray("a?b"));
    EXPECT_EQ(StringToCp1252(QString()), QByteArray());
}
