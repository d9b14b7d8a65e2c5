/*
 * Offers an instrument's startable cycles in a modal dialog and starts the chosen one.
 * StartSampling reads the cycle list through the exchange, fills the combo box, waits for the user
 * and then sends the start, with the outcome reported in Error. The list is read anew on each
 * call, so one dialog object can be used repeatedly. Each early return happens before the start
 * command and leaves NameOfStartedCycle untouched.
 */
#include "instrument/windows/start_sampling_dialog.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "instrument/instrument_commands.h"
#include "instrument/start_sampling_cycles.h"
#include "instrument/windows/dialog_placement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TStartSamplingDialog");

} // namespace

// The explicit flags limit the title bar to its text and a close button. Closing the window that
// way rejects the dialog, just like Cancel.
TStartSamplingDialog::TStartSamplingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      SelectCycleLabel(new QLabel(translate(kContext, "Select cycle to start"), this)),
      CycleSelectionComboBox(new QComboBox(this)),
      OKButton(new QPushButton(translate(kContext, "OK"), this)),
      CancelButton(new QPushButton(translate(kContext, "Cancel"), this))
{
    setObjectName(QStringLiteral("StartSamplingDialog"));
    SelectCycleLabel->setObjectName(QStringLiteral("SelectCycleLabel"));
    CycleSelectionComboBox->setObjectName(QStringLiteral("CycleSelectionComboBox"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    setWindowTitle(translate(kContext, "Start sampling"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SelectCycleLabel);
    layout->addWidget(CycleSelectionComboBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TStartSamplingDialog::StartSampling(TCommandExchange& exchange, QString& NameOfStartedCycle,
                                         std::uint8_t& Error)
{
    PlaceOnForegroundWindow(*this);
    TTOVR_CycleInformationList list;
    ReadCycleInformationList(exchange, list, Error);
    // Without a list there is nothing to choose from, so the dialog is not shown and the caller
    // gets the read error as it is.
    if (Error != kResultOk)
        return;
    const std::vector<TStartableCycle> cycles = StartableCycles(list);
    if (cycles.empty()) {
        // OK on an empty list would report a cycle as started that never was.
        Error = kResultUnassignedCycle;
        return;
    }
    {
        const QSignalBlocker blocker(CycleSelectionComboBox);
        // Entries of an earlier call are removed, or they would pile up and offer cycles that the
        // current list may not have.
        CycleSelectionComboBox->clear();
        for (const TStartableCycle& cycle : cycles)
            CycleSelectionComboBox->addItem(cycle.name);
        // The first cycle is preselected, so Enter on the default OK button starts it.
        CycleSelectionComboBox->setCurrentIndex(0);
    }
    if (exec() != QDialog::Accepted) {
        Error = kResultCancelled;
        return;
    }
    // The name is passed, not the row: rows count the entries of StartableCycles(), which need not
    // have the same positions as those in the full list.
    StartNamedCycle(exchange, list, CycleSelectionComboBox->currentText(), NameOfStartedCycle,
                    Error);
}
