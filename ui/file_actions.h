#pragma once
// The file side of the main window: Open and Folder with the data-file dialogs, Save and Save
// Copy of the active data set (and of any data set the workspace asks to save before it closes),
// next and previous file and page, and the data files named on the command line.

#include "ui/main_controller.h"

#include <QString>

class TFileActions : public TMainController
{
    Q_OBJECT

public:
    explicit TFileActions(TMainWindowHost& host);

    // The data files from the command line ("--load"), opened together; failures are reported.
    void loadFiles(const QStringList& fileNames);
    // Every data file of a folder ("--loadDir"); failures are not reported.
    void startDirectory(const QString& folder, bool recursive);

private:
    // Open and Folder: the chosen data files, or every data file of the chosen folders.
    void openFiles(bool folderSelect);
    // Saves the data set under a name the user picks; it stays open under the new name.
    void saveDataSet(int id);
    void saveActive();
    void stepPage(int step);
    void stepFile(int step);
};
