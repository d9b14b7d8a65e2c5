#pragma once
// The calculator configuration editor (component type 15): name, value and unit rows and the
// formula box of its field table, the grid of the formula's data sources (a click picks a
// source) and the grid of its coefficients (typed through the number validator), and "Open" and
// "Save" of "*.calc" files.

#include "modules/calculator_editor.h"
#include "modules/windows/component_editor_window.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class TResultSelectionForm;

class TCALC_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TCALC_ConfigurationWindow(QWidget* parent = nullptr);

    TCalculatorEditor& Calculator() { return static_cast<TCalculatorEditor&>(Editor()); }

    // The source picker; by default the window's own result picker.
    std::function<std::optional<TResultSource>(const TTOVR_Configuration&, std::uint8_t)>
        SelectResultSource;

    QTableWidget* SourcesStringGrid() const { return sources_; }
    QTableWidget* CoefficientsStringGrid() const { return coefficients_; }

    void SourcesStringGridClick(int row);
    void OpenButtonClick();
    void SaveButtonClick();

protected:
    void opened() override;
    void changed(const QString& control) override;

private:
    void showGrids();
    std::optional<QString> chooseFile(bool save);

    TResultSelectionForm* picker_ = nullptr;
    QTableWidget* sources_;
    QLabel* coefficientsLabel_;
    QTableWidget* coefficients_;
    QPushButton* openButton_;
    QPushButton* saveButton_;
};
