#pragma once
// The rules of the calculator editor (component type 15): what its controls show for one
// calculator of a configuration, what choosing a formula and picking a source change, and what
// OK writes into the component's block. The editor works on the configuration it is given (the
// caller's copy) and touches the block only on OK.
//
// Texts reach the encoder as typed; the fields hold at most as many characters as the block
// carries. A coefficient row whose text is unchanged keeps the value it showed, bit for bit; a
// row the selected formula does not show keeps the block's value.

#include "core/model/records.h"
#include "evaluation/calculator_configuration.h"
#include "modules/record_file.h"
#include "modules/result_selection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

constexpr int kCalculatorNameLength = 16;
constexpr int kCalculatorValueLength = 16;
constexpr int kCalculatorUnitLength = 8;

struct TCalculatorSourceRow
{
    QString Caption;      // "X0"
    QString Text;         // the source, without its item
    bool Pickable = true; // rows past the fifth name sources the block cannot hold
};

struct TCalculatorCoefficientRow
{
    QString Caption; // "k0"
    QString Text;
};

// What the formula box, the two grids and the coefficient label show.
struct TCalculatorFormulaView
{
    std::vector<TCalculatorSourceRow> Sources;
    std::vector<TCalculatorCoefficientRow> Coefficients; // empty: grid and label hidden
};

// The texts the user typed, read at OK and before a save.
struct TCalculatorTexts
{
    QString Name;
    QString Value;
    QString Unit;
    std::vector<QString> Coefficients; // the coefficient grid's cells, row by row
};

class TCalculatorEditor
{
public:
    // Opens nothing (Opened() is false) unless the slot holds a calculator.
    TCalculatorEditor(TTOVR_Configuration& configuration, int componentIndex);

    bool Opened() const { return opened_; }
    QString Caption() const;
    const TCalculatorConfiguration& Record() const { return record_; }
    const TCalculatorCapability& Capability() const { return capability_; }

    // Descriptions of the formulas the capability offers, at most 16. With none offered the
    // box stays empty and the stored formula is kept.
    QStringList FormulaItems() const;
    // The item to select: the stored formula when listed, else the first; -1 when none is.
    int FormulaItem() const;
    TCalculatorTexts Texts() const;

    // The selected formula's rows (FormulaComboBoxSelect); `item` -1 shows the stored formula.
    TCalculatorFormulaView SelectFormula(int item);
    const TCalculatorFormulaView& View() const { return view_; }

    // A pick for grid row `row` (1 is X0): a chosen source is stored and its row text returned;
    // a cancelled pick, a row past the sources the block holds, or any other row change nothing.
    std::optional<QString> PickSource(int row, const std::optional<TResultSource>& pick);

    // Reads the texts, the selected formula and the shown coefficients into the record.
    void ReadTexts(const TCalculatorTexts& texts);
    // ReadTexts, then encodes the record into the component's block.
    void Apply(const TCalculatorTexts& texts);

    // ".calc" files. Saving writes the texts read from the controls; loading takes the texts,
    // the formula and the coefficients and keeps the sources. On failure nothing changes.
    TRecordFileError Save(const QString& path, const TCalculatorTexts& texts);
    TRecordFileError Load(const QString& path);

private:
    QString sourceText(int source) const;
    TComponentInformation& component() const;

    TTOVR_Configuration& configuration_;
    int componentIndex_;
    bool opened_ = false;
    TCalculatorConfiguration record_;
    TCalculatorCapability capability_;
    int formulaItem_ = -1; // selected item, -1 for none
    TCalculatorFormulaView view_;
};
