#include "exports/windows/export_progress_dialog.h"

#include "exports/text_export_run.h"

#include <QCoreApplication>

namespace {

// The bar counts in thousandths, so that totals beyond the int range fit.
constexpr int kProgressSteps = 1000;
// A short export finishes before the box would appear.
constexpr int kShowAfterMs = 500;

} // namespace

TExportProgressDialog::TExportProgressDialog(QWidget* parent)
    : dialog_(TextExportText("Exporting data ..."), TextExportText("Cancel"), 0, kProgressSteps,
              parent)
{
    dialog_.setWindowTitle(TextExportText("mKestra Text Export"));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(kShowAfterMs);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
}

bool TExportProgressDialog::Progress(std::int64_t done, std::int64_t total)
{
    const std::int64_t steps = total > 0 ? done * kProgressSteps / total : kProgressSteps;
    dialog_.setValue(static_cast<int>(std::clamp<std::int64_t>(steps, 0, kProgressSteps)));
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
}
