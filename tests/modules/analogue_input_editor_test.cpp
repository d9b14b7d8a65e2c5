// The analogue input editor's rules: ranges per component type, the two-point calibration and
// its display, the transfer-function display, and what OK leaves alone.

#include "modules/analogue_input_editor.h"
#include "source_configuration.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSlot = 6;

// The defaults describe a 4 ... 20 mA pressure input reading 0 to 100 hPa. A test overrides the
// leading members it cares about and keeps the rest.
struct SensorSetup
{
    std::uint32_t type = ctAnalogue12Bit;
    std::uint8_t input = 5;
    std::uint8_t function = tfLinear;
    // With A0 = -25 and A1 = 6.25, 4 mA gives -25 + 25 = 0 and 20 mA gives -25 + 125 = 100. The
    // linear function does not use the last two, but they are not zero, so an unwanted overwrite
    // would show.
    std::array<float, 4> a{-25, 6.25f, 1e-7f, 0.1f};
    std::uint32_t deviceType = 4;
};

// Builds a configuration whose slot kSlot holds the described sensor block. Device type 4 goes
// with byte order 1 and the others with 0, so the device type also selects how the block's numbers
// are laid out.
std::unique_ptr<TTOVR_Configuration> sensorConfiguration(const SensorSetup& s)
{
    auto configuration = MakeSourceConfiguration();
    configuration->TOVR_ModuleID.DeviceType = s.deviceType;
    configuration->TOVR_ModuleID.ByteOrder = s.deviceType == 4 ? 1 : 0;
    FieldWriter block = AddComponent(*configuration, kSlot, s.type);
    WriteSensorBlock(block, s.input, s.function, s.a, QStringLiteral("Pressure"),
                     QStringLiteral("hPa"));
    // Alarm levels; the lower alarm goes to a slot no list shows, the upper stops the cycle.
    block.single(61, 0.3f).single(65, 1100).byte(69, 40).byte(70, 127).byte(71, 2);
    configuration->TOVR_Components[kSlot].ComponentName = QStringLiteral("AIN");
    return configuration;
}

class AnalogueInput : public ::testing::Test
{
protected:
    // The configuration is kept as a member because the editor writes into it on OK, long after
    // this call. A failed assertion leaves only this helper, not the calling test.
    void open(const SensorSetup& s = {})
    {
        configuration = sensorConfiguration(s);
        ASSERT_TRUE(editor.Open(*configuration, kSlot));
    }
    TEditorFields& fields() { return editor.Fields(); }
    QString text(const char* control) { return fields().Text(QString::fromLatin1(control)); }
    // Plays a user typing: enter the field, replace its text with the cursor at the end, report
    // the change. It does not leave the field, so tests of the rewriting on exit call FieldLeft
    // themselves.
    void type(const char* control, const char* text)
    {
        const QString name = QString::fromLatin1(control);
        const QString typed = QString::fromUtf8(text);
        editor.FieldEntered(name);
        fields().Edit(name, typed, int(typed.size()));
        editor.FieldChanged(name);
    }
    // Selecting an item in the fields does not tell the editor, so the change is reported
    // separately.
    void choose(const char* control, int item)
    {
        fields().Select(QString::fromLatin1(control), item);
        editor.FieldChanged(QString::fromLatin1(control));
    }
    // Presses OK, expects no complaint, and decodes the record from the stored bytes. The checks
    // thus see what was written, not what the editor holds in memory.
    TSensorConfiguration written()
    {
        EXPECT_FALSE(editor.Ok());
        TSensorConfiguration record;
        DecodeSensorConfiguration(configuration->TOVR_Components[kSlot], record, 0,
                                  configuration->TOVR_ModuleID.ByteOrder);
        return record;
    }
    // Returns the live block, so a test that compares before and after must take a copy first.
    const TComponentConfiguration& block()
    {
        return configuration->TOVR_Components[kSlot].ComponentConfiguration;
    }

    std::unique_ptr<TTOVR_Configuration> configuration;
    TAnalogueInputEditor editor;
};

TEST(InputRanges, FollowTheComponentType)
{
    EXPECT_EQ(InputRangeTexts(ctAnalogue8Bit),
              (QStringList{"0 ... 1Volt", "0 ... 2Volt", "0 ... 5Volt", "0 ... 10Volt",
                           "0 ... 20mA", "4 ... 20mA"}));
    EXPECT_EQ(InputRangeTexts(ctCounter), (QStringList{"counter", "frequency", "count rate"}));
    EXPECT_EQ(InputRangeTexts(ctInternalSensor), (QStringList{"0 ... 65535LSB", "0 ... 2^15LSB"}));
    // Neither 9 nor the 7 below is a valid choice; the counter list, for one, has three entries.
    // Stored numbers out of range still give a usable text.
    EXPECT_EQ(RangeSettings(ctAnalogue12Bit, 9).InputRangeText, QStringLiteral("0 ... 1Volt"));
    EXPECT_EQ(RangeSettings(ctCounter, 7).InputTypeText, QStringLiteral("counts"));
    EXPECT_EQ(RangeLimitValue(QStringLiteral("2^15")), 32768);
    EXPECT_EQ(RangeLimitValue(QStringLiteral("20")), 20);
}

TEST_F(AnalogueInput, OpensOnlySensorInputs)
{
    auto other = sensorConfiguration({});
    for (std::uint32_t type : {1u, 2u, 4u, 10u}) {
        // Only the type number changes between rounds, so the answer of Open depends on nothing
        // else.
        other->TOVR_Components[kSlot].ComponentType = type;
        EXPECT_TRUE(editor.Open(*other, kSlot)) << type;
    }
    for (std::uint32_t type : {3u, 12u, 13u, 15u}) {
        other->TOVR_Components[kSlot].ComponentType = type;
        EXPECT_FALSE(editor.Open(*other, kSlot)) << type;
    }
}

TEST_F(AnalogueInput, ShowsTheTwoPointPanelWithTheRangeLimits)
{
    open();
    EXPECT_EQ(editor.Caption(), ComponentTypeName(ctAnalogue12Bit) + QStringLiteral(": AIN"));
    EXPECT_EQ(fields().Selected(QStringLiteral("InputSignalComboBox")), 5);
    EXPECT_TRUE(editor.TwoPointMode());
    EXPECT_EQ(text("SignalLoEdit"), QStringLiteral("4"));
    EXPECT_EQ(text("SignalHiEdit"), QStringLiteral("20"));
    EXPECT_EQ(text("SignalLoUnitLabel"), QStringLiteral("mA"));
    EXPECT_EQ(text("RangeHiUnitLabel"), QStringLiteral("hPa"));
    // The range fields are computed from the stored coefficients at the signal limits: -25 + 6.25
    // * 4 = 0 and -25 + 6.25 * 20 = 100.
    EXPECT_EQ(text("RangeLoEdit"), QStringLiteral("0.00000"));
    EXPECT_EQ(text("RangeHiEdit"), QStringLiteral("100.00000"));
    EXPECT_FALSE(fields().Visible(QStringLiteral("a0Edit")));
    EXPECT_EQ(text("AlarmLevelLabel"), QStringLiteral("Alarm if \"Pressure\" becomes:"));
    EXPECT_EQ(text("CmpWindowLoEdit"), QStringLiteral("0.3"));
    // A stored output no list shows is shown as its number and kept.
    EXPECT_EQ(fields().Output(QStringLiteral("AlarmIndexLoComboBox")).Shown(),
              QStringLiteral("40"));
}

// One calibration: what is typed over the opened setup, and the offset a0 and slope a1 that OK
// must store.
struct TwoPointCase
{
    const char* name;
    SensorSetup setup;
    std::array<const char*, 4> typed; // signal lo, signal hi, range lo, range hi; null: untouched
    float a0;
    float a1;
};

class TwoPoint : public AnalogueInput, public ::testing::WithParamInterface<TwoPointCase>
{
};

TEST_P(TwoPoint, CoefficientsFollowTheShownValues)
{
    const TwoPointCase& c = GetParam();
    open(c.setup);
    const char* controls[] = {"SignalLoEdit", "SignalHiEdit", "RangeLoEdit", "RangeHiEdit"};
    for (std::size_t i = 0; i < 4; ++i)
        if (c.typed[i])
            type(controls[i], c.typed[i]);
    const TSensorConfiguration record = written();
    EXPECT_FLOAT_EQ(record.SensorCalibration.A[0], c.a0);
    EXPECT_FLOAT_EQ(record.SensorCalibration.A[1], c.a1);
}

// The slope is the range span over the signal span, and the offset is the lower range minus slope
// times lower signal. For "commaDecimals" that is 150 / 16 = 9.375 and 0 - 9.375 * 4 = -37.5.
// Equal signals have no span, so the slope becomes 0 and the offset the lower range, 3. For
// "longInteger" it is 65536 / 32768 = 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TwoPoint,
    ::testing::Values(TwoPointCase{"currentLoop", {}, {"4", "20", "0", "100"}, -25, 6.25f},
                      TwoPointCase{
                          "commaDecimals", {}, {nullptr, nullptr, "0", "1,5e2"}, -37.5f, 9.375f},
                      TwoPointCase{"equalSignals", {}, {"5", "5", "3", "9"}, 3, 0},
                      // The integer range's upper limit "2^15" counts as 32768.
                      TwoPointCase{"longInteger",
                                   {ctInternalSensor, 1, tfLinear, {0, 1, 0, 0}},
                                   {nullptr, nullptr, nullptr, "65536"},
                                   0,
                                   2}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AnalogueInput, OkWithNothingEditedKeepsEveryByte)
{
    for (std::uint8_t function : {tfLinear, tfExponential}) {
        // These coefficients would not survive a trip through the rounded display, so a record
        // rebuilt from the fields would differ. Device type 1 also covers byte order 0.
        open({ctAnalogue12Bit, 2, function, {0.1f, 1.0000001f, 1e-7f, 3.4e38f}, 1});
        const TComponentConfiguration before = block();
        // Display changes rewrite the fields, not the record.
        type("UnitEdit", "hPa");
        choose("InputSignalComboBox", 2);
        type("CmpWindowLoEdit", "0.3");
        // All three edits above entered what was already stored, so OK has no real change to
        // write.
        ASSERT_FALSE(editor.Ok());
        EXPECT_EQ(block(), before) << int(function);
    }
}

TEST_F(AnalogueInput, TransferFunctionsShowTheirFormulaAndUnits)
{
    open();
    choose("TransferFunctionComboBox", tfQuadratic);
    EXPECT_FALSE(editor.TwoPointMode());
    EXPECT_TRUE(fields().Visible(QStringLiteral("a2Edit")));
    EXPECT_FALSE(fields().Visible(QStringLiteral("a3Edit")));
    EXPECT_EQ(text("FunctionResultLabel"), QStringLiteral("Pressure = A2*IN² + A1*IN + A0"));
    EXPECT_EQ(text("a2UnitLabel"), QStringLiteral("hPa/mA²"));
    // The stored 1e-7 is below the six decimals shown, so the field reads as zero although the
    // coefficient is not.
    EXPECT_EQ(text("a2Edit"), QStringLiteral("0.000000"));

    choose("TransferFunctionComboBox", tfExponential);
    EXPECT_EQ(text("FunctionResultLabel"), QStringLiteral("Pressure = A1 * EXP[A2*IN] + A0"));
    EXPECT_EQ(text("a1UnitLabel"), QStringLiteral("hPa"));
    // The exponent must come out without a unit, so A2 carries the inverse of the input's unit,
    // while A1 above keeps the result's.
    EXPECT_EQ(text("a2UnitLabel"), QStringLiteral("1/mA"));

    choose("TransferFunctionComboBox", tfHyperbolic);
    EXPECT_EQ(text("a1UnitLabel"), QStringLiteral("mA/hPa"));

    choose("TransferFunctionComboBox", tfLinear);
    EXPECT_TRUE(editor.TwoPointMode());
    type("TransferFunctionCheckBox", "");
    // For the linear function, ticking the box swaps the two-point panel for the coefficients
    // themselves. Only A0 and A1 belong to it, so a2Edit stays hidden.
    fields().SetChecked(QStringLiteral("TransferFunctionCheckBox"), true);
    editor.FieldChanged(QStringLiteral("TransferFunctionCheckBox"));
    EXPECT_FALSE(editor.TwoPointMode());
    EXPECT_FALSE(fields().Visible(QStringLiteral("a2Edit")));
    EXPECT_EQ(text("FunctionResultLabel"), QStringLiteral("Pressure = A1*IN + A0"));
}

TEST_F(AnalogueInput, CoefficientFieldsAreEmptiedOnEntryAndRewrittenOnExit)
{
    open({ctAnalogue12Bit, 0, tfQuadratic, {-25, 6.25f, 0, 1e-7f}});
    editor.FieldEntered(QStringLiteral("a3Edit")); // 1E-7 shows as 0.000000 but is no 0
    EXPECT_EQ(text("a3Edit"), QStringLiteral("0.000000"));
    // The stored A2 is a true 0, so entering the field empties it for typing, unlike a3Edit above.
    editor.FieldEntered(QStringLiteral("a2Edit"));
    EXPECT_EQ(text("a2Edit"), QString());
    type("a2Edit", "0,125");
    editor.FieldLeft(QStringLiteral("a2Edit"));
    EXPECT_EQ(text("a2Edit"), QStringLiteral("0.125"));
    type("CmpWindowHiEdit", "1234,56789");
    editor.FieldLeft(QStringLiteral("CmpWindowHiEdit"));
    // Seven digits would read as another single.
    EXPECT_EQ(text("CmpWindowHiEdit"), QStringLiteral("1234.5679"));
    const TSensorConfiguration record = written();
    // Exact comparison works because 0.125 has an exact binary form; the other expected values are
    // the same float literals that went in.
    EXPECT_EQ(record.SensorCalibration.A[2], 0.125f);
    EXPECT_EQ(record.SensorCalibration.A[0], -25.0f);
    EXPECT_EQ(record.AlarmLevelHi, 1234.56789f);
    // This field was entered but never typed into, so the stored value must survive even though
    // the display showed 0.000000.
    EXPECT_EQ(record.SensorCalibration.A[3], 1e-7f);
    EXPECT_EQ(record.AlarmIndexLo, 40);
    EXPECT_EQ(record.AlarmIndexHi, 127);
}

} // namespace
