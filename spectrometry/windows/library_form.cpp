/*
 * Shows a nuclide library and a peak list side by side and passes each click on to editor_, which
 * holds the data. After a change the list box concerned is emptied and refilled from the editor's
 * lines, so the boxes keep no data of their own. Row numbers go back to the editor as positions,
 * so the boxes must show its lines unsorted and unfiltered. An edit runs begin, exec and, after
 * OK, accept, in this order.
 */
#include "spectrometry/windows/library_form.h"

#include "core/i18n/translate.h"

#include <QFont>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TLibraryForm");

QPushButton* Button(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// The texts are translated once, here, which suits a window built anew for each edit. The editor
// works on the caller's library, so that object must outlive the form.
TLibraryForm::TLibraryForm(TNuclideList& library, QWidget* parent)
    : QDialog(parent), editor_(library),
      OpenLibButton(Button("OpenLibButton", translate(kContext, "Library..."), this)),
      SpeedButton1(Button("SpeedButton1", translate(kContext, "Open..."), this)),
      SpeedButton2(Button("SpeedButton2", translate(kContext, "Save..."), this)),
      LibListBox(new QListWidget(this)), PeakListBox(new QListWidget(this)),
      AddPeakButton(Button("AddPeakButton", QStringLiteral(">>"), this)),
      RemovePeakButton(Button("RemovePeakButton", QStringLiteral("X"), this)),
      ClearAllButton(Button("ClearAllButton", QStringLiteral("[X]"), this)),
      ApplyButton(Button("ApplyButton", translate(kContext, "OK"), this))
{
    setObjectName(QStringLiteral("LibraryForm"));
    setWindowTitle(translate(kContext, "Edit Peak List"));
    LibListBox->setObjectName(QStringLiteral("LibListBox"));
    PeakListBox->setObjectName(QStringLiteral("PeakListBox"));
    QFont bold = ApplyButton->font();
    bold.setBold(true);
    ApplyButton->setFont(bold);
    // Enter accepts the list, from wherever the focus is unless another button or widget takes the
    // key.
    ApplyButton->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(AddPeakButton);
    middle->addWidget(RemovePeakButton);
    middle->addWidget(ClearAllButton);
    middle->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(OpenLibButton, 0, 0);
    layout->addWidget(SpeedButton1, 0, 2);
    layout->addWidget(SpeedButton2, 0, 3);
    layout->addWidget(LibListBox, 1, 0);
    layout->addLayout(middle, 1, 1);
    // Spans two columns, to lie under both the Open and the Save button.
    layout->addWidget(PeakListBox, 1, 2, 1, 2);
    layout->addWidget(ApplyButton, 2, 3);

    connect(OpenLibButton, &QPushButton::clicked, this, &TLibraryForm::OpenLibButtonClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TLibraryForm::OpenButtonClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TLibraryForm::SaveButtonClick);
    connect(AddPeakButton, &QPushButton::clicked, this, &TLibraryForm::AddPeakButtonClick);
    connect(RemovePeakButton, &QPushButton::clicked, this, &TLibraryForm::RemovePeakButtonClick);
    connect(ClearAllButton, &QPushButton::clicked, this, &TLibraryForm::ClearAllButtonClick);
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    // The library may already be filled from an earlier edit, so it is shown at once and not only
    // after loading.
    ShowLibrary();
}

bool TLibraryForm::GetPeakList(TTOVRPeakList& ThisPeakList)
{
    // begin has to come before the list is shown, or the box would display what the editor held
    // before.
    editor_.begin(ThisPeakList);
    ShowPeakList();
    if (exec() != QDialog::Accepted)
        return false;
    // Only this call hands the edited peaks to the caller; a closed window skips it.
    editor_.accept(ThisPeakList);
    return true;
}

// Emptying the box also drops its current row, so the user has to pick a peak again after each
// change.
void TLibraryForm::ShowPeakList()
{
    PeakListBox->clear();
    PeakListBox->addItems(editor_.peakListLines());
}

void TLibraryForm::ShowLibrary()
{
    LibListBox->clear();
    LibListBox->addItems(editor_.libraryLines());
}

void TLibraryForm::OpenLibButtonClick()
{
    // When no library was opened the box is left alone and keeps its selection.
    if (editor_.openLibrary())
        ShowLibrary();
}

void TLibraryForm::OpenButtonClick()
{
    editor_.openPeakList();
    ShowPeakList();
}

void TLibraryForm::SaveButtonClick()
{
    editor_.savePeakList();
}

void TLibraryForm::AddPeakButtonClick()
{
    // With no row selected currentRow is -1, and it is passed on as it is; the box is refilled
    // only when the editor reports a change.
    if (editor_.addPeak(LibListBox->currentRow()))
        ShowPeakList();
}

void TLibraryForm::RemovePeakButtonClick()
{
    if (editor_.removePeak(PeakListBox->currentRow()))
        ShowPeakList();
}

void TLibraryForm::ClearAllButtonClick()
{
    editor_.clearAll();
    ShowPeakList();
}

bool GetPeakList(TTOVRPeakList& ThisPeakList, QWidget* parent)
{
    // Static, so a library opened in one edit is still there in the next, although the form itself
    // is destroyed at the end of each call.
    static TNuclideList library;
    TLibraryForm form(library, parent);
    return form.GetPeakList(ThisPeakList);
}
