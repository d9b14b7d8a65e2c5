// The pulser editor's rules: the row checks and the OK button, reverting a row, what OK copies
// into the block and what it leaves alone, and templates.

#include "modules/pulser_editor.h"
#include "source_configuration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kSlot = 3; // the pulser of the source configuration

// The values index kPulserFields as well as the marker rows, so their order has to follow that
// table.
enum Row { name, interval, timeOn, active, inactive };

// The parameter is the device type, and SetUp() derives the byte order from it: 4 gives
// little-endian, any other value big-endian.
class PulserEditor : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    void SetUp() override
    {
        configuration = MakeSourceConfiguration();
        configuration->TOVR_ModuleID.DeviceType = GetParam();
        configuration->TOVR_ModuleID.ByteOrder = GetParam() == 4 ? 1 : 0;
        configuration->TOVR_ModuleID.DeviceNumber = 12;
        configuration->TOVR_ModuleInfo.ModuleName = QStringLiteral("Lab");
        TComponentInformation& slot = configuration->TOVR_Components[kSlot];
        // The filler goes in before the named fields and marks the bytes that OK must leave alone.
        slot.ComponentConfiguration.fill(0xEE);
        // Larger than the 126 bytes that OK deals with, so the template test can look at the bytes
        // beyond them.
        slot.ComponentConfigurationBlockSize = 200;
        FieldWriter(slot.ComponentConfiguration,
                    std::uint8_t(configuration->TOVR_ModuleID.ByteOrder))
            .raw(1, Bytes(16, 'N')) // a name that fills its whole field
            .int32(17, 70000)       // more than the 16 bits the editor shows
            .int32(21, 250)
            .text(25, 16, QStringLiteral("on"))
            .text(41, 16, QStringLiteral("off"));
        // Comes last, because the editor takes the values it shows from the block at this point.
        ASSERT_TRUE(editor.Open(*configuration, kSlot));
    }
    void type(Row row, const QString& text)
    {
        const QString control = QString::fromLatin1(kPulserFields[row].Control);
        editor.Fields().Edit(control, text, int(text.size()));
        editor.FieldChanged(control);
    }
    QString text(Row row) const
    {
        return editor.Fields().Text(QString::fromLatin1(kPulserFields[row].Control));
    }
    // A reference to the live block that OK writes into. A test that compares before and after has
    // to take a copy first.
    TComponentConfiguration& block()
    {
        return configuration->TOVR_Components[kSlot].ComponentConfiguration;
    }

    // Declared before the editor so that it outlives it; the editor was opened on this
    // configuration.
    std::unique_ptr<TTOVR_Configuration> configuration;
    TPulserEditor editor;
};

TEST_P(PulserEditor, OpensUnchangedWithTheStoredValues)
{
    // The stored name has no terminating zero, so reading has to stop at the end of the 16-byte
    // field instead of running into the interval.
    EXPECT_EQ(editor.Caption(), QStringLiteral("[P] NNNNNNNNNNNNNNNN - Lab [12]"));
    EXPECT_EQ(text(name), QString(16, QLatin1Char('N')));
    // The stored 70000 shown in 16 bits: 70000 - 65536 = 4464. The row still counts as unchanged
    // below, although the text differs from the stored number.
    EXPECT_EQ(text(interval), QStringLiteral("4464"));
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(editor.Markers().Row(row).Changed) << row;
        EXPECT_FALSE(editor.Markers().Row(row).Wrong) << row;
    }
    EXPECT_FALSE(editor.Markers().OkEnabled());
    EXPECT_EQ(editor.Markers().OkHint(), QStringLiteral("Nothing has changed"));
}

struct NumberCase
{
    const char* typed;
    bool changed;
    bool wrong;
};

// The cases follow each other in the same row of one editor, each replacing the text before it.
// 70000 has to be marked wrong and not turn into 4464, and 250 is the stored value, so it is
// neither changed nor wrong.
TEST_P(PulserEditor, NumbersOutsideSixteenBitsAreWrongNotWrapped)
{
    for (const NumberCase& c :
         {NumberCase{"70000", true, true}, NumberCase{"-1", true, true},
          NumberCase{"65535", true, false}, NumberCase{"250", false, false},
          NumberCase{"0", true, false}, NumberCase{"", true, true}, NumberCase{"-", true, true}}) {
        type(timeOn, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor.Markers().Row(timeOn).Changed, c.changed) << c.typed;
        EXPECT_EQ(editor.Markers().Row(timeOn).Wrong, c.wrong) << c.typed;
        // No other row is touched, so this row alone decides about the button: it needs a change
        // and no error.
        EXPECT_EQ(editor.Markers().OkEnabled(), c.changed && !c.wrong) << c.typed;
    }
    type(timeOn, QStringLiteral("70000"));
    EXPECT_EQ(editor.Markers().OkHint(), QStringLiteral("There are errors."));
    EXPECT_TRUE(editor.Ok()); // refused as well
}

// An emptied number field holds no number: it is not a 0 ms interval, and OK writes nothing.
TEST_P(PulserEditor, AnEmptiedNumberIsWrongAndOkWritesNothing)
{
    const TComponentConfiguration before = block();
    // A valid change beside the invalid one; OK must not write it either.
    type(name, QStringLiteral("Siren"));
    type(interval, QString());
    EXPECT_FALSE(editor.Markers().OkEnabled());
    const std::optional<TRefusedField> refused = editor.Ok();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Control, QStringLiteral("edtInterval"));
    EXPECT_EQ(block(), before);
}

// A row is compared with its stored value, not with the previous text, so typing the old value
// again clears the mark. The comparison is case-sensitive: "ON" counts as a change from "on".
TEST_P(PulserEditor, ChangingBackAndRevertingLeaveNothingChanged)
{
    type(active, QStringLiteral("ON"));
    EXPECT_TRUE(editor.Markers().OkEnabled());
    type(active, QStringLiteral("on"));
    EXPECT_FALSE(editor.Markers().OkEnabled());

    type(timeOn, QStringLiteral("99"));
    editor.Revert(timeOn);
    EXPECT_EQ(text(timeOn), QStringLiteral("250"));
    EXPECT_FALSE(editor.Markers().Row(timeOn).Changed);
}

TEST_P(PulserEditor, OkWritesOnlyChangedFieldsIntoTheFirst126Bytes)
{
    const TComponentConfiguration before = block();
    // Just the last text changes. If OK wrote all rows back from what they show, the interval
    // would shrink from 70000 to 4464.
    type(inactive, QStringLiteral("idle"));
    ASSERT_FALSE(editor.Ok());
    // The untouched 16-character name and the 32-bit interval keep their bytes.
    EXPECT_TRUE(std::equal(block().begin(), block().begin() + 41, before.begin()));
    // The explicit length of 5 includes the terminating zero in the comparison.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block().data()) + 41, 5),
              QByteArray("idle\0", 5));
    // The field starts at 41 and has 16 bytes, so everything from 57 on must be as before.
    EXPECT_TRUE(std::equal(block().begin() + 57, block().end(), before.begin() + 57));
}

TEST_P(PulserEditor, TemplatesCarryTheWholeBlockAndLoadAsChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P.tovrcc"));
    QString message;
    type(interval, QStringLiteral("1000"));
    type(name, QString::fromUtf8("Lüfter"));
    ASSERT_TRUE(editor.SaveTemplate(path, message));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The template holds one byte per character, 0xFC for the umlaut. The literal is split behind
    // it because the following f would otherwise be read as another hexadecimal digit.
    EXPECT_TRUE(saved.contains("[Pulser]\r\nName=L\xFC"
                               "fter\r\nInterval=1000\r\nTimeOn=250\r\nActiveText=on\r\n"
                               "InactiveText=off\r\n"));
    // Bytes past 126 are the block's own, not zeros, as far as the slot's size.
    const qsizetype raw = saved.indexOf("[~Pulser]\r\nRAW=") + 15;
    const QByteArray rawText = saved.mid(raw, saved.indexOf("\r\n", raw) - raw);
    // Two digits for each of the slot's 200 bytes. The fields end at offset 57, which leaves 143
    // filler bytes at the end.
    EXPECT_EQ(rawText.size(), 400);
    EXPECT_TRUE(rawText.endsWith(QByteArray(143 * 2, 'E')));

    auto other = MakeSourceConfiguration();
    // The receiving slot is smaller than the 200 bytes in the template, and loading must still
    // work.
    other->TOVR_Components[kSlot].ComponentConfigurationBlockSize = 126;
    TPulserEditor second;
    ASSERT_TRUE(second.Open(*other, kSlot));
    ASSERT_EQ(second.LoadTemplate(path, message), TTemplateLoad::Loaded);
    EXPECT_EQ(second.Fields().Text(QStringLiteral("edtInterval")), QStringLiteral("1000"));
    EXPECT_TRUE(second.Markers().OkEnabled());
    ASSERT_FALSE(second.Ok());
    // 1000 is 0x03E8, so 0xE8 comes first in little-endian order. This configuration keeps the
    // byte order it was made with, whatever the test parameter is.
    EXPECT_EQ(other->TOVR_Components[kSlot].ComponentConfiguration[17], 1000 & 0xFF);
}

TEST_P(PulserEditor, TemplatesWithMissingOrWrongNumbersMarkTheirRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("partial.tovrcc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three entries are missing and TimeOn is too large. The second section has a Name of its own,
    // which belongs to another component type.
    file.write("[Pulser]\r\nName=P1\r\nTimeOn=70000\r\n[DIN]\r\nName=x\r\n");
    file.close();
    QString message;
    EXPECT_EQ(editor.LoadTemplate(path, message), TTemplateLoad::Incomplete);
    // The message lists the missing entries. TimeOn is present, so it is not among them, but its
    // row is marked wrong below.
    EXPECT_TRUE(message.contains(QStringLiteral("Interval, ActiveText, InactiveText")));
    // A missing number becomes -1, which lies outside the 16-bit range and so marks the row and
    // blocks OK until the user corrects it.
    EXPECT_EQ(text(interval), QStringLiteral("-1"));
    EXPECT_EQ(text(active), QStringLiteral("-error-"));
    EXPECT_TRUE(editor.Markers().Row(interval).Wrong);
    EXPECT_TRUE(editor.Markers().Row(timeOn).Wrong);
    EXPECT_FALSE(editor.Markers().OkEnabled());
    EXPECT_EQ(editor.LoadTemplate(dir.filePath(QStringLiteral("missing")), message),
              TTemplateLoad::Failed);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, PulserEditor, ::testing::Values(4u, 1u));

TEST(PulserOpening, RefusesOtherTypesAndBlocksTooSmall)
{
    auto configuration = MakeSourceConfiguration();
    TPulserEditor editor;
    for (int slot : {0, 1, 4})
        EXPECT_FALSE(editor.Open(*configuration, slot)) << slot;
    // Too short for the fields, which reach up to offset 57. The slot has the right type, so the
    // size alone causes this refusal.
    configuration->TOVR_Components[kSlot].ComponentConfigurationBlockSize = 40;
    EXPECT_FALSE(editor.Open(*configuration, kSlot));
    EXPECT_EQ(editor.Refusal(),
              QStringLiteral("The component's block is too small for its fields."));
}

} // namespace
