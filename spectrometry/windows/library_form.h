#pragma once
// "Edit Peak List": the modal editor of a gamma peak list. The nuclide library on the left, the
// peak list on the right; the logic is TPeakListEditor's, the window only shows it. There is no
// Cancel button: closing the window cancels.

#include "spectrometry/peak_list_editor.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TLibraryForm : public QDialog
{
    Q_OBJECT

public:
    // The library stays loaded in `library` from one editing to the next.
    explicit TLibraryForm(TNuclideList& library, QWidget* parent = nullptr);

    // Edits `ThisPeakList` modally; true and the edited list after OK. A count above 7 becomes 0
    // in the caller's record also when the editing is cancelled.
    bool GetPeakList(TTOVRPeakList& ThisPeakList);

private:
    void ShowPeakList();
    void ShowLibrary();
    void OpenLibButtonClick();
    void OpenButtonClick();
    void SaveButtonClick();
    void AddPeakButtonClick();
    void RemovePeakButtonClick();
    void ClearAllButtonClick();

    TPeakListEditor editor_;
    QPushButton* OpenLibButton;
    QPushButton* SpeedButton1; // open "*.dpl"
    QPushButton* SpeedButton2; // save "*.dpl"
    QListWidget* LibListBox;
    QListWidget* PeakListBox;
    QPushButton* AddPeakButton;
    QPushButton* RemovePeakButton;
    QPushButton* ClearAllButton;
    QPushButton* ApplyButton;
};

// Edits a peak list with the program's one nuclide library.
bool GetPeakList(TTOVRPeakList& ThisPeakList, QWidget* parent = nullptr);
