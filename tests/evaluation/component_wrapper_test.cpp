// The wrappers that read and write a pulser's or an old regulator's block in place: property
// positions, byte order, range checks, result ids, the characteristic and its inverse, and the
// control value texts and dialog.

#include "config_blocks.h"
#include "core/model/exceptions.h"
#include "evaluation/pulser_configuration.h"
#include "evaluation/vreg08_configuration.h"
#include "tests/support/scripted_dialog_service.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Runs the call and returns the text of the std::out_of_range it throws. When nothing is thrown it
// returns "no exception", so a missing range check fails as a plain string mismatch. Exceptions of
// other types are not caught and fail the test.
template <typename Call> std::string outOfRangeMessage(Call call)
{
    try {
        call();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}

// The name field starts at byte 1. Of the 20 letters written, 15 are kept, the last being 'O' at
// byte 15, and byte 16 takes the closing zero.
TEST(PulserWrapper, NamesAreCutToFifteenCharactersWhenWritten)
{
    Bytes block(64, 0xEE);
    T_PULSER_Configuration pulser(block, 0, 1);
    pulser.setPulserName(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(block[1], 'A');
    EXPECT_EQ(block[15], 'O');
    EXPECT_EQ(block[16], 0);
    // Byte 17 is the first byte of the interval, so a longer name must not reach it.
    EXPECT_EQ(block[17], 0xEE);
    EXPECT_EQ(pulser.PulserName(), QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(pulser.ConfigName(), pulser.PulserName());

    pulser.setActiveText(QStringLiteral("on"));
    pulser.setInactiveText(QStringLiteral("off"));
    // The active and inactive texts start at bytes 25 and 41, directly after T_ON, which takes
    // bytes 21 to 24.
    EXPECT_EQ(block[25], 'o');
    EXPECT_EQ(block[41], 'o');
    EXPECT_EQ(pulser.ActiveText(), QStringLiteral("on"));
    EXPECT_EQ(pulser.InactiveText(), QStringLiteral("off"));
}

// Reading accepts one character more than writing stores. With no zero in the block, the name ends
// at the field's edge after 16 characters, although byte 17 also holds an 'x'.
TEST(PulserWrapper, ReadsSixteenCharactersThatFillTheField)
{
    Bytes block(64, 'x');
    T_PULSER_Configuration pulser(block, 0, 1);
    EXPECT_EQ(pulser.PulserName(), QString(16, QLatin1Char('x')));
}

// The last constructor argument selects the byte order: 0 puts the high byte first, 1 the low byte
// first. 300 is 0x0000012C, hence 0, 0, 1, 44 in one block and 44, 1, 0, 0 in the other.
TEST(PulserWrapper, IntervalIsWrittenAsThirtyTwoBitsInTheInstrumentsOrder)
{
    Bytes big(64, 0xEE), little(64, 0xEE);
    T_PULSER_Configuration bigPulser(big, 0, 0), littlePulser(little, 0, 1);
    bigPulser.setInterval(300);
    littlePulser.setInterval(300);
    EXPECT_EQ(Bytes(big.begin() + 17, big.begin() + 21), (Bytes{0, 0, 1, 44}));
    EXPECT_EQ(Bytes(little.begin() + 17, little.begin() + 21), (Bytes{44, 1, 0, 0}));
    littlePulser.setT_ON(7);
    EXPECT_EQ(Bytes(little.begin() + 21, little.begin() + 25), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(littlePulser.T_ON(), 7);

    // Only the low 16 bits of the stored value count.
    FieldWriter(little, 1).int32(17, 0x00012345);
    EXPECT_EQ(littlePulser.Interval(), 0x2345);
}

// Even index 0 is refused, although the exception reports 0 as its highest id, so MaxId alone does
// not tell a caller that a result exists.
TEST(PulserWrapper, HasNoResults)
{
    Bytes block(64, 0);
    T_PULSER_Configuration pulser(block, 0, 1);
    EXPECT_EQ(pulser.ComponentType(), 13);
    EXPECT_EQ(pulser.ResultCount(), 0);
    for (std::uint8_t index : {0, 1, 9}) {
        // A try block is used here instead of EXPECT_THROW because the text, the tried index and
        // the highest id of the exception are compared too.
        try {
            (void)pulser.Value(index);
            ADD_FAILURE() << "no exception for " << int(index);
        } catch (const EInvalidResultID& e) {
            EXPECT_STREQ(e.what(), "T_PULSER_Configuration: Component does not has Results");
            EXPECT_EQ(e.Tried(), index);
            EXPECT_EQ(e.MaxId(), 0);
        }
        EXPECT_THROW((void)pulser.VUnit(index), EInvalidResultID);
        EXPECT_THROW((void)pulser.HasSpectrometer(index), EInvalidResultID);
    }
}

TEST(ComponentWrapper, HexShowsTheWholeBlock)
{
    Bytes block{0x00, 0x1F, 0xA0, 0xFF};
    // Four bytes are far too few for a pulser, yet construction succeeds: ranges are checked when
    // a field is accessed, and the dump needs no complete block.
    T_PULSER_Configuration pulser(block, 0, 1);
    EXPECT_EQ(pulser.Hex(), QStringLiteral("001FA0FF"));
}

// Covers an empty block, a field that is only partly present, and fields wholly beyond the end,
// for both reading and writing.
TEST(ComponentWrapper, AccessOutsideTheBlockIsRefused)
{
    Bytes empty;
    T_VREG08_Configuration none(empty, 0, 1);
    EXPECT_EQ(outOfRangeMessage([&] { (void)none.OperationMode(); }),
              "Index outside of Configuration");

    // The input value starts at byte 18, so two of its bytes exist here. The read is refused as a
    // whole instead of returning a shortened text.
    Bytes small(20, 'a');
    T_VREG08_Configuration regulator(small, 0, 1);
    EXPECT_EQ(outOfRangeMessage([&] { (void)regulator.InputValue(); }),
              "Index outside of Configuration");
    EXPECT_EQ(outOfRangeMessage([&] { regulator.setTolerance(3); }),
              "Index outside of Configuration");
    EXPECT_EQ(outOfRangeMessage([&] { (void)regulator.InputCharacteristic().TransferFunction(); }),
              "Index outside of Configuration");
    // The refused setTolerance must not have changed a single byte.
    EXPECT_EQ(small, Bytes(20, 'a'));
}

// A check against the block size alone would miss these accesses. The input coefficients start at
// byte 71, so a fifth one would sit at 71 + 4 * 4 = 87, inside the block, and overwrite the
// transfer function of the output characteristic. Index -1 would likewise land on byte 67.
TEST(ComponentWrapper, FieldsStayInsideTheirBytes)
{
    Bytes block(kVREG08BlockSize, 0);
    T_VREG08_Configuration regulator(block, 0, 1);
    EXPECT_EQ(outOfRangeMessage([&] { regulator.InputCharacteristic().setCal(4, 1); }),
              "Index outside of Component Field");
    EXPECT_EQ(outOfRangeMessage([&] { (void)regulator.InputCharacteristic().Cal(-1); }),
              "Index outside of Component Field");
    EXPECT_EQ(block, Bytes(kVREG08BlockSize, 0));
}

// Component type 8 gets a wrapper for device type 3 but not for device type 4, while type 13 gets
// one for device type 4. Callers must expect null for other combinations. The dynamic_cast yields
// null both for a missing object and for one of the wrong class, so one comparison covers both.
TEST(ComponentWrapper, GetMakesWrappersForPulsersAndOldRegulatorsOnly)
{
    Bytes block(kVREG08BlockSize, 0);
    EXPECT_NE(dynamic_cast<T_VREG08_Configuration*>(TTOVR_Component::get(block, 3, 8, 0, 0).get()),
              nullptr);
    EXPECT_EQ(TTOVR_Component::get(block, 4, 8, 0, 1), nullptr);
    EXPECT_NE(dynamic_cast<T_PULSER_Configuration*>(TTOVR_Component::get(block, 4, 13, 0, 1).get()),
              nullptr);
    EXPECT_EQ(TTOVR_Component::get(block, 2, 1, 0, 0), nullptr);
}

// Fixes the byte positions of the regulator block by writing through the setters and looking at
// the raw bytes. Values differ from the zero fill, so a write to the wrong place shows.
TEST(RegulatorWrapper, PropertiesSitAtTheirPositions)
{
    Bytes block(kVREG08BlockSize, 0);
    // Seventeen letters fill bytes 1 to 17 without a closing zero. They are written raw because a
    // text write would keep room for the zero.
    FieldWriter(block, 0).raw(1, Bytes(17, 'R'));
    T_VREG08_Configuration regulator(block, 0, 0);
    EXPECT_EQ(regulator.RegulatorName(), QString(17, QLatin1Char('R')));
    EXPECT_EQ(regulator.ConfigName(), regulator.RegulatorName());

    regulator.setInputValue(QStringLiteral("Temperature"));
    regulator.setInputUnit(QString::fromUtf8("°C"));
    regulator.setOutputUnit(QStringLiteral("%"));
    regulator.setStartUpVoltage(1.5f);
    regulator.setTolerance(4);
    regulator.setOutOfRangeAlarmIndex(9);
    regulator.RegulatorCharacteristic().setKP(0.75f);
    regulator.OutputCharacteristic().setTransferFunction(2);
    EXPECT_EQ(block[18], 'T');
    EXPECT_EQ(block[35], 248); // the degree sign in the instrument's character set
    EXPECT_EQ(block[61], '%');
    // 1.5f is 0x3FC00000 and, further down, 0.75f is 0x3F400000. Both appear high byte first
    // because this wrapper was made with byte order 0.
    EXPECT_EQ(Bytes(block.begin() + 117, block.begin() + 121), (Bytes{0x3F, 0xC0, 0, 0}));
    EXPECT_EQ(block[122], 4);
    EXPECT_EQ(block[123], 9);
    EXPECT_EQ(Bytes(block.begin() + 105, block.begin() + 109), (Bytes{0x3F, 0x40, 0, 0}));
    EXPECT_EQ(block[87], 2);
    EXPECT_EQ(regulator.InputUnit(), QString::fromUtf8("°C"));
    // The single result, id 0, takes its name and unit from the input side of the regulator, so id
    // 1 is already invalid.
    EXPECT_EQ(regulator.Value(0), QStringLiteral("Temperature"));
    EXPECT_EQ(regulator.VUnit(0), QString::fromUtf8("°C"));
    EXPECT_FALSE(regulator.HasSpectrometer(0));
    EXPECT_EQ(regulator.RegulatorCharacteristic().KP(), 0.75f);
    EXPECT_THROW((void)regulator.Value(1), EInvalidResultID);
}

// The characteristic objects must work on the block the regulator currently uses. If they kept
// hold of the first one, the write after setRaw would change byte 70 of the wrong block.
TEST(RegulatorWrapper, FieldsFollowAReplacedBlock)
{
    Bytes first(kVREG08BlockSize, 0), second(kVREG08BlockSize, 0);
    T_VREG08_Configuration regulator(first, 0, 1);
    regulator.setRaw(second);
    regulator.InputCharacteristic().setTransferFunction(3);
    EXPECT_EQ(second[70], 3);
    EXPECT_EQ(first[70], 0);
}

// One characteristic for the round trip: its transfer function number and the coefficients Cal0 to
// Cal3.
struct CharacteristicCase
{
    const char* name;
    std::uint8_t transferFunction;
    std::array<float, 4> cal;
};

class CharacteristicInverse : public ::testing::TestWithParam<CharacteristicCase>
{
};

// Converts voltages to results and back. The tolerance of 1e-9 is much finer than float precision
// near 1, about 1e-7, so rounding an intermediate value to float would fail the test.
TEST_P(CharacteristicInverse, ResultToVoltageUndoesVoltageToResult)
{
    const CharacteristicCase& c = GetParam();
    Bytes block(kVREG08BlockSize, 0);
    T_VREG08_Configuration regulator(block, 0, 1);
    TSensorCalibrationField& characteristic = regulator.InputCharacteristic();
    characteristic.setTransferFunction(c.transferFunction);
    for (int i = 0; i < 4; ++i)
        characteristic.setCal(i, c.cal[static_cast<std::size_t>(i)]);

    for (double volts : {0.05, 0.5, 1.0, 1.234, 2.0}) {
        const double result = characteristic.VoltageToResult(volts);
        // A result that is not finite ends the case here, with its name and voltage, since
        // converting it back would say nothing about the inverse.
        ASSERT_TRUE(std::isfinite(result)) << c.name << " at " << volts;
        EXPECT_NEAR(characteristic.ResultToVoltage(result), volts, 1e-9)
            << c.name << " at " << volts;
    }
}

// The quadratics cover the choice of root. 1 + 2v + 0.5v² gives 7 at 2 V, but -6 V gives 7 as
// well, and 100 - 10v² gives 60 at both 2 V and -2 V; the positive voltage is expected. With Cal2
// = 0 the usual root formula would divide by zero. The logarithm's argument 3v + 0.5 is 0.65 at
// the lowest voltage, so it stays positive throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacteristicInverse,
    ::testing::Values(CharacteristicCase{"linear", 0, {-10, 20, 0, 0}},
                      CharacteristicCase{"quadratic", 1, {1, 2, 0.5f, 0}},
                      CharacteristicCase{"quadratic without square", 1, {1, 2, 0, 0}},
                      CharacteristicCase{"falling quadratic", 1, {100, 0, -10, 0}},
                      CharacteristicCase{"exponential", 2, {1, 2, 0.7f, 0}},
                      CharacteristicCase{"logarithmic", 3, {0.5f, 2, 3, 0}}));

// The steps share one block, so coefficients set in an earlier step still apply in later ones.
TEST(RegulatorCharacteristic, ValuesThatCannotBeFormedAreNaN)
{
    Bytes block(kVREG08BlockSize, 0);
    T_VREG08_Configuration regulator(block, 0, 1);
    TSensorCalibrationField& characteristic = regulator.InputCharacteristic();

    // Logarithm of Cal2 v + Cal0 = -1.
    characteristic.setTransferFunction(3);
    characteristic.setCal(0, -2);
    characteristic.setCal(1, 1);
    characteristic.setCal(2, 1);
    EXPECT_TRUE(std::isnan(characteristic.VoltageToResult(1)));

    // Exponential of a result below Cal0 has no voltage.
    characteristic.setTransferFunction(2);
    // Cal0 is still -2 from the step before, and -5 lies below it.
    EXPECT_TRUE(std::isnan(characteristic.ResultToVoltage(-5)));

    // A coefficient that is not a normal number.
    characteristic.setTransferFunction(0);
    // In low byte first order these bytes are 0x7FC00000, a float NaN, stored in Cal0. Writing
    // them raw fixes the exact bit pattern.
    FieldWriter(block, 1).raw(71, {0x00, 0x00, 0xC0, 0x7F});
    EXPECT_TRUE(std::isnan(characteristic.VoltageToResult(1)));
    EXPECT_TRUE(std::isnan(characteristic.ResultToVoltage(1)));

    // Unknown transfer function.
    characteristic.setTransferFunction(7);
    // Cal0 still holds the NaN, so the 0 shows that no coefficient enters the result. The two
    // directions differ here: 0 one way, NaN the other.
    EXPECT_EQ(characteristic.VoltageToResult(1), 0);
    EXPECT_TRUE(std::isnan(characteristic.ResultToVoltage(1)));
}

// A mode 0 regulator over Temperature in °C = 50 x volts, with output 100 x volts in %.
class RegulatorControlValue : public ::testing::Test
{
protected:
    // Only Cal1 is set for each characteristic. The zero-filled block supplies the rest: operation
    // mode 0, linear transfer functions and an offset of 0.
    RegulatorControlValue() : block_(kVREG08BlockSize, 0), regulator_(block_, 0, 1)
    {
        regulator_.setRegulatorName(QStringLiteral("Heater"));
        regulator_.setInputValue(QStringLiteral("Temp"));
        regulator_.setInputUnit(QString::fromUtf8("°C"));
        regulator_.setOutputValue(QStringLiteral("Power"));
        regulator_.setOutputUnit(QStringLiteral("%"));
        regulator_.InputCharacteristic().setCal(1, 50);
        regulator_.OutputCharacteristic().setCal(1, 100);
    }
    // The number format is installed outside the fixture and would outlive it, so an empty
    // function is put back; otherwise a decimal comma from one test would change the texts of
    // later ones.
    ~RegulatorControlValue() override { InstallRegulatorNumberFormat({}); }

    // Must be declared before regulator_, because members are constructed in this order and the
    // wrapper is built over this block.
    Bytes block_;
    T_VREG08_Configuration regulator_;
};

TEST_F(RegulatorControlValue, TextByMode)
{
    EXPECT_EQ(regulator_.VRegGetControlValueText(1234),
              QString::fromUtf8("PID-Reg. setpoint: 61.7°C (1.234V)"));
    EXPECT_EQ(regulator_.VRegGetControlValueText(2000),
              QString::fromUtf8("PID-Reg. setpoint: 100°C (2V)"));
    EXPECT_EQ(regulator_.VRegGetControlValueText(2500), QStringLiteral("Value out of range!"));
    EXPECT_EQ(regulator_.VRegGetControlValueText(-1), QStringLiteral("Value out of range!"));
    regulator_.setOperationMode(1);
    EXPECT_EQ(regulator_.VRegGetControlValueText(505),
              QStringLiteral("Output signal: 50.5% (0.505V)"));
    regulator_.setOperationMode(2);
    EXPECT_EQ(regulator_.VRegGetControlValueText(0), QStringLiteral("AIN sampling off"));
    // In mode 2 the value is a switch, and any number other than 0 tested here, such as 3, reads
    // as on.
    EXPECT_EQ(regulator_.VRegGetControlValueText(3), QStringLiteral("AIN sampling on"));
    regulator_.setOperationMode(3);
    EXPECT_EQ(regulator_.VRegGetControlValueText(100), QString());
}

TEST_F(RegulatorControlValue, TextUsesTheInstalledNumberFormat)
{
    InstallRegulatorNumberFormat([] {
        TFormatSettings settings;
        settings.DecimalSeparator = QLatin1Char(',');
        return settings;
    });
    EXPECT_EQ(regulator_.VRegGetControlValueText(1234),
              QString::fromUtf8("PID-Reg. setpoint: 61,7°C (1,234V)"));
}

TEST_F(RegulatorControlValue, EnteredValueBecomesMillivolts)
{
    ScriptedDialogService dialogs;
    dialogs.queueText(QStringLiteral("30.5"));
    // 2500 exceeds the limit of 2000 and is reset before the dialog opens. This correction is
    // silent, unlike the one for an entered value. The entry then gives 30.5 / 50 = 0.61 V, or
    // 610.
    std::int32_t controlValue = 2500;
    EXPECT_TRUE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 610);
    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].caption, QStringLiteral("Heater"));
    EXPECT_EQ(dialogs.inputs()[0].prompt, QString::fromUtf8("PID-Reg. setpoint: Temp[°C]"));
    EXPECT_EQ(dialogs.inputs()[0].initialText,
              QStringLiteral("0")); // out of range was set to 0 first
    EXPECT_TRUE(dialogs.messages().empty());
}

// The conversion runs through the output characteristic both ways: 100 mV is offered as 0.1 x 100
// = 10, and 12.5 becomes 0.125 V, or 125.
TEST_F(RegulatorControlValue, OutputModeAsksForTheOutputSignal)
{
    ScriptedDialogService dialogs;
    regulator_.setOperationMode(1);
    dialogs.queueText(QStringLiteral("12.5"));
    std::int32_t controlValue = 100;
    EXPECT_TRUE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 125);
    EXPECT_EQ(dialogs.inputs()[0].prompt, QStringLiteral("Output signal: Power[%]"));
    EXPECT_EQ(dialogs.inputs()[0].initialText, QStringLiteral("10"));
}

// Text that is not a number reads as 0, so a parser that refused the comma would not give 610.
TEST_F(RegulatorControlValue, EnteredValueIsReadInTheInstalledNumberFormat)
{
    InstallRegulatorNumberFormat([] {
        TFormatSettings settings;
        settings.DecimalSeparator = QLatin1Char(',');
        return settings;
    });
    ScriptedDialogService dialogs;
    dialogs.queueText(QStringLiteral("30,5"));
    std::int32_t controlValue = 0;
    EXPECT_TRUE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 610);
}

// One dialog entry with the expected return value, the control value afterwards and whether the
// out of range message appears.
struct EditCase
{
    const char* name;
    std::uint8_t transferFunction;
    const char* entered;
    bool accepted;
    std::int32_t controlValue;
    bool outOfRangeMessage;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in a second Test base.
class RegulatorEdit : public RegulatorControlValue, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(RegulatorEdit, KeepsTheControlValueInRange)
{
    const EditCase& c = GetParam();
    ScriptedDialogService dialogs;
    regulator_.InputCharacteristic().setTransferFunction(c.transferFunction);
    regulator_.InputCharacteristic().setCal(2, 1);
    dialogs.queueText(QString::fromUtf8(c.entered));
    // 700 is valid but differs from every expected value in the table, so each row also proves
    // that the variable was written.
    std::int32_t controlValue = 700;
    EXPECT_EQ(regulator_.VRegEditControlValue(controlValue), c.accepted) << c.name;
    EXPECT_EQ(controlValue, c.controlValue) << c.name;
    EXPECT_EQ(
        dialogs.messageTexts().contains(QStringLiteral("Value out of range, auto-set to zero!")),
        c.outOfRangeMessage)
        << c.name;
}

// With 50 x volts, "75" gives 1.5 V, "1000" gives 20 V and "-1" gives -0.02 V. In the last row
// -1000 lies below Cal0 = 0, so the voltage is NaN and must count as out of range. A refused entry
// returns false but still sets the value to 0, so false does not mean unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, RegulatorEdit,
    ::testing::Values(EditCase{"in range", 0, "75", true, 1500, false},
                      EditCase{"not a number reads as 0", 0, "abc", true, 0, false},
                      EditCase{"above 2 V", 0, "1000", false, 0, true},
                      EditCase{"below 0 V", 0, "-1", false, 0, true},
                      EditCase{"no voltage gives this value", 2, "-1000", false, 0, true}));

// A queued nullopt stands for a cancelled dialog. It returns false like a refused entry, but here
// the old value survives.
TEST_F(RegulatorControlValue, CancelKeepsTheValue)
{
    ScriptedDialogService dialogs;
    dialogs.queueText(std::nullopt);
    std::int32_t controlValue = 700;
    EXPECT_FALSE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 700);
}

// Mode 2 switches between 0 and 1 and returns false even though the value changed. Mode 4 also
// returns false but leaves the value alone.
TEST_F(RegulatorControlValue, SamplingModeTogglesWithoutADialog)
{
    ScriptedDialogService dialogs;
    regulator_.setOperationMode(2);
    std::int32_t controlValue = 0;
    EXPECT_FALSE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 1);
    EXPECT_FALSE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 0);
    regulator_.setOperationMode(4);
    controlValue = 5;
    EXPECT_FALSE(regulator_.VRegEditControlValue(controlValue));
    EXPECT_EQ(controlValue, 5);
    EXPECT_TRUE(dialogs.inputs().empty());
}

TEST(RegulatorWrapper, VoltageToResultByOperationMode)
{
    Bytes block(kVREG08BlockSize, 0);
    T_VREG08_Configuration regulator(block, 0, 1);
    regulator.InputCharacteristic().setCal(1, 10); // 10 v
    regulator.OutputCharacteristic().setCal(0, 1); // v + 1
    regulator.OutputCharacteristic().setCal(1, 1);
    // At 2 V, mode 0 gives 10 x 2 = 20 and mode 1 gives 2 + 1 = 3. Mode 2 feeds the input result
    // into the output characteristic, 20 + 1 = 21. Mode 3 gives 0.
    const std::array<double, 4> expected{20, 3, 21, 0};
    for (std::uint8_t mode = 0; mode < 4; ++mode) {
        regulator.setOperationMode(mode);
        EXPECT_DOUBLE_EQ(regulator.VoltageToResult(2), expected[mode]) << int(mode);
    }
}

} // namespace
