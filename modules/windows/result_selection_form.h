#pragma once
// The picker of a result source: a tree of the selectable components, their results and the
// four items of each result. Created once and reused; each pick rebuilds the tree from the
// configuration it is given and starts with nothing selected.

#include "modules/result_selection.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TResultSelectionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TResultSelectionForm(QWidget* parent = nullptr);
    ~TResultSelectionForm() override;

    // Shows the picker modally; no value when the user cancels.
    std::optional<TResultSource> SelectResultSource(const TTOVR_Configuration& configuration,
                                                    std::uint8_t mask);

    // Fills the tree without showing the form (SelectResultSource does this first).
    void FillResultTree(const TTOVR_Configuration& configuration, std::uint8_t mask);
    // The choice while the form is open; no value until an item node is clicked.
    std::optional<TResultSource> Selection() const;

private:
    void ResultTreeViewClick(QTreeWidgetItem* node);
    void showSelection();

    std::unique_ptr<TResultSelection> selection_;
    QTreeWidget* ResultTreeView;
    QLabel* SelectLabel;
    QLabel* LabelSelectedResultLabel;
    QLabel* SelectedComponentLabel;
    QLabel* SelectedResultLabel;
    QLabel* SelectedItemLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
