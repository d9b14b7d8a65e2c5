/*
 * Holds one calculator component while it is edited, in three layers: the input fields, the grid
 * rows in view_, and record_, which is decoded from and encoded to the component. Opening decodes
 * into record_, keeps a copy in decoded_, then fills the fields and builds the grid rows for the
 * selected formula. Edits to texts and coefficients stay in the fields and in view_ until read()
 * collects them, so applying, saving and switching the formula call read() first. A picked source
 * goes straight into record_.
 */
#include "modules/calculator_editor.h"

#include "core/text/integer_text.h"
#include "modules/calculator_file.h"
#include "modules/number_texts.h"

#include <algorithm>
#include <bit>

namespace {

// These must match the control names in kCalculatorFields below, since the fields are opened and
// read by name.
const QString kName = QStringLiteral("NameEdit");
const QString kValue = QStringLiteral("ValueEdit");
const QString kUnit = QStringLiteral("UnitEdit");
const QString kFormula = QStringLiteral("FormulaComboBox");

// A source's text without its item: the item is not stored.
QString withoutItem(const QString& text)
{
    const qsizetype item = text.indexOf(QStringLiteral(" > "));
    return item < 0 ? text : text.left(item);
}

} // namespace

// Each text takes its longest length plus one byte, which gives the next position: 0 + 17 = 17, 17
// + 17 = 34, 34 + 9 = 43.
const TEditorField kCalculatorFields[4] = {
    {"NameEdit", "Name", 0, TFieldType::Text, 0, 16},
    {"ValueEdit", "Value", 17, TFieldType::Text, 0, 16},
    {"UnitEdit", "Unit", 34, TFieldType::Text, 0, 8},
    {"FormulaComboBox", "Formula", 43, TFieldType::Choice},
};

TCalculatorEditor::TCalculatorEditor() : TComponentEditor(ctCalculator, kCalculatorFields) {}

std::optional<QString> TCalculatorEditor::opened()
{
    record_ = {};
    DecodeCalculatorConfiguration(component(), record_, language(), byteOrder());
    capability_ = DecodeCalculatorCapability(component().HardwareCapability);
    // The copy is taken before anything can be edited; changedBeyondFields() measures against it.
    decoded_ = record_;
    fill();
    return std::nullopt;
}

bool TCalculatorEditor::changedBeyondFields() const
{
    const auto sameSource = [](const TCalcDataSource& a, const TCalcDataSource& b) {
        return a.ComponentIndex == b.ComponentIndex && a.ResultIndex == b.ResultIndex;
    };
    // Catches typing that read() has not collected yet. It compares texts, so another spelling of
    // the same number counts as a change.
    for (std::size_t i = 0; i < view_.Coefficients.size(); ++i)
        if (view_.Coefficients[i].Text != shown_[i])
            return true;
    // Bit for bit, so that a stored NaN counts as kept.
    const auto sameBits = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    // Catches what already sits in the record: picked sources, loaded coefficients, and typed ones
    // that read() took over before showFormula() reset shown_.
    return !std::equal(record_.k.begin(), record_.k.end(), decoded_.k.begin(), sameBits) ||
           !std::equal(record_.DataSources.begin(), record_.DataSources.end(),
                       decoded_.DataSources.begin(), sameSource);
}

void TCalculatorEditor::fill()
{
    fields_.Open(kName, record_.CalculatorName);
    fields_.Open(kValue, record_.CalculatedValue);
    fields_.Open(kUnit, record_.PhysicalUnit);
    QStringList formulas;
    // The position in the list is the formula number itself, so read() can store the selection
    // unchanged.
    for (int formula = 0; formula < std::min(capability_.Formulas, kCalcMaxFormulas); ++formula)
        formulas << GetCalculatorFormula(std::uint8_t(formula)).Description;
    // With no formula offered the box stays empty and the stored formula is kept.
    const int selected = formulas.isEmpty()                  ? -1
                         : record_.Formula < formulas.size() ? record_.Formula
                                                             : 0;
    fields_.OpenChoice(kFormula, formulas, selected);
    showFormula();
}

void TCalculatorEditor::showFormula()
{
    const int selected = fields_.Selected(kFormula);
    // Without a selection the rows follow the stored formula, so its sources and coefficients stay
    // visible even when the box is empty.
    const TCalculatorFormula formula =
        GetCalculatorFormula(selected >= 0 ? std::uint8_t(selected) : record_.Formula);
    view_ = {};
    for (int i = 0; i < formula.DataSources; ++i) {
        // A formula may ask for more sources than the record holds. The surplus rows get an empty
        // text and are not pickable, which keeps sourceText() and PickSource() inside DataSources.
        const bool stored = i < kCalcMaxSources;
        view_.Sources.push_back(
            {QStringLiteral("X") + IntToStr(i), stored ? sourceText(i) : QString(), stored});
    }
    for (int i = 0; i < std::min(formula.Coefficients, kCalcMaxCoefficients); ++i)
        view_.Coefficients.push_back(
            {QStringLiteral("k") + IntToStr(i), ShortestRealText(record_.k[std::size_t(i)])});
    // The baseline is the formatted text, not the number, so read() can tell an untouched cell by
    // plain comparison. shown_, lastValid_ and the coefficient rows share one index and have to be
    // rebuilt together.
    shown_.clear();
    for (const TCalculatorCoefficientRow& row : view_.Coefficients)
        shown_.push_back(row.Text);
    lastValid_ = shown_;
}

QString TCalculatorEditor::sourceText(int source) const
{
    const TCalcDataSource& stored = record_.DataSources[std::size_t(source)];
    return withoutItem(
        GetResultSourceText(stored.ComponentIndex, stored.ResultIndex, 0, configuration()));
}

void TCalculatorEditor::FieldChanged(const QString& control)
{
    if (control != kFormula)
        return;
    // Coefficients typed so far stay with the record while another formula is shown.
    read();
    // Must follow read(): by now view_ still holds the rows of the previous formula, and
    // rebuilding it first would drop what was typed there.
    showFormula();
}

bool TCalculatorEditor::PickSource(int row, const std::optional<TResultSource>& pick)
{
    // Grid row 1 is X0, so the head row 0 becomes -1 and is refused below.
    const int source = row - 1;
    if (!pick || pick->Component < 0 || source < 0 || source >= int(view_.Sources.size()) ||
        !view_.Sources[std::size_t(source)].Pickable)
        return false;
    record_.DataSources[std::size_t(source)] = {std::uint8_t(pick->Component), pick->Result};
    // The text is made from the record, so the pick has to be stored first.
    view_.Sources[std::size_t(source)].Text = sourceText(source);
    return true;
}

TEditValidation TCalculatorEditor::EditCoefficient(int row, const QString& text, int caret)
{
    // Rows count from 0 here, so row 0 is k0, unlike the grid rows of PickSource().
    if (row < 0 || row >= int(view_.Coefficients.size()))
        return {};
    QString& lastValid = lastValid_[std::size_t(row)];
    const TEditValidation outcome = ValidateNumberText(TNumberKind::Real, text, caret, lastValid);
    lastValid = outcome.LastValid;
    // The row keeps the validator's text, not the raw input, and this is the text read() later
    // parses.
    view_.Coefficients[std::size_t(row)].Text = outcome.Text;
    return outcome;
}

void TCalculatorEditor::read()
{
    record_.CalculatorName = fields_.Text(kName);
    record_.CalculatedValue = fields_.Text(kValue);
    record_.PhysicalUnit = fields_.Text(kUnit);
    if (fields_.Selected(kFormula) >= 0)
        record_.Formula = std::uint8_t(fields_.Selected(kFormula));
    // Only as many coefficients as the capability names are taken over. With 3 of them and 5 rows
    // shown, k0 to k2 are read and the others keep their stored value.
    const std::size_t carried =
        std::size_t(std::min(capability_.Coefficients, kCalcMaxCoefficients));
    for (std::size_t i = 0; i < std::min(carried, view_.Coefficients.size()); ++i) {
        const QString& text = view_.Coefficients[i].Text;
        // An untouched cell is not parsed back from its text, so the stored bits survive.
        if (text == shown_[i])
            continue;
        double value = 1;
        // A cell that holds no number gives 1, the neutral factor.
        record_.k[i] = ReadRealText(text, value) ? value : 1;
    }
}

void TCalculatorEditor::apply()
{
    read();
    EncodeCalculatorConfiguration(record_, component(), language(), byteOrder());
}

TRecordFileError TCalculatorEditor::Save(const QString& path)
{
    read();
    // Rebuilds the rows from the values just read, so a cell that held no number now shows the 1
    // that goes into the file.
    showFormula();
    return SaveCalculatorFile(path, record_);
}

TRecordFileError TCalculatorEditor::Load(const QString& path)
{
    // Loading into a local record leaves the edited one untouched when the file is refused.
    TCalculatorConfiguration loaded;
    const TRecordFileError error = LoadCalculatorFile(path, loaded);
    if (error != TRecordFileError::None)
        return error;
    // A file text can have up to 255 characters, more than the fields take, so each is cut to its
    // field's limit. The indexes follow the order of kCalculatorFields.
    record_.CalculatorName = loaded.CalculatorName.left(int(kCalculatorFields[0].Max));
    record_.CalculatedValue = loaded.CalculatedValue.left(int(kCalculatorFields[1].Max));
    record_.PhysicalUnit = loaded.PhysicalUnit.left(int(kCalculatorFields[2].Max));
    record_.Formula = loaded.Formula;
    record_.k = loaded.k;
    fill();
    return error;
}
