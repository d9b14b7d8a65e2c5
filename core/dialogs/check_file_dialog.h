#pragma once
// A non-native Qt file dialog with the program's extra controls below it: the group
// "Saved Directories" with a drop-down that jumps to the last used folder ("Last Used") or the
// workspace ("Workspace"), the button "Set Workspace" (unless hidden), the check box
// "Recursive" when folders are chosen, and a text line. The dialog remembers the last used
// folder, the workspace and the drop-down's choice between runs.

#include <QFileDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TDialogCheck : public QFileDialog
{
public:
    static constexpr int kItemLastUsed = 1;
    static constexpr int kItemWorkspace = 2;

    TDialogCheck(bool save, const QString& description, const QString& extension);

    // Runs the dialog modally; true when the user confirmed.
    bool Execute();

    bool Recursive() const { return _isRecursive; }
    void setRecursive(bool value) { _isRecursive = value; }
    const QString& Workspace() const { return _workspace; }
    void setWorkspace(const QString& value) { _workspace = value; }
    const QString& Recent() const { return _recent; }
    void setRecent(const QString& value) { _recent = value; }
    bool PressedOK() const { return _okpressed; }
    int LastSelected() const { return _lastselected; }
    void setLastSelected(int value) { _lastselected = value; }
    bool NoSetButton() const { return _noSetButton; }
    void setNoSetButton(bool value) { _noSetButton = value; }
    // Folder picking (with the Recursive box) instead of files.
    void setFolderSelect(bool value) { folderSelect_ = value; }

    // Title and file type as the program names them.
    const QString& Description() const { return description_; }
    const QString& Extension() const { return extension_; }

private:
    void itemSelected(int item);
    void setWorkspaceClicked();

    QString description_;
    QString extension_;
    bool _isRecursive = false;
    QString _workspace;
    QString _recent;
    bool _okpressed = false;
    int _lastselected = 0;
    bool _noSetButton = false;
    bool folderSelect_ = false;
    QComboBox* savedDirectories_ = nullptr;
    QPushButton* setWorkspaceButton_ = nullptr;
    QCheckBox* recursiveBox_ = nullptr;
    QLabel* textLine_ = nullptr;
};
