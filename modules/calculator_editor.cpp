#include "modules/calculator_editor.h"

#include "core/text/integer_text.h"
#include "modules/calculator_file.h"
#include "modules/number_texts.h"

#include <algorithm>

namespace {

// A source's text without its item: the item is not stored.
QString withoutItem(const QString& text)
{
    const qsizetype item = text.indexOf(QStringLiteral(" > "));
    return item < 0 ? text : text.left(item);
}

} // namespace

TCalculatorEditor::TCalculatorEditor(TTOVR_Configuration& configuration, int componentIndex)
    : configuration_(configuration), componentIndex_(componentIndex)
{
    opened_ = componentIndex >= 0 && componentIndex < kComponentSlots &&
              component().ComponentType == ctCalculator;
    if (!opened_)
        return;
    const TTOVR_ModuleID& module = configuration_.TOVR_ModuleID;
    DecodeCalculatorConfiguration(component(), record_, module.Language, module.ByteOrder);
    capability_ = DecodeCalculatorCapability(component().HardwareCapability);
    SelectFormula(FormulaItem());
}

TComponentInformation& TCalculatorEditor::component() const
{
    return configuration_.TOVR_Components.at(std::size_t(componentIndex_));
}

QString TCalculatorEditor::Caption() const
{
    return ComponentTypeName(std::uint8_t(component().ComponentType)) + QStringLiteral(": ") +
           component().ComponentName;
}

QStringList TCalculatorEditor::FormulaItems() const
{
    QStringList items;
    for (int formula = 0; formula < std::min(capability_.Formulas, kCalcMaxFormulas); ++formula)
        items << GetCalculatorFormula(std::uint8_t(formula)).Description;
    return items;
}

int TCalculatorEditor::FormulaItem() const
{
    const int count = int(FormulaItems().size());
    if (count == 0)
        return -1;
    return record_.Formula < count ? record_.Formula : 0;
}

TCalculatorTexts TCalculatorEditor::Texts() const
{
    TCalculatorTexts texts{
        record_.CalculatorName, record_.CalculatedValue, record_.PhysicalUnit, {}};
    for (const TCalculatorCoefficientRow& row : view_.Coefficients)
        texts.Coefficients.push_back(row.Text);
    return texts;
}

TCalculatorFormulaView TCalculatorEditor::SelectFormula(int item)
{
    formulaItem_ = item;
    const TCalculatorFormula formula =
        GetCalculatorFormula(item >= 0 ? std::uint8_t(item) : record_.Formula);
    view_ = {};
    for (int i = 0; i < formula.DataSources; ++i) {
        const bool stored = i < kCalcMaxSources;
        view_.Sources.push_back(
            {QStringLiteral("X") + IntToStr(i), stored ? sourceText(i) : QString(), stored});
    }
    for (int i = 0; i < std::min(formula.Coefficients, kCalcMaxCoefficients); ++i)
        view_.Coefficients.push_back(
            {QStringLiteral("k") + IntToStr(i), ShortestRealText(record_.k[std::size_t(i)])});
    return view_;
}

QString TCalculatorEditor::sourceText(int source) const
{
    const TCalcDataSource& stored = record_.DataSources[std::size_t(source)];
    return withoutItem(
        GetResultSourceText(stored.ComponentIndex, stored.ResultIndex, 0, configuration_));
}

std::optional<QString> TCalculatorEditor::PickSource(int row,
                                                     const std::optional<TResultSource>& pick)
{
    const int source = row - 1;
    if (!pick || pick->Component < 0 || source < 0 || source >= int(view_.Sources.size()) ||
        !view_.Sources[std::size_t(source)].Pickable)
        return std::nullopt;
    record_.DataSources[std::size_t(source)] = {std::uint8_t(pick->Component), pick->Result};
    view_.Sources[std::size_t(source)].Text = sourceText(source);
    return view_.Sources[std::size_t(source)].Text;
}

void TCalculatorEditor::ReadTexts(const TCalculatorTexts& texts)
{
    record_.CalculatorName = texts.Name.left(kCalculatorNameLength);
    record_.CalculatedValue = texts.Value.left(kCalculatorValueLength);
    record_.PhysicalUnit = texts.Unit.left(kCalculatorUnitLength);
    if (formulaItem_ >= 0)
        record_.Formula = std::uint8_t(formulaItem_);
    const std::size_t carried =
        std::size_t(std::min(capability_.Coefficients, kCalcMaxCoefficients));
    const std::size_t shown =
        std::min({carried, view_.Coefficients.size(), texts.Coefficients.size()});
    for (std::size_t i = 0; i < shown; ++i) {
        const QString& text = texts.Coefficients[i];
        if (text == view_.Coefficients[i].Text)
            continue;
        double value = 1;
        record_.k[i] = ReadRealText(text, value) ? value : 1;
    }
}

void TCalculatorEditor::Apply(const TCalculatorTexts& texts)
{
    ReadTexts(texts);
    const TTOVR_ModuleID& module = configuration_.TOVR_ModuleID;
    EncodeCalculatorConfiguration(record_, component(), module.Language, module.ByteOrder);
}

TRecordFileError TCalculatorEditor::Save(const QString& path, const TCalculatorTexts& texts)
{
    ReadTexts(texts);
    SelectFormula(formulaItem_);
    return SaveCalculatorFile(path, record_);
}

TRecordFileError TCalculatorEditor::Load(const QString& path)
{
    TCalculatorConfiguration loaded;
    const TRecordFileError error = LoadCalculatorFile(path, loaded);
    if (error != TRecordFileError::None)
        return error;
    record_.CalculatorName = loaded.CalculatorName.left(kCalculatorNameLength);
    record_.CalculatedValue = loaded.CalculatedValue.left(kCalculatorValueLength);
    record_.PhysicalUnit = loaded.PhysicalUnit.left(kCalculatorUnitLength);
    record_.Formula = loaded.Formula;
    record_.k = loaded.k;
    SelectFormula(FormulaItem());
    return error;
}
