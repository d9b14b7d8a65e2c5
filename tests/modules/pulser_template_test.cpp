// Pulser templates: what a saved file holds, byte for byte where it matters, and what loading
// gives the editor's fields, also for files that lack keys or cannot be read or written.

#include "modules/pulser_template.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unopenable file reads as an empty array, so a failed save shows up in the content checks and
// not as a crash.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
// runs on. The QFile destructor closes the file, so the bytes are on disk before the caller loads
// them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PulserTemplate : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TComponentConfiguration block{};
    TTOVR_ModuleID module;

    void SetUp() override
    {
        module.DeviceType = 4;
        module.Language = 0;
        module.ByteOrder = 1;
        // The filler makes bytes that no setter touched recognisable in the saved raw data.
        block.fill(0xEE);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(PulserTemplate, SavesTheFieldsInWindows1252AndTheWholeBlockAsRaw)
{
    // Only the first 200 bytes of the block are handed over, which is what limits the raw line
    // checked below.
    T_PULSER_Configuration current(PRComponentConfiguration(block).first(200), module.Language,
                                   module.ByteOrder);
    current.setPulserName(QString::fromUtf8("Lüfter"));
    // 65535 and 0 are the ends of the unsigned 16-bit range. Read as a signed 16-bit number, 65535
    // would come out as -1, the text that also stands for a missing number.
    current.setInterval(65535);
    current.setT_ON(0);
    current.setActiveText(QStringLiteral("on"));
    current.setInactiveText(QStringLiteral("off"));
    ASSERT_TRUE(SavePulserTemplate(path("fan.tovrcc"), module, current));

    const QByteArray bytes = readAll(path("fan.tovrcc"));
    EXPECT_TRUE(bytes.contains("[@TOVR]\r\nDeviceTypeText="));
    EXPECT_TRUE(bytes.contains("DeviceType=4\r\nLanguage=0\r\nByteOrder=1\r\n"));
    // The literal is split after \xFC because a hex escape swallows every hex digit that follows,
    // and the "f" of "fter" is one.
    EXPECT_TRUE(bytes.contains("[Pulser]\r\nName=L\xFC"
                               "fter\r\nInterval=65535\r\nTimeOn=0\r\n"
                               "ActiveText=on\r\nInactiveText=off\r\n"));
    // The block past the pulser's fields travels too, as far as the slot's size.
    EXPECT_TRUE(bytes.contains("[~Pulser]\r\nRAW=" + current.Hex().toLatin1() + "\r\n"));
    // Two hex digits for each of the 200 bytes.
    EXPECT_EQ(current.Hex().size(), 400);
    EXPECT_TRUE(current.Hex().endsWith(QStringLiteral("EEEE")));

    const std::optional<TPulserFieldTexts> loaded = LoadPulserTemplate(path("fan.tovrcc"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name, QString::fromUtf8("Lüfter"));
    EXPECT_EQ(loaded->Interval, QStringLiteral("65535"));
    EXPECT_EQ(loaded->TimeOn, QStringLiteral("0"));
    EXPECT_EQ(loaded->InactiveText, QStringLiteral("off"));
}

TEST_F(PulserTemplate, MissingKeysReadAsErrorTextAndMinusOne)
{
    // The [DIN] section repeats the key Name to show that only [Pulser] is read. 70000 does not
    // fit 16 bits and still arrives unchanged, as the loader returns texts and leaves range checks
    // to others.
    writeFile(path("partial.tovrcc"), "[Pulser]\r\nName=P1\r\nTimeOn=70000\r\n[DIN]\r\nName=x\r\n");
    const std::optional<TPulserFieldTexts> loaded = LoadPulserTemplate(path("partial.tovrcc"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name, QStringLiteral("P1"));
    EXPECT_EQ(loaded->Interval, QStringLiteral("-1"));
    EXPECT_EQ(loaded->TimeOn, QStringLiteral("70000"));
    EXPECT_EQ(loaded->ActiveText, QStringLiteral("-error-"));
}

TEST_F(PulserTemplate, ReportsFilesItCannotReadOrWrite)
{
    EXPECT_FALSE(LoadPulserTemplate(path("missing.tovrcc")));
    T_PULSER_Configuration current(PRComponentConfiguration(block).first(126), 0, 1);
    // A folder that already has the target's name makes opening it as a file for writing fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    EXPECT_FALSE(SavePulserTemplate(path("taken"), module, current));
    // A name with a line break would break the file's lines: nothing is written.
    current.setPulserName(QStringLiteral("a\nb"));
    // The refusal comes from the save, not from the setter, and it must come before the file is
    // created: the next line would also find an empty leftover.
    EXPECT_FALSE(SavePulserTemplate(path("broken.tovrcc"), module, current));
    EXPECT_FALSE(QFile::exists(path("broken.tovrcc")));
}

} // namespace
