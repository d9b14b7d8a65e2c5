// The calculator editor's rules over a configuration: what opening shows, what OK writes into
// the block and what it must leave alone, source picks, and ".calc" files.

#include "modules/calculator_editor.h"
#include "modules/calculator_file.h"
#include "source_configuration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kSlot = 5;
constexpr int kCoefficientsAt = 44 + 2 * 3; // behind three sources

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

float coefficientAt(const TTOVR_Configuration& configuration, int k)
{
    const TComponentInformation& slot = configuration.TOVR_Components[kSlot];
    return GetFrameSingle(slot.ComponentConfiguration, std::uint16_t(kCoefficientsAt + 4 * k),
                          std::uint8_t(configuration.TOVR_ModuleID.ByteOrder));
}

class CalculatorEditor : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    std::unique_ptr<TTOVR_Configuration> configuration = calculatorConfiguration(GetParam());
    TComponentConfiguration& block()
    {
        return configuration->TOVR_Components[kSlot].ComponentConfiguration;
    }
};

TEST_P(CalculatorEditor, OpensWithTheStoredFormulaSourcesAndCoefficients)
{
    TCalculatorEditor editor(*configuration, kSlot);
    ASSERT_TRUE(editor.Opened());
    EXPECT_EQ(editor.Caption(), ComponentTypeName(ctCalculator) + QStringLiteral(": Calc1"));
    EXPECT_EQ(editor.FormulaItems().size(), 16);
    EXPECT_EQ(editor.FormulaItem(), 3);
    const TCalculatorFormulaView& view = editor.View();
    ASSERT_EQ(view.Sources.size(), 3u);
    EXPECT_EQ(view.Sources[0].Caption, QStringLiteral("X0"));
    EXPECT_EQ(view.Sources[0].Text, QStringLiteral("T1: Temp [°C]"));
    EXPECT_EQ(view.Sources[2].Text, QStringLiteral("Invalid component index"));
    ASSERT_EQ(view.Coefficients.size(), 4u);
    EXPECT_EQ(view.Coefficients[0].Text, QStringLiteral("0.1"));
    EXPECT_EQ(view.Coefficients[3].Caption, QStringLiteral("k3"));
    EXPECT_EQ(view.Coefficients[3].Text, QStringLiteral("1E-7"));
    EXPECT_EQ(editor.Texts().Name, QStringLiteral("Calculator"));
}

TEST_P(CalculatorEditor, OkWithNothingEditedLeavesTheBlockAsItWas)
{
    const TComponentConfiguration before = block();
    TCalculatorEditor editor(*configuration, kSlot);
    editor.Apply(editor.Texts());
    EXPECT_EQ(block(), before);
}

TEST_P(CalculatorEditor, RowsTheFormulaDoesNotShowKeepTheBlockValues)
{
    TCalculatorEditor editor(*configuration, kSlot);
    const TCalculatorFormulaView view = editor.SelectFormula(15); // k0*X0 + k1
    ASSERT_EQ(view.Coefficients.size(), 2u);
    TCalculatorTexts texts = editor.Texts();
    texts.Coefficients[1] = QStringLiteral("1,5");
    editor.Apply(texts);
    EXPECT_EQ(block()[43], 15);
    EXPECT_EQ(coefficientAt(*configuration, 0), 0.1f);
    EXPECT_EQ(coefficientAt(*configuration, 1), 1.5f);
    EXPECT_EQ(coefficientAt(*configuration, 2), 3.0f);
    EXPECT_EQ(coefficientAt(*configuration, 3), 1e-7f);
}

TEST_P(CalculatorEditor, ACoefficientThatIsNoNumberBecomesOne)
{
    TCalculatorEditor editor(*configuration, kSlot);
    TCalculatorTexts texts = editor.Texts();
    texts.Coefficients[2] = QStringLiteral("-");
    editor.Apply(texts);
    EXPECT_EQ(coefficientAt(*configuration, 2), 1.0f);
}

TEST_P(CalculatorEditor, AFormulaWithoutCoefficientsHidesTheirGrid)
{
    TCalculatorEditor editor(*configuration, kSlot);
    const TCalculatorFormulaView view = editor.SelectFormula(9);
    EXPECT_TRUE(view.Coefficients.empty());
    EXPECT_EQ(view.Sources.size(), 2u);
    editor.Apply(editor.Texts());
    EXPECT_EQ(coefficientAt(*configuration, 0), 0.1f);
}

TEST_P(CalculatorEditor, PicksSourcesAndKeepsThemOnACancelledPick)
{
    TCalculatorEditor editor(*configuration, kSlot);
    TResultSource pick;
    pick.Component = 2;
    pick.Result = 0;
    pick.Item = 3;
    EXPECT_EQ(editor.PickSource(3, pick), QStringLiteral("Int: Batt [V]"));
    EXPECT_EQ(editor.PickSource(2, std::nullopt), std::nullopt);
    EXPECT_EQ(editor.PickSource(0, pick), std::nullopt);
    EXPECT_EQ(editor.PickSource(4, pick), std::nullopt);
    editor.Apply(editor.Texts());
    EXPECT_EQ(std::vector<int>(block().begin() + 44, block().begin() + 50),
              (std::vector<int>{0, 0, 2, 0, 2, 0}));
}

TEST_P(CalculatorEditor, TextsReachTheBlockAsTyped)
{
    configuration->TOVR_ModuleID.Language = 2;
    TCalculatorEditor editor(*configuration, kSlot);
    TCalculatorTexts texts = editor.Texts();
    texts.Name = QString::fromUtf8("Радон");
    texts.Value = QString(300, QLatin1Char('v'));
    editor.Apply(texts);
    TCalculatorConfiguration decoded;
    DecodeCalculatorConfiguration(configuration->TOVR_Components[kSlot], decoded, 2,
                                  configuration->TOVR_ModuleID.ByteOrder);
    EXPECT_EQ(decoded.CalculatorName, QString::fromUtf8("Радон"));
    EXPECT_EQ(decoded.CalculatedValue, QString(16, QLatin1Char('v')));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, CalculatorEditor, ::testing::Values(4u, 1u));

TEST(CalculatorFormulas, ListAtMostSixteenAndNoneWhenNoneIsOffered)
{
    auto many = calculatorConfiguration(4, 20);
    EXPECT_EQ(TCalculatorEditor(*many, kSlot).FormulaItems().size(), 16);

    auto none = calculatorConfiguration(4, 0);
    TCalculatorEditor editor(*none, kSlot);
    EXPECT_TRUE(editor.FormulaItems().empty());
    EXPECT_EQ(editor.FormulaItem(), -1);
    // The stored formula stays and its rows are shown.
    EXPECT_EQ(editor.View().Coefficients.size(), 4u);
    const TComponentConfiguration before = none->TOVR_Components[kSlot].ComponentConfiguration;
    editor.Apply(editor.Texts());
    EXPECT_EQ(none->TOVR_Components[kSlot].ComponentConfiguration, before);
}

TEST(CalculatorOpening, RefusesEveryOtherComponentType)
{
    auto configuration = calculatorConfiguration(4);
    for (int slot : {0, 1, 3, 61, -1, 62})
        EXPECT_FALSE(TCalculatorEditor(*configuration, slot).Opened()) << slot;
}

TEST(CalculatorFiles, LoadingTakesTextsFormulaAndCoefficientsAndKeepsTheSources)
{
    QTemporaryDir dir;
    TCalculatorConfiguration file;
    file.CalculatorName = QStringLiteral("From file");
    file.CalculatedValue = QStringLiteral("Potential");
    file.PhysicalUnit = QStringLiteral("kBq");
    file.Formula = 0;
    file.DataSources = {{{4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}}};
    file.k = {7, 8, 9, 10, 11, 12};
    const QString path = dir.filePath(QStringLiteral("a.calc"));
    ASSERT_EQ(SaveCalculatorFile(path, file), TRecordFileError::None);

    auto configuration = calculatorConfiguration(4);
    TCalculatorEditor editor(*configuration, kSlot);
    ASSERT_EQ(editor.Load(path), TRecordFileError::None);
    EXPECT_EQ(editor.FormulaItem(), 0);
    EXPECT_EQ(editor.Texts().Name, QStringLiteral("From file"));
    EXPECT_EQ(editor.View().Coefficients[2].Text, QStringLiteral("9"));
    EXPECT_EQ(editor.View().Sources[0].Text, QStringLiteral("T1: Temp [°C]"));
    editor.Apply(editor.Texts());
    // Formula 0 shows three coefficients; the fourth the capability carries is the file's too.
    EXPECT_EQ(coefficientAt(*configuration, 2), 9.0f);
    EXPECT_EQ(coefficientAt(*configuration, 3), 10.0f);

    const QString saved = dir.filePath(QStringLiteral("b.calc"));
    ASSERT_EQ(editor.Save(saved, editor.Texts()), TRecordFileError::None);
    TCalculatorConfiguration back;
    ASSERT_EQ(LoadCalculatorFile(saved, back), TRecordFileError::None);
    EXPECT_EQ(back.DataSources[0].ComponentIndex, 0);
    EXPECT_EQ(back.k[1], 8.0);

    QFile shortFile(dir.filePath(QStringLiteral("short.calc")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, 'x'));
    shortFile.close();
    EXPECT_EQ(editor.Load(shortFile.fileName()), TRecordFileError::TooShort);
    EXPECT_EQ(editor.Texts().Name, QStringLiteral("From file"));
}

} // namespace
