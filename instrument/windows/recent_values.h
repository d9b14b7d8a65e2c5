#pragma once
// The recent-values window: scans an instrument for all its current values, shows them as a tree
// of component, sensor and value kind with check boxes, reads the ticked ones again and shows
// them in a grid that can be exported as CSV. The instrument work is the main window's: each
// step runs inside an instrument operation for the window's instrument and calls the main
// window's request with the session.
//
// The window owns the values of the last scan in one container; the tree's nodes hold indices
// into it. A scan pumps events, so the tree is emptied before the scan starts and refilled once
// the new values are in place.

#include "instrument/instrument_operations.h"
#include "instrument/value_grid.h"
#include "instrument/value_list.h"

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TRecentValues;

// Fills `values` with a new scan; returns the result (0 = success).
using TValueScanRequest = std::function<std::uint8_t(
    TRecentValues& f_Sender, const TInstrumentSession& session, std::vector<TValue>& values)>;
// Reads the values at `o_values` of f_Sender.Values() again.
using TValueUpdateRequest =
    std::function<std::uint8_t(TRecentValues& f_Sender, const TInstrumentSession& session,
                               const std::vector<std::size_t>& o_values)>;
// The CSV file to export to, asked with the instrument name as suggestion; empty: cancelled.
using TAskCsvFile = std::function<QString(const QString& instrumentName)>;

class TRecentValues : public QWidget
{
    Q_OBJECT

public:
    explicit TRecentValues(TInstrumentOperations& operations, QWidget* parent = nullptr);

    // The instrument the steps serve.
    void setInstrument(const QString& id, const QString& name, TInstrumentListAccess* list);
    QString Instrument_ID() const { return _instrument_id; }
    QString InstrumentName() const { return _instrumentName; }

    TValueScanRequest ValueScanRequest;
    TValueUpdateRequest ValueUpdateRequest;
    TAskCsvFile askCsvFile;

    // Scan and Update, each inside an instrument operation; the operation's result, whose
    // failure is shown. Nothing starts while another operation runs.
    std::uint8_t acScanExecute(QObject* Sender);
    std::uint8_t acUpdateExecute(QObject* Sender);
    // Asks for a file and writes the grid to it; a failure is shown.
    void acExportExecute();

    std::vector<TValue>& Values() { return _values; }
    // The grid as exported: the header, then the rows (at least one).
    const std::vector<TValueGridRow>& gridRows() const { return grid_; }

    QTreeWidget* TreeView1 = nullptr;
    QTableWidget* sgValues = nullptr;
    QPushButton* btnScan = nullptr;
    QPushButton* btnUpdate = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* acExport = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    std::uint8_t execute(const TInstrumentAction& step, QObject* Sender);
    std::uint8_t scanStep(const TInstrumentSession& session);
    std::uint8_t updateStep(const TInstrumentSession& session);
    void setButtonsEnabled(bool enabled);
    void fillTree();
    void TreeView1CheckStateChanged(QTreeWidgetItem* item);
    std::vector<QTreeWidgetItem*> tickedLeaves() const;
    void fillGrid();

    TInstrumentOperations& operations_;
    TInstrumentListAccess* _instrumentFrame = nullptr;
    QString _instrument_id;
    QString _instrumentName;
    std::vector<TValue> _values;
    std::vector<TValueGridRow> grid_;
    int running_ = 0;
};
