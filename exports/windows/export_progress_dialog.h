#pragma once
// The progress of a long export in a modal progress box; events are pumped at every report so
// that the box paints and its Cancel button works.

#include "exports/export_writer.h"

#include <QProgressDialog>

class TExportProgressDialog : public TExportProgress
{
public:
    explicit TExportProgressDialog(QWidget* parent = nullptr);

    bool Progress(std::int64_t done, std::int64_t total) override;
    QProgressDialog& dialog() { return dialog_; }

private:
    QProgressDialog dialog_;
};
