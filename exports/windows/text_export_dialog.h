#pragma once
// The export dialog: the user picks what to write of the shown part of a data set (the tracks
// as a table, a spectrometer track's spectra, KML), then the file; the result is shown once.

#include "core/model/result_codes.h"
#include "exports/export_formats.h"
#include "exports/text_export_run.h"

#include <QDialog>
#include <functional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

class TTextExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TTextExportDialog(QWidget* parent = nullptr);

    // Runs the whole export and shows its result; returns the result code (also when the dialog
    // was closed without OK: 15, no message).
    TResultCode AsciiExport(const TTextExportRequest& request);

    // Shows the dialog modally; replaceable so that tests choose without an event loop.
    std::function<int()> execute;
    // Formats of the next export: the regional format and the clock by default.
    std::function<TExportFormats()> formats = &CurrentExportFormats;

    // The offered items, as rebuilt by the last AsciiExport.
    const std::vector<TTextExportItem>& items() const { return items_; }
    // Selects item `index`; false when there is none.
    bool selectItem(int index);
    QGroupBox* ExportSelectionRadioGroup = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void rebuildItems(const TTextExportRequest& request);

    QButtonGroup* buttons_ = nullptr;
    QVBoxLayout* itemLayout_ = nullptr;
    std::vector<TTextExportItem> items_;
};
