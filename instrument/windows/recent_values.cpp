/*
 * Scans an instrument's values into a tree, and shows the ticked ones in a grid that can be
 * exported. Both buttons go through execute(), which runs scanStep or updateStep inside an
 * instrument operation; the reading itself is done by the request callbacks. _values is the shared
 * state: tree items carry indices into it, so tree and values must be replaced together.
 * fillGrid() derives the table and grid_ from the ticked leaves, and has to run after each change
 * of ticks or values. A counter of running operations keeps a second step from starting while
 * events are pumped.
 */
#include "instrument/windows/recent_values.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/platform/environment.h"
#include "core/text/format.h"
#include "core/text/format_settings.h"
#include "core/widgets/window_size.h"
#include "instrument/instrument_operations.h"
#include "instrument/value_tree.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TRecentValues");

// Under this role each tree item holds the number of its node, which for a leaf is used as its
// index in _values.
constexpr int kValueRole = Qt::UserRole;
constexpr int kMinimumGridRows = 1;

// Adds the nodes depth first; a null parent makes top-level items. Setting text, data and check
// state emits itemChanged for items already in the tree, so the caller must block the tree's
// signals.
void AddNodes(const std::vector<TValueNode>& nodes, QTreeWidgetItem* parent, QTreeWidget* tree)
{
    for (const TValueNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.Text);
        item->setData(0, kValueRole, QVariant::fromValue(qulonglong(node.Value)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        AddNodes(node.Children, item, tree);
    }
}

// Reaches all levels below the item, but not the item itself. Signals must be blocked by the
// caller, or each changed child would start TreeView1CheckStateChanged again.
void SetChildrenChecked(QTreeWidgetItem* item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setCheckState(0, state);
        SetChildrenChecked(item->child(i), state);
    }
}

// Items with children are mere groups: their own tick is ignored and only their leaves are
// gathered, in tree order. A ticked group whose leaves were all unticked again thus yields
// nothing.
void CollectTickedLeaves(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& leaves)
{
    if (item->childCount() == 0) {
        if (item->checkState(0) == Qt::Checked)
            leaves.push_back(item);
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        CollectTickedLeaves(item->child(i), leaves);
}

std::size_t ValueIndex(const QTreeWidgetItem* item)
{
    return std::size_t(item->data(0, kValueRole).toULongLong());
}

} // namespace

TRecentValues::TRecentValues(TInstrumentOperations& operations, QWidget* parent)
    : QWidget(parent, Qt::Window), operations_(operations)
{
    setObjectName(QStringLiteral("RecentValues"));
    setWindowTitle(QStringLiteral("RecentValues"));
    ResizeToScreen(*this, {900, 520});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    TreeView1 = new QTreeWidget(splitter);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sgValues = new QTableWidget(splitter);
    sgValues->setObjectName(QStringLiteral("sgValues"));
    sgValues->setColumnCount(kValueGridColumns);
    sgValues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgValues->verticalHeader()->setVisible(false);
    for (int column = 0; column < kValueGridHiddenColumns; ++column)
        sgValues->setColumnHidden(column, true);
    acExport = new QAction(sgValues);
    acExport->setObjectName(QStringLiteral("acExport"));
    sgValues->addAction(acExport);
    sgValues->setContextMenuPolicy(Qt::ActionsContextMenu);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout();
    btnScan = new QPushButton(this);
    btnScan->setObjectName(QStringLiteral("btnScan"));
    btnUpdate = new QPushButton(this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    buttons->addStretch();
    buttons->addWidget(btnScan);
    buttons->addWidget(btnUpdate);
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    // Needs the action and both buttons to exist, as it sets their texts without a check.
    translateTexts();

    // The buttons rest while any instrument operation runs (the steps' own included), so that no
    // step starts inside another operation's event pumping.
    connect(&operations_, &TInstrumentOperations::beforeExecute, this, [this] {
        // A count instead of a flag, because operations can nest: after two starts the first end
        // leaves 1 and the buttons stay disabled, and the second end gives 0 and enables them.
        ++running_;
        setButtonsEnabled(false);
    });
    connect(&operations_, &TInstrumentOperations::afterExecute, this, [this] {
        // Held at zero, so an end without a matching start can't make the count negative and hide
        // the next running operation.
        running_ = std::max(0, running_ - 1);
        setButtonsEnabled(running_ == 0);
    });
    connect(btnScan, &QPushButton::clicked, this, [this] { acScanExecute(btnScan); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { acUpdateExecute(btnUpdate); });
    connect(acExport, &QAction::triggered, this, &TRecentValues::acExportExecute);
    connect(TreeView1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { TreeView1CheckStateChanged(item); });
    // Gives the table its titles and one blank row before the first scan.
    fillGrid();
}

void TRecentValues::translateTexts()
{
    acExport->setText(translate(kContext, "Export"));
    btnScan->setText(translate(kContext, "Scan"));
    btnUpdate->setText(translate(kContext, "Update"));
}

void TRecentValues::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translateTexts();
        fillGrid(); // its column titles
    }
    QWidget::changeEvent(event);
}

// Sets the target for later steps and the name suggested for export. Values already shown are left
// in place until the next scan.
void TRecentValues::setInstrument(const QString& id, const QString& name,
                                  TInstrumentListAccess* list)
{
    _instrument_id = id;
    _instrumentName = name;
    _instrumentFrame = list;
}

std::uint8_t TRecentValues::acScanExecute(QObject* Sender)
{
    DebugOutput(DebugArea::Instrument, QStringLiteral("Getting list for: ") + _instrument_id);
    return execute([this](const TInstrumentSession& session) { return scanStep(session); }, Sender);
}

std::uint8_t TRecentValues::acUpdateExecute(QObject* Sender)
{
    DebugOutput(DebugArea::Instrument, QStringLiteral("Updating values for: ") + _instrument_id);
    return execute([this](const TInstrumentSession& session) { return updateStep(session); },
                   Sender);
}

// Common entry of both steps. A refused start returns its code without a message, whereas a
// failure of the operation itself is shown to the user and also returned.
std::uint8_t TRecentValues::execute(const TInstrumentAction& step, QObject* Sender)
{
    // An empty id would serve every marked instrument.
    if (running_ > 0 || _instrument_id.isEmpty())
        return kResultInvalidOperation;
    const std::uint8_t result =
        operations_.ExecuteOnInstruments(_instrumentFrame, step, Sender, _instrument_id);
    if (result != kResultOk)
        ShowResultMessage(result);
    return result;
}

std::uint8_t TRecentValues::scanStep(const TInstrumentSession& session)
{
    if (!ValueScanRequest)
        return kResultOk;
    std::uint8_t err = kResultOk;
    bool raised = false;
    {
        // The nodes index the values that the scan replaces, and the scan pumps events.
        {
            const QSignalBlocker blocker(TreeView1);
            TreeView1->clear();
        }
        // With the tree empty there are no ticked leaves, so this blanks the grid as well, and
        // nothing shown refers to the old values during the scan.
        fillGrid();
        // The scan fills a local list, so _values is not half filled while events are handled. It
        // is moved into place once the request has returned or thrown.
        std::vector<TValue> values;
        try {
            err = ValueScanRequest(*this, session, values);
        } catch (const std::exception& error) {
            DebugOutput(DebugArea::Instrument, QString::fromLocal8Bit(error.what()));
            raised = true;
        }
        // What was read before a failure is kept.
        _values = std::move(values);
        try {
            fillTree();
        } catch (const std::exception& error) {
            DebugOutput(DebugArea::Instrument, QString::fromLocal8Bit(error.what()));
            raised = true;
        }
        // An exception replaces whatever code the request returned. A plain error code is passed
        // on unchanged and leaves the status bar alone.
        if (raised) {
            StatusBar1->showMessage(translate(kContext, "Error"));
            err = kResultUnknownError;
        }
        // The window comes to the front after a failed scan too, so that partial values and the
        // error text can be seen.
        show();
        raise();
    }
    return err;
}

std::uint8_t TRecentValues::updateStep(const TInstrumentSession& session)
{
    if (!ValueUpdateRequest)
        return kResultOk;
    // The ticks are turned into indices before the request runs, so the list stays fixed even if
    // the user changes ticks meanwhile. With nothing ticked the request is still called, with an
    // empty list.
    std::vector<std::size_t> chosen;
    for (const QTreeWidgetItem* leaf : tickedLeaves())
        chosen.push_back(ValueIndex(leaf));
    std::uint8_t err = kResultOk;
    try {
        // The request renews the entries inside _values, and fillGrid() below then shows them. If
        // it throws, the grid is not refilled and keeps its former rows.
        err = ValueUpdateRequest(*this, session, chosen);
        // at() throws for an index beyond the end, which the handler below turns into an error
        // result.
        for (const std::size_t index : chosen)
            DebugOutput(DebugArea::Instrument,
                        QStringLiteral("Is Checked %1:").arg(_values.at(index).Checked()));
        fillGrid();
    } catch (const std::exception& error) {
        DebugOutput(DebugArea::Instrument, QString::fromLocal8Bit(error.what()));
        StatusBar1->showMessage(translate(kContext, "Error"));
        err = kResultUnknownError;
    }
    return err;
}

void TRecentValues::setButtonsEnabled(bool enabled)
{
    btnScan->setEnabled(enabled);
    btnUpdate->setEnabled(enabled);
}

// Signals are blocked because the new items would otherwise each refill the grid. All items start
// unticked; ticks from an earlier scan are not carried over.
void TRecentValues::fillTree()
{
    const QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
    AddNodes(BuildValueTree(_values), nullptr, TreeView1);
    TreeView1->expandAll();
}

// A ticked or unticked group passes its state down to all its descendants with signals blocked, so
// one click on a group of 20 values refills the grid once, not 21 times. A change at a leaf does
// not alter its parent's box.
void TRecentValues::TreeView1CheckStateChanged(QTreeWidgetItem* item)
{
    if (item->childCount() > 0) {
        const QSignalBlocker blocker(TreeView1);
        SetChildrenChecked(item, item->checkState(0));
    }
    fillGrid();
}

// The pointers belong to the tree and are valid until it is next cleared, so callers use them at
// once.
std::vector<QTreeWidgetItem*> TRecentValues::tickedLeaves() const
{
    std::vector<QTreeWidgetItem*> leaves;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        CollectTickedLeaves(TreeView1->topLevelItem(i), leaves);
    return leaves;
}

void TRecentValues::fillGrid()
{
    std::vector<TTickedValue> ticked;
    for (const QTreeWidgetItem* leaf : tickedLeaves())
        ticked.push_back({ValueIndex(leaf), leaf->text(0)});
    const std::vector<TValueGridRow> rows =
        ValueGridRows(_values, ticked, environment().now(), RegionalFormatSettings());
    const TValueGridRow header = ValueGridHeader();
    // grid_ is the exported copy, with the header as row 0: three ticked values make four rows
    // here and three in the table. With none ticked it holds the header and one default row,
    // matching the table's single blank row.
    grid_.assign(1, header);
    grid_.insert(grid_.end(), rows.begin(), rows.end());
    if (rows.empty())
        grid_.emplace_back();

    // The old cells are removed first, since setRowCount() keeps the cells of rows that remain;
    // the blank row would otherwise still show the previous first value.
    sgValues->clearContents();
    sgValues->setRowCount(int(std::max<std::size_t>(rows.size(), kMinimumGridRows)));
    QStringList labels;
    for (const QString& text : header)
        labels << text;
    sgValues->setHorizontalHeaderLabels(labels);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (int column = 0; column < kValueGridColumns; ++column)
            sgValues->setItem(int(row), column,
                              new QTableWidgetItem(rows[row][std::size_t(column)]));
    // The hidden leading columns are filled like the rest but need no width.
    for (int column = kValueGridHiddenColumns; column < kValueGridColumns; ++column)
        sgValues->resizeColumnToContents(column);
}

// Writes grid_ as last filled, without reading the instrument. A missing file callback or an empty
// name ends the export without a message.
void TRecentValues::acExportExecute()
{
    if (!askCsvFile)
        return;
    const QString fileName = askCsvFile(_instrumentName);
    if (fileName.isEmpty())
        return;
    QString error;
    if (!SaveValueGridCsv(fileName, grid_, error))
        showMessageText(Format(translate(kContext, "The values could not be written to %s (%s). "
                                                   "Choose another file or folder."),
                               {fileName, error}),
                        MessageIcon::Error);
}
