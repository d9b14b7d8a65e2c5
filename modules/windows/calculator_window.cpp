/*
 * Shows a calculator's formula as two grids, its data sources and its coefficients, below the
 * field rows. The editor holds the data: showGrids() redraws both grids from its View() after
 * opening, a field change, a picked source, a loaded file or a save. Input goes the other way,
 * from a click or keystroke to the editor first and from there back into the grid.
 */
#include "modules/windows/calculator_window.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "modules/windows/result_selection_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionColumnWidth = 30;
constexpr int kGridWidth = 420;

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

// Coefficient cells are typed through the real-number validator, keystroke by keystroke.
class TCoefficientDelegate : public QStyledItemDelegate
{
public:
    // The editor is held by reference, so it must live as long as cells can be edited.
    TCoefficientDelegate(TCalculatorEditor& editor, QObject* parent)
        : QStyledItemDelegate(parent), editor_(editor)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        const int row = index.row();
        // textEdited reports only the user's typing, not setText(), so correcting the text inside
        // the handler does not call it again. With the line edit as context, the connection ends
        // when the cell editor is destroyed.
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [this, edit, row](const QString& text) {
                             const TEditValidation outcome =
                                 editor_.EditCoefficient(row, text, edit->cursorPosition());
                             // setText() moves the caret to the end, so it is called only for a
                             // differing text and the caret is placed afterwards.
                             if (outcome.Text != edit->text()) {
                                 edit->setText(outcome.Text);
                                 edit->setCursorPosition(outcome.Caret);
                             }
                         });
        return edit;
    }

    void setModelData(QWidget* widget, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // The cell takes the text the editor holds for this row, not the widget's; at() throws if
        // the row no longer exists.
        model->setData(index, editor_.View().Coefficients.at(std::size_t(index.row())).Text);
        (void)widget;
    }

private:
    TCalculatorEditor& editor_;
};

QTableWidget* grid(QWidget* owner, const char* name)
{
    auto* table = new QTableWidget(owner);
    table->setObjectName(QString::fromLatin1(name));
    table->setColumnCount(1);
    table->verticalHeader()->setMinimumWidth(kCaptionColumnWidth);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumWidth(kGridWidth);
    return table;
}

} // namespace

// Calculator() casts the base's editor to TCalculatorEditor without a check, so the object handed
// to the base must stay of that type.
TCALC_ConfigurationWindow::TCALC_ConfigurationWindow(QWidget* parent)
    : TComponentEditorWindow(std::make_unique<TCalculatorEditor>(), "TCALC_ConfigurationWindow",
                             "Cancel", "OK", parent),
      sources_(grid(this, "SourcesStringGrid")),
      coefficientsLabel_(new QLabel(shared("Coefficients"), this)),
      coefficients_(grid(this, "CoefficientsStringGrid")),
      openButton_(new QPushButton(shared("Open"), this)),
      saveButton_(new QPushButton(shared("Save"), this))
{
    limitTextLengths();
    sources_->setHorizontalHeaderLabels({shared("Data sources")});
    sources_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sources_->setSelectionBehavior(QAbstractItemView::SelectRows);
    coefficients_->horizontalHeader()->hide();
    coefficients_->setItemDelegate(new TCoefficientDelegate(Calculator(), coefficients_));
    coefficientsLabel_->setObjectName(QStringLiteral("CoefficientsLabel"));
    openButton_->setObjectName(QStringLiteral("OpenButton"));
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    // Grids below the rows, above the buttons.
    const int beforeButtons = main_->count() - 2;
    // The position is taken once, before inserting. With 5 items it is 3: the grids and their
    // label go to 3, 4 and 5, and the last two items stay below them.
    main_->insertWidget(beforeButtons, sources_);
    main_->insertWidget(beforeButtons + 1, coefficientsLabel_);
    main_->insertWidget(beforeButtons + 2, coefficients_);
    // Both go in at position 0, so the one inserted last comes first: Open, then Save, then the
    // buttons already there.
    buttons_->insertWidget(0, saveButton_);
    buttons_->insertWidget(0, openButton_);
    // The table counts rows from 0, the click handler from 1.
    connect(sources_, &QTableWidget::cellClicked, this,
            [this](int row) { SourcesStringGridClick(row + 1); });
    connect(openButton_, &QPushButton::clicked, this, &TCALC_ConfigurationWindow::OpenButtonClick);
    connect(saveButton_, &QPushButton::clicked, this, &TCALC_ConfigurationWindow::SaveButtonClick);
    // The picker is created at the first pick and then reused; as a child of this window it is
    // deleted with it.
    SelectResultSource = [this](const TTOVR_Configuration& configuration, std::uint8_t mask) {
        if (!picker_)
            picker_ = new TResultSelectionForm(this);
        return picker_->SelectResultSource(configuration, mask);
    };
}

void TCALC_ConfigurationWindow::opened()
{
    showGrids();
}

void TCALC_ConfigurationWindow::changed(const QString&)
{
    showGrids();
}

void TCALC_ConfigurationWindow::showGrids()
{
    const TCalculatorFormulaView& view = Calculator().View();
    // Filling a table emits its item signals; the blocker holds them back until the function
    // returns.
    const QSignalBlocker sourcesBlocker(sources_);
    sources_->setRowCount(int(view.Sources.size()));
    QStringList captions;
    for (std::size_t i = 0; i < view.Sources.size(); ++i) {
        captions << view.Sources[i].Caption;
        auto* item = new QTableWidgetItem(view.Sources[i].Text);
        // Without flags the item is neither enabled nor selectable.
        if (!view.Sources[i].Pickable)
            item->setFlags(Qt::NoItemFlags);
        // The table takes ownership of the item and deletes the one it replaces.
        sources_->setItem(int(i), 0, item);
    }
    sources_->setVerticalHeaderLabels(captions);

    const QSignalBlocker coefficientsBlocker(coefficients_);
    coefficients_->setRowCount(int(view.Coefficients.size()));
    captions.clear();
    for (std::size_t i = 0; i < view.Coefficients.size(); ++i) {
        captions << view.Coefficients[i].Caption;
        coefficients_->setItem(int(i), 0, new QTableWidgetItem(view.Coefficients[i].Text));
    }
    coefficients_->setVerticalHeaderLabels(captions);
    // A formula without coefficients hides the label together with the empty grid.
    const bool shown = !view.Coefficients.empty();
    coefficients_->setVisible(shown);
    coefficientsLabel_->setVisible(shown);
}

void TCALC_ConfigurationWindow::SourcesStringGridClick(int row)
{
    // Row 1 is source 0; row 0 gives -1 and is turned away by the range check. Pickable is tested
    // here too, since the method can also be called directly.
    const int source = row - 1;
    const TCalculatorFormulaView& view = Calculator().View();
    if (source < 0 || source >= int(view.Sources.size()) ||
        !view.Sources[std::size_t(source)].Pickable)
        return;
    // The picker's answer goes on to the editor even when it is empty; the grids are redrawn only
    // if PickSource() returns true.
    if (Calculator().PickSource(
            row, SelectResultSource(Editor().Configuration(), kCalculatorSourceMask)))
        showGrids();
}

std::optional<QString> TCALC_ConfigurationWindow::chooseFile(bool save)
{
    return AskRecordFileName(save, windowTitle(),
                             shared("Calculator configuration files (*.calc)|*.calc"),
                             QStringLiteral(".calc"));
}

void TCALC_ConfigurationWindow::OpenButtonClick()
{
    const std::optional<QString> fileName = chooseFile(false);
    if (!fileName)
        return;
    // A failed load returns before the refresh, so the controls keep what they showed.
    const TRecordFileError error = Calculator().Load(*fileName);
    if (error != TRecordFileError::None) {
        showMessageText(RecordFileErrorText(error), MessageIcon::Error, windowTitle());
        return;
    }
    // showGrids() redraws only the two grids, so the rest of the window needs its own refresh.
    reload();
    showGrids();
}

void TCALC_ConfigurationWindow::SaveButtonClick()
{
    const std::optional<QString> fileName = chooseFile(true);
    if (!fileName)
        return;
    const TRecordFileError error = Calculator().Save(*fileName);
    // Runs before the error is looked at, so the grids match the editor's view after a failed save
    // as well.
    showGrids();
    if (error != TRecordFileError::None)
        showMessageText(RecordFileErrorText(error), MessageIcon::Error, windowTitle());
}
