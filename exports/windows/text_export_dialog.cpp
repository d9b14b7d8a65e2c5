/*
 * Offers the exports possible for a request as radio buttons, runs the chosen one under a progress
 * box and shows one message about the outcome. A button's id in the group equals its item's index
 * in items_, which leads from the checked button back to the kind of export. Both are rebuilt
 * together at the start of each AsciiExport.
 */
#include "exports/windows/text_export_dialog.h"

#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "core/widgets/window_size.h"
#include "exports/windows/export_progress_dialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kClientSize(479, 162);

} // namespace

TTextExportDialog::TTextExportDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ResizeToScreen(*this, kClientSize);
    auto* layout = new QVBoxLayout(this);
    ExportSelectionRadioGroup = new QGroupBox(this);
    itemLayout_ = new QVBoxLayout(ExportSelectionRadioGroup);
    layout->addWidget(ExportSelectionRadioGroup, 1);
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons_ = new QButtonGroup(this);
    execute = [this] { return exec(); };
    // Comes last because it writes to the group box and the button created above.
    translateTexts();
}

void TTextExportDialog::translateTexts()
{
    setWindowTitle(TextExportText("mKestra Text Export"));
    ExportSelectionRadioGroup->setTitle(TextExportText("Select export data"));
    OKButton->setText(TextExportText("OK"));
}

void TTextExportDialog::changeEvent(QEvent* event)
{
    // The items are rebuilt for each export; the fixed captions follow here.
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QDialog::changeEvent(event);
}

void TTextExportDialog::rebuildItems(const TTextExportRequest& request)
{
    // buttons() returns a list of its own, so removing from the group while looping is fine.
    // Deleting a button also takes it out of the layout.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    items_ = TextExportItems(request);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* radio = new QRadioButton(items_[i].Caption, ExportSelectionRadioGroup);
        buttons_->addButton(radio, static_cast<int>(i));
        itemLayout_->addWidget(radio);
    }
    // With no items this selects nothing, checkedId stays -1 and AsciiExport returns as cancelled.
    selectItem(0);
}

bool TTextExportDialog::selectItem(int index)
{
    QAbstractButton* button = buttons_->button(index);
    if (!button)
        return false;
    button->setChecked(true);
    return true;
}

TResultCode TTextExportDialog::AsciiExport(const TTextExportRequest& request)
{
    rebuildItems(request);
    if (execute() != QDialog::Accepted)
        return kResultCancelled;
    const int chosen = buttons_->checkedId();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= items_.size())
        return kResultCancelled;

    // The choice is over by now, so the progress box belongs to the parent window.
    TExportProgressDialog progress(parentWidget());
    QString fileName, reason;
    const TResultCode result = RunTextExport(items_[std::size_t(chosen)].Kind, request, formats(),
                                             &progress, fileName, reason);
    // The box does not close by itself, as its auto-close is off; it has to go before a message
    // appears.
    progress.dialog().close();
    // Only a save error with a known reason gets the detailed text. Every other result, including
    // a save error without one, takes the general message.
    if (result == kResultFileSaveError && !reason.isEmpty())
        showMessageText(
            Format(TextExportText("Could not write to File: %s (%s)"), {fileName, reason}),
            MessageIcon::Error);
    else
        ShowResultMessage(result, TextExportText("File saved as:") + fileName);
    return result;
}
