#pragma once
// The calculator editor's logic (component type 15): its name, the name and unit of the
// calculated value, the formula, the data sources X0..X4 and the coefficients k0..k4. The two
// grids are the window's own; this class says what they show and takes what is typed into the
// coefficient cells through the number validators.
//
// Texts reach the encoder as typed; the fields hold at most as many characters as the block
// carries. A coefficient cell left as shown keeps its value bit for bit; a row the selected
// formula does not show keeps the value it had.

#include "evaluation/calculator_configuration.h"
#include "modules/component_editor.h"
#include "modules/record_file.h"
#include "modules/result_selection.h"

#include <QString>
#include <vector>

// The controls, by the positions of the block layout.
extern const TEditorField kCalculatorFields[4];

struct TCalculatorSourceRow
{
    QString Caption;      // "X0"
    QString Text;         // the source, without its item
    bool Pickable = true; // rows past the fifth name sources the block cannot hold
};

struct TCalculatorCoefficientRow
{
    QString Caption; // "k0"
    QString Text;    // as shown, or as typed since
};

// What the two grids show; no coefficient rows: grid and label hidden.
struct TCalculatorFormulaView
{
    std::vector<TCalculatorSourceRow> Sources;
    std::vector<TCalculatorCoefficientRow> Coefficients;
};

class TCalculatorEditor : public TComponentEditor
{
public:
    TCalculatorEditor();

    const TCalculatorConfiguration& Record() const { return record_; }
    const TCalculatorCapability& Capability() const { return capability_; }
    const TCalculatorFormulaView& View() const { return view_; }

    // The formula box: a new formula shows its rows.
    void FieldChanged(const QString& control) override;

    // A pick for grid row `row` (1 is X0): a chosen source is stored and its row shows it; a
    // cancelled pick, the head row and rows past the sources the block holds change nothing.
    // True when the row changed.
    bool PickSource(int row, const std::optional<TResultSource>& pick);
    // A keystroke in coefficient row `row`, through the real-number validator.
    TEditValidation EditCoefficient(int row, const QString& text, int caret);

    // ".calc" files. Saving writes what the controls hold; loading takes the texts, the formula
    // and the coefficients and keeps the sources. On failure nothing changes.
    TRecordFileError Save(const QString& path);
    TRecordFileError Load(const QString& path);

protected:
    std::optional<QString> opened() override;
    void apply() override;
    // A picked source, or a coefficient typed.
    bool changedBeyondFields() const override;

private:
    void fill();
    void showFormula();
    void read();
    QString sourceText(int source) const;

    TCalculatorConfiguration record_;
    TCalculatorConfiguration decoded_; // the record as the block gave it
    TCalculatorCapability capability_;
    TCalculatorFormulaView view_;
    std::vector<QString> shown_;     // the coefficient texts as the rows were filled
    std::vector<QString> lastValid_; // per coefficient row, for the validator
};
