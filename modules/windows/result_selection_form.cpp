/*
 * Lets the user pick one result item from a tree of components, results and items. Filling creates
 * a selection object and builds the visible nodes from its tree, so the positions stored in the
 * nodes are valid for that object only. A click translates the node's positions into a call on the
 * selection, and the labels and the OK button are then refreshed from it. The caller gets a source
 * only after OK and with a complete selection.
 */
#include "modules/windows/result_selection_form.h"

#include "core/i18n/translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every node keeps its position in the tree: the component's position, the result's position
// and the item (-1 where the level has none), so a click never reads a node's text.
constexpr int kComponentRole = Qt::UserRole;
constexpr int kResultRole = Qt::UserRole + 1;
constexpr int kItemRole = Qt::UserRole + 2;
constexpr int kTreeIndent = 19;

const QString kContext = QStringLiteral("TResultSelectionForm");

// Creates the node without a parent. It belongs to nobody until addChild or addTopLevelItem hands
// it to the tree, which then deletes it.
QTreeWidgetItem* node(const QString& caption, int component, int result, int item)
{
    auto* treeNode = new QTreeWidgetItem(QStringList{caption});
    treeNode->setData(0, kComponentRole, component);
    treeNode->setData(0, kResultRole, result);
    treeNode->setData(0, kItemRole, item);
    return treeNode;
}

} // namespace

TResultSelectionForm::TResultSelectionForm(QWidget* parent)
    : QDialog(parent), ResultTreeView(new QTreeWidget(this)),
      SelectLabel(new QLabel(translate(kContext, "Select desired result from tree chart"), this)),
      LabelSelectedResultLabel(new QLabel(translate(kContext, "Selected Result:"), this)),
      SelectedComponentLabel(new QLabel(this)), SelectedResultLabel(new QLabel(this)),
      SelectedItemLabel(new QLabel(this)),
      OkButton(new QPushButton(translate(kContext, "OK"), this)),
      CancelButton(new QPushButton(translate(kContext, "Cancel"), this))
{
    setObjectName(QStringLiteral("ResultSelectionForm"));
    ResultTreeView->setObjectName(QStringLiteral("ResultTreeView"));
    SelectedComponentLabel->setObjectName(QStringLiteral("SelectedComponentLabel"));
    SelectedResultLabel->setObjectName(QStringLiteral("SelectedResultLabel"));
    SelectedItemLabel->setObjectName(QStringLiteral("SelectedItemLabel"));
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    setWindowTitle(translate(kContext, "Result selection"));

    ResultTreeView->setHeaderHidden(true);
    ResultTreeView->setIndentation(kTreeIndent);
    ResultTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultTreeView->setMinimumSize(320, 300);
    QFont bold = LabelSelectedResultLabel->font();
    bold.setBold(true);
    LabelSelectedResultLabel->setFont(bold);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SelectLabel);
    layout->addWidget(ResultTreeView, 1);
    layout->addWidget(LabelSelectedResultLabel);
    layout->addWidget(SelectedComponentLabel);
    layout->addWidget(SelectedResultLabel);
    layout->addWidget(SelectedItemLabel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ResultTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ResultTreeViewClick(item); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TResultSelectionForm::~TResultSelectionForm() = default;

std::optional<TResultSource>
TResultSelectionForm::SelectResultSource(const TTOVR_Configuration& configuration,
                                         std::uint8_t mask)
{
    // The tree is rebuilt for each call, so a selection from an earlier call or for another mask
    // does not carry over.
    FillResultTree(configuration, mask);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Selection();
}

void TResultSelectionForm::FillResultTree(const TTOVR_Configuration& configuration,
                                          std::uint8_t mask)
{
    // The leading :: selects the free function; without it the name would mean this method. The
    // selection is replaced before the nodes are built, because their positions refer to its tree.
    selection_ = std::make_unique<TResultSelection>(::FillResultTree(configuration, mask));
    ResultTreeView->clear();
    const std::vector<TResultTreeComponent>& tree = selection_->Tree();
    for (std::size_t c = 0; c < tree.size(); ++c) {
        QTreeWidgetItem* componentNode = node(tree[c].Caption, int(c), -1, -1);
        for (std::size_t r = 0; r < tree[c].Results.size(); ++r) {
            QTreeWidgetItem* resultNode = node(tree[c].Results[r].Caption, int(c), int(r), -1);
            // Each result gets the same item nodes, and the index is the position in
            // ResultItemNames. The third item under the first result of the second component, for
            // example, stores 1, 0 and 2.
            for (int i = 0; i < kResultItemCount; ++i)
                resultNode->addChild(node(ResultItemNames()[std::size_t(i)], int(c), int(r), i));
            componentNode->addChild(resultNode);
        }
        ResultTreeView->addTopLevelItem(componentNode);
    }
    showSelection();
}

// Empty before the first fill and as long as the selection is incomplete, so Source() is asked
// only when there is a full choice.
std::optional<TResultSource> TResultSelectionForm::Selection() const
{
    if (!selection_ || !selection_->Complete())
        return std::nullopt;
    return selection_->Source();
}

void TResultSelectionForm::ResultTreeViewClick(QTreeWidgetItem* item)
{
    if (!item || !selection_)
        return;
    const int component = item->data(0, kComponentRole).toInt();
    const int result = item->data(0, kResultRole).toInt();
    const int itemIndex = item->data(0, kItemRole).toInt();
    // The deepest level is tested first, because an item node carries a result position as well. A
    // node with 1, 0, 2 selects that item, one with 1, 0, -1 counts as a result, and a component
    // node with 1, -1, -1 changes nothing.
    if (itemIndex >= 0)
        selection_->SelectItem(std::size_t(component), std::size_t(result), itemIndex);
    else if (result >= 0)
        selection_->SelectResult();
    else
        return;
    showSelection();
}

// Needs an existing selection, which both callers ensure. Disabling OK while the choice is
// incomplete keeps the user from accepting the dialog without a result.
void TResultSelectionForm::showSelection()
{
    SelectedComponentLabel->setText(selection_->ComponentLabel());
    SelectedResultLabel->setText(selection_->ResultLabel());
    SelectedItemLabel->setText(selection_->ItemLabel());
    OkButton->setEnabled(selection_->Complete());
}
