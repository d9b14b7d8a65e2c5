/*
 * Builds a file dialog with extra folder controls and runs it modally. The constructor creates and
 * connects the controls; callers then set the folders and flags, and Execute applies them before
 * it shows the dialog. The user's pick in the drop-down and the preselection in Execute both go
 * through itemSelected. Choices are kept in the members, where callers read them afterwards and
 * where the next Execute starts from them.
 */
#include "core/dialogs/check_file_dialog.h"

#include "core/i18n/translate.h"
#include "core/text/file_paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kContext = QStringLiteral("TfrmQueltDialgues");

} // namespace

TDialogCheck::TDialogCheck(bool save, const QString& description, const QString& extension)
    : description_(description), extension_(extension)
{
    // Qt's own dialog: the platform's cannot take the extra controls.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);

    auto* group = new QGroupBox(translate(kContext, "Saved Directories"), this);
    auto* row = new QHBoxLayout(group);
    savedDirectories_ = new QComboBox(group);
    savedDirectories_->addItem(translate(kContext, "Last Used"), kItemLastUsed);
    savedDirectories_->addItem(translate(kContext, "Workspace"), kItemWorkspace);
    savedDirectories_->setObjectName(QStringLiteral("SavedDirectories"));
    setWorkspaceButton_ = new QPushButton(translate(kContext, "Set Workspace"), group);
    setWorkspaceButton_->setObjectName(QStringLiteral("SetWorkspace"));
    recursiveBox_ = new QCheckBox(translate(kContext, "Recursive"), group);
    recursiveBox_->setObjectName(QStringLiteral("Recursive"));
    textLine_ = new QLabel(group);
    textLine_->setObjectName(QStringLiteral("TextLine"));
    row->addWidget(savedDirectories_);
    row->addWidget(setWorkspaceButton_);
    row->addWidget(recursiveBox_);
    row->addWidget(textLine_, 1);
    // Adds a new last row across all columns: with four rows, the group goes into row 4, counted
    // from 0.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(group, grid->rowCount(), 0, 1, grid->columnCount());

    // Only the user's choices count: the programmatic selection below calls the handler itself.
    connect(savedDirectories_, &QComboBox::activated, this,
            [this](int index) { itemSelected(savedDirectories_->itemData(index).toInt()); });
    connect(setWorkspaceButton_, &QPushButton::clicked, this, [this] { setWorkspaceClicked(); });
    connect(recursiveBox_, &QCheckBox::toggled, this, [this](bool on) { _isRecursive = on; });
}

bool TDialogCheck::Execute()
{
    setWorkspaceButton_->setVisible(!_noSetButton);
    recursiveBox_->setVisible(folderSelect_);
    if (folderSelect_) {
        const QSignalBlocker blocker(recursiveBox_);
        recursiveBox_->setChecked(_isRecursive);
    } else {
        // When files are chosen, Recursive() is false afterwards, whatever was set before.
        _isRecursive = false;
    }
    textLine_->clear();
    _okpressed = false;
    // The initial value 0 matches neither entry, so the dialog then keeps its current folder.
    if (_lastselected == kItemLastUsed || _lastselected == kItemWorkspace) {
        const QSignalBlocker blocker(savedDirectories_);
        savedDirectories_->setCurrentIndex(savedDirectories_->findData(_lastselected));
        itemSelected(_lastselected);
    }
    _okpressed = exec() == QDialog::Accepted;
    return _okpressed;
}

// Any item other than kItemLastUsed leads to the workspace. The choice is remembered even when its
// folder does not exist.
void TDialogCheck::itemSelected(int item)
{
    const QString folder = item == kItemLastUsed ? _recent : _workspace;
    _lastselected = item;
    // A folder that does not exist leaves the dialog where it is.
    if (DirectoryExists(folder))
        setDirectory(folder);
}

void TDialogCheck::setWorkspaceClicked()
{
    // Takes the folder currently shown, not a selected entry. The new workspace stays set even if
    // the dialog is then cancelled.
    _workspace = directory().absolutePath();
    textLine_->setText(QStringLiteral("Set workpspace to \"%1\"").arg(_workspace));
}
