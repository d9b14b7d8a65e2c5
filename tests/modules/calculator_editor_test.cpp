// The calculator editor's rules over a configuration: what opening shows, what OK writes into
// the block and what it must leave alone, source picks, and ".calc" files.

#include "modules/calculator_editor.h"
#include "modules/calculator_file.h"
#include "source_configuration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kSlot = 5;
// The sources start at byte 44 with two bytes each, so this offset, 50, holds only for a block
// with three of them.
constexpr int kCoefficientsAt = 44 + 2 * 3; // behind three sources

// Builds a calculator with room for three sources and four coefficients, set to formula 3. Source
// 255 names no component, and 0.1f and 1e-7f have no exact decimal form, so both the error text
// and careless rewriting become visible. Passing formulasOffered changes only how many formulas
// the capability announces, not the stored one.
std::unique_ptr<TTOVR_Configuration> calculatorConfiguration(std::uint32_t deviceType,
                                                             int formulasOffered = 16)
{
    auto configuration = MakeSourceConfiguration();
    configuration->TOVR_ModuleID.DeviceType = deviceType;
    configuration->TOVR_ModuleID.ByteOrder = deviceType == 4 ? 1 : 0;
    configuration->TOVR_ModuleID.ComponentCount = 6;
    WriteCalculatorBlock(AddComponent(*configuration, kSlot, ctCalculator,
                                      CalculatorCapability(3, 4, formulasOffered)),
                         3, {{0, 0}, {2, 0}, {255, 0}}, {0.1f, 2, 3, 1e-7f}, QStringLiteral("Rn"),
                         QStringLiteral("Bq"));
    configuration->TOVR_Components[kSlot].ComponentName = QStringLiteral("Calc1");
    return configuration;
}

// Reads coefficient k from the raw bytes, independent of the editor; k3 for example starts at 50 +
// 4 * 3 = 62. The byte order comes from the configuration, so it works for both device types.
float coefficientAt(const TTOVR_Configuration& configuration, int k)
{
    const TComponentInformation& slot = configuration.TOVR_Components[kSlot];
    return GetFrameSingle(slot.ComponentConfiguration, std::uint16_t(kCoefficientsAt + 4 * k),
                          std::uint8_t(configuration.TOVR_ModuleID.ByteOrder));
}

// Each test runs once per device type, and so once per byte order. The configuration is built from
// the parameter before SetUp opens the editor on it.
class CalculatorEditor : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    std::unique_ptr<TTOVR_Configuration> configuration = calculatorConfiguration(GetParam());
    TCalculatorEditor editor;

    void SetUp() override { ASSERT_TRUE(editor.Open(*configuration, kSlot)); }
    // A reference into the configuration the editor writes to; comparing before and after OK needs
    // a copy.
    TComponentConfiguration& block()
    {
        return configuration->TOVR_Components[kSlot].ComponentConfiguration;
    }
    // Coefficients are edited by row number, counted from 0, rather than by control name, and the
    // cursor is put behind the text.
    void type(int row, const char* text)
    {
        const QString typed = QString::fromUtf8(text);
        editor.EditCoefficient(row, typed, int(typed.size()));
    }
    // The selection alone does not reach the editor; reporting the change makes it rebuild the
    // rows.
    void selectFormula(int formula)
    {
        editor.Fields().Select(QStringLiteral("FormulaComboBox"), formula);
        editor.FieldChanged(QStringLiteral("FormulaComboBox"));
    }
};

TEST_P(CalculatorEditor, OpensWithTheStoredFormulaSourcesAndCoefficients)
{
    // The caption carries the component's name, Calc1, while NameEdit further down shows the
    // calculator's own name from the block.
    EXPECT_EQ(editor.Caption(), ComponentTypeName(ctCalculator) + QStringLiteral(": Calc1"));
    EXPECT_EQ(editor.Fields().Items(QStringLiteral("FormulaComboBox")).size(), 16);
    EXPECT_EQ(editor.Fields().Selected(QStringLiteral("FormulaComboBox")), 3);
    const TCalculatorFormulaView& view = editor.View();
    ASSERT_EQ(view.Sources.size(), 3u);
    EXPECT_EQ(view.Sources[0].Caption, QStringLiteral("X0"));
    EXPECT_EQ(view.Sources[0].Text, QStringLiteral("T1: Temp [°C]"));
    // The stored index 255 is shown as an error text instead of making Open fail.
    EXPECT_EQ(view.Sources[2].Text, QStringLiteral("Invalid component index"));
    ASSERT_EQ(view.Coefficients.size(), 4u);
    // The nearest single to 0.1 is shown in its short form, without the digits a conversion to
    // double would bring out.
    EXPECT_EQ(view.Coefficients[0].Text, QStringLiteral("0.1"));
    EXPECT_EQ(view.Coefficients[3].Caption, QStringLiteral("k3"));
    EXPECT_EQ(view.Coefficients[3].Text, QStringLiteral("1E-7"));
    EXPECT_EQ(editor.Fields().Text(QStringLiteral("NameEdit")), QStringLiteral("Calculator"));
}

TEST_P(CalculatorEditor, OkWithNothingEditedLeavesTheBlockAsItWas)
{
    // Taken by value, as OK writes into the same block.
    const TComponentConfiguration before = block();
    ASSERT_FALSE(editor.Ok());
    EXPECT_EQ(block(), before);
}

TEST_P(CalculatorEditor, RowsTheFormulaDoesNotShowKeepTheBlockValues)
{
    type(3, "5");      // typed, then hidden by another formula: the typed value stays
    selectFormula(15); // k0*X0 + k1
    ASSERT_EQ(editor.View().Coefficients.size(), 2u);
    // A decimal comma is accepted: this row must be stored as 1.5.
    type(1, "1,5");
    ASSERT_FALSE(editor.Ok());
    // Byte 43, just before the sources, holds the formula number.
    EXPECT_EQ(block()[43], 15);
    EXPECT_EQ(coefficientAt(*configuration, 0), 0.1f);
    EXPECT_EQ(coefficientAt(*configuration, 1), 1.5f);
    // Formula 15 shows only k0 and k1. The untouched k2 keeps its stored 3, and the hidden k3
    // keeps the 5 typed earlier, so OK must not clear rows that are out of view.
    EXPECT_EQ(coefficientAt(*configuration, 2), 3.0f);
    EXPECT_EQ(coefficientAt(*configuration, 3), 5.0f);
}

TEST_P(CalculatorEditor, CoefficientCellsGoThroughTheValidator)
{
    // Text that cannot become a number is refused at once, and the cell keeps 0.1.
    type(0, "1x");
    EXPECT_EQ(editor.View().Coefficients[0].Text, QStringLiteral("0.1"));
    type(2, "-"); // a partial number is no number: the neutral factor
    ASSERT_FALSE(editor.Ok());
    EXPECT_EQ(coefficientAt(*configuration, 0), 0.1f);
    EXPECT_EQ(coefficientAt(*configuration, 2), 1.0f);
}

TEST_P(CalculatorEditor, AFormulaWithoutCoefficientsHidesTheirGrid)
{
    selectFormula(9);
    EXPECT_TRUE(editor.View().Coefficients.empty());
    EXPECT_EQ(editor.View().Sources.size(), 2u);
    ASSERT_FALSE(editor.Ok());
    // Having no coefficient rows must not wipe the coefficients in the block.
    EXPECT_EQ(coefficientAt(*configuration, 0), 0.1f);
}

TEST_P(CalculatorEditor, PicksSourcesAndKeepsThemOnACancelledPick)
{
    TResultSource pick;
    pick.Component = 2;
    pick.Result = 0;
    pick.Item = 3;
    // Rows are counted from 1 here: row 3 changes Sources[2], and rows 0 and 4 below are outside
    // the three sources and are refused.
    EXPECT_TRUE(editor.PickSource(3, pick));
    EXPECT_EQ(editor.View().Sources[2].Text, QStringLiteral("Int: Batt [V]"));
    // An empty pick stands for a cancelled choice; it reports false and leaves source 2 as it was.
    EXPECT_FALSE(editor.PickSource(2, std::nullopt));
    EXPECT_FALSE(editor.PickSource(0, pick));
    EXPECT_FALSE(editor.PickSource(4, pick));
    ASSERT_FALSE(editor.Ok());
    // Two bytes per source, component then result: the third pair changes from 255, 0 to 2, 0 and
    // the others stay. The picked Item 3 does not appear in these bytes.
    EXPECT_EQ(std::vector<int>(block().begin() + 44, block().begin() + 50),
              (std::vector<int>{0, 0, 2, 0, 2, 0}));
}

TEST_P(CalculatorEditor, TextsReachTheBlockAsTyped)
{
    // The language is set before opening again, and the decoder below is given the same number, so
    // the Cyrillic name is written and read under one setting.
    configuration->TOVR_ModuleID.Language = 2;
    ASSERT_TRUE(editor.Open(*configuration, kSlot));
    editor.Fields().Edit(QStringLiteral("NameEdit"), QString::fromUtf8("Радон"), 5);
    // Far longer than the block's field: 300 characters go in and the decoded text has 16.
    editor.Fields().Edit(QStringLiteral("ValueEdit"), QString(300, QLatin1Char('v')), 300);
    ASSERT_FALSE(editor.Ok());
    TCalculatorConfiguration decoded;
    DecodeCalculatorConfiguration(configuration->TOVR_Components[kSlot], decoded, 2,
                                  configuration->TOVR_ModuleID.ByteOrder);
    EXPECT_EQ(decoded.CalculatorName, QString::fromUtf8("Радон"));
    EXPECT_EQ(decoded.CalculatedValue, QString(16, QLatin1Char('v')));
}

// Device type 4 gives byte order 1, device type 1 gives byte order 0.
INSTANTIATE_TEST_SUITE_P(ByteOrders, CalculatorEditor, ::testing::Values(4u, 1u));

TEST(CalculatorFormulas, ListAtMostSixteenAndNoneWhenNoneIsOffered)
{
    const QString box = QStringLiteral("FormulaComboBox");
    auto many = calculatorConfiguration(4, 20);
    TCalculatorEditor editor;
    ASSERT_TRUE(editor.Open(*many, kSlot));
    // The capability announces 20 formulas, but the list stops at 16.
    EXPECT_EQ(editor.Fields().Items(box).size(), 16);

    auto none = calculatorConfiguration(4, 0);
    ASSERT_TRUE(editor.Open(*none, kSlot));
    EXPECT_TRUE(editor.Fields().Items(box).empty());
    // With an empty list nothing can be selected, hence -1. OK must not write that over the stored
    // formula, which the comparison at the end checks.
    EXPECT_EQ(editor.Fields().Selected(box), -1);
    // The stored formula stays and its rows are shown.
    EXPECT_EQ(editor.View().Coefficients.size(), 4u);
    const TComponentConfiguration before = none->TOVR_Components[kSlot].ComponentConfiguration;
    ASSERT_FALSE(editor.Ok());
    EXPECT_EQ(none->TOVR_Components[kSlot].ComponentConfiguration, before);
}

TEST(CalculatorOpening, RefusesEveryOtherComponentType)
{
    auto configuration = calculatorConfiguration(4);
    TCalculatorEditor editor;
    // The number itself has to be checked before the slot's type is read, since -1 cannot index
    // the component list.
    for (int slot : {0, 1, 3, 61, -1, 62})
        EXPECT_FALSE(editor.Open(*configuration, slot)) << slot;
}

TEST(CalculatorFiles, LoadingTakesTextsFormulaAndCoefficientsAndKeepsTheSources)
{
    QTemporaryDir dir;
    TCalculatorConfiguration file;
    file.CalculatorName = QStringLiteral("From file");
    file.CalculatedValue = QStringLiteral("Potential");
    file.PhysicalUnit = QStringLiteral("kBq");
    file.Formula = 0;
    // Every source points to component 4, unlike the configuration's, so a load that took them
    // over would show in the source texts.
    file.DataSources = {{{4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}}};
    file.k = {7, 8, 9, 10, 11, 12};
    const QString path = dir.filePath(QStringLiteral("a.calc"));
    ASSERT_EQ(SaveCalculatorFile(path, file), TRecordFileError::None);

    auto configuration = calculatorConfiguration(4);
    TCalculatorEditor editor;
    ASSERT_TRUE(editor.Open(*configuration, kSlot));
    ASSERT_EQ(editor.Load(path), TRecordFileError::None);
    EXPECT_EQ(editor.Fields().Selected(QStringLiteral("FormulaComboBox")), 0);
    EXPECT_EQ(editor.Fields().Text(QStringLiteral("NameEdit")), QStringLiteral("From file"));
    EXPECT_EQ(editor.View().Coefficients[2].Text, QStringLiteral("9"));
    EXPECT_EQ(editor.View().Sources[0].Text, QStringLiteral("T1: Temp [°C]"));
    ASSERT_FALSE(editor.Ok());
    // Formula 0 shows three coefficients; the fourth the capability carries is the file's too.
    EXPECT_EQ(coefficientAt(*configuration, 2), 9.0f);
    // The file's k3 is 10 where the block had 1e-7, so the loaded value reached the block without
    // ever having a visible row.
    EXPECT_EQ(coefficientAt(*configuration, 3), 10.0f);

    const QString saved = dir.filePath(QStringLiteral("b.calc"));
    ASSERT_EQ(editor.Save(saved), TRecordFileError::None);
    TCalculatorConfiguration back;
    ASSERT_EQ(LoadCalculatorFile(saved, back), TRecordFileError::None);
    // The saved file carries the editor's own source, component 0, not the 4 from the file loaded
    // before.
    EXPECT_EQ(back.DataSources[0].ComponentIndex, 0);
    EXPECT_EQ(back.k[1], 8.0);

    QFile shortFile(dir.filePath(QStringLiteral("short.calc")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, 'x'));
    // Closing flushes the 100 bytes to disk, so Load sees a file that is too short rather than an
    // empty one.
    shortFile.close();
    EXPECT_EQ(editor.Load(shortFile.fileName()), TRecordFileError::TooShort);
    // A failed load must change nothing: the name from the earlier, successful load is still
    // there.
    EXPECT_EQ(editor.Fields().Text(QStringLiteral("NameEdit")), QStringLiteral("From file"));
}

} // namespace
