#pragma once
// What the main window asks the user about data files: which files or folders to open, where to
// save a data set, and where to export a table of values as CSV. The program answers through the
// central file dialogs; tests answer from a script.

#include "core/model/records.h"
#include "ui/logic/save_loop.h"

#include <QString>
#include <QStringList>

class TfrmQueltDialgues;

struct TDataFileChoice
{
    QStringList Items;      // files or folders in the dialog's order; empty when cancelled
    bool Recursive = false; // folders: their sub-folders too
};

class TDataFileDialogs
{
public:
    virtual ~TDataFileDialogs() = default;
    // Several data files, or with folderSelect several folders.
    virtual TDataFileChoice chooseToOpen(bool folderSelect) = 0;
    // The file a data set is to be saved as; empty when cancelled.
    virtual QString chooseSaveTarget(const TTOVR_FileContent& content) = 0;
    // The CSV file to export to, proposed from the instrument's name; empty when cancelled.
    virtual QString chooseCsvTarget(const QString& instrumentName) = 0;
};

// The save dialog for a data set; also for keeping the file of a failed read-out. The dialogs must
// outlive it.
TSaveTargetDialog SaveTargetDialog(TDataFileDialogs& dialogs);

// The central file dialogs.
class TQueltDataFileDialogs : public TDataFileDialogs
{
public:
    // `dialogs` must outlive this object.
    explicit TQueltDataFileDialogs(TfrmQueltDialgues& dialogs) : dialogs_(dialogs) {}

    TDataFileChoice chooseToOpen(bool folderSelect) override;
    QString chooseSaveTarget(const TTOVR_FileContent& content) override;
    QString chooseCsvTarget(const QString& instrumentName) override;

private:
    TfrmQueltDialgues& dialogs_;
};
