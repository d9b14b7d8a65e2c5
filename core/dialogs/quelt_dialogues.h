#pragma once
// Every file choice of the program (but the export dialog) goes through this one object: it owns
// the seven dialogs (component templates, configurations and data files to open and save, CSV
// to save), proposes a name built from the instrument and the data, starts in a remembered
// folder, and remembers the folder of each confirmed choice as LastDirectory in the user INI.

#include "core/dialogs/check_file_dialog.h"
#include "core/model/records.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConfigManager;

struct TDialogueResult
{
    bool Result = false; // confirmed
    QString FileName;    // completed with the extension when confirmed
};

struct TDialogueMultiResult
{
    bool Result = false;
    QStringList Files;
    bool Recursive = false;
};

class TfrmQueltDialgues
{
public:
    // `ini` must outlive this object.
    explicit TfrmQueltDialgues(TConfigManager& ini);
    ~TfrmQueltDialgues();

    TfrmQueltDialgues(const TfrmQueltDialgues&) = delete;
    TfrmQueltDialgues& operator=(const TfrmQueltDialgues&) = delete;

    TDialogueResult executeComponentSave(int f_ComponentIndex, const TTOVR_Configuration& f_TOVR,
                                         const QString& f_DisplayName);
    TDialogueResult executeComponentLoad(int f_ComponentIndex, const TTOVR_Configuration& f_TOVR,
                                         const QString& f_DisplayName);
    TDialogueResult executeConfigSave(const TTOVR_Configuration& f_TOVR);
    TDialogueResult executeConfigLoad();
    TDialogueResult executeDataMKestraSave(const TTOVR_FileContent& f_data);
    TDialogueMultiResult executeDataMKestraLoad(bool f_folderSelect);
    TDialogueResult executeCsvSave(const QString& f_InstrumentName);

    // The template folder of the user settings.
    QString TemplateDirectory() const;
    // The file names (without folder) of the component's templates in the template folder.
    QStringList GetTemplateFiles(int f_ComponentIndex, const TTOVR_Configuration& f_TOVR) const;
    // The component template extension ("DIN.tovrcc").
    QString getExtension(int f_ComponentIndex, const TTOVR_Configuration& f_TOVR) const;
    // Moves an existing file to the desktop trash; false when it is missing or cannot go.
    bool MoveFileToRecycleBin(const QString& f_fileName) const;

    // The dialogs, for tests that drive them.
    TDialogCheck& ComponentSaveDialog() { return *_dlgComponentSave; }
    TDialogCheck& DataLoadDialog() { return *_dlgDataMKestraLoad; }
    TDialogCheck& DataSaveDialog() { return *_dlgDataMKestraSave; }
    TDialogCheck& CsvSaveDialog() { return *_dlgCsvSave; }

private:
    std::unique_ptr<TDialogCheck> makeDialog(bool save, const QString& description,
                                             const QString& extension);
    // Starts a dialog from the user INI's folders.
    void startFromIni(TDialogCheck& dialog);
    TDialogueResult executeComponent(TDialogCheck& dialog, bool save, int f_ComponentIndex,
                                     const TTOVR_Configuration& f_TOVR,
                                     const QString& f_DisplayName);
    // Runs a dialog with a proposal; on confirmation completes the extension and remembers
    // the folder.
    TDialogueResult executeSave(TDialogCheck& dialog, const QString& proposal);
    void remember(TDialogCheck& dialog, const QString& folder);

    TConfigManager& ini_;
    QString _component_fileDesc;
    QString _config_fileDesc;
    QString _mkb_fileDesc;
    QString _csv_fileDesc;
    std::unique_ptr<TDialogCheck> _dlgComponentLoad;
    std::unique_ptr<TDialogCheck> _dlgComponentSave;
    std::unique_ptr<TDialogCheck> _dlgConfigLoad;
    std::unique_ptr<TDialogCheck> _dlgConfigSave;
    std::unique_ptr<TDialogCheck> _dlgDataMKestraLoad;
    std::unique_ptr<TDialogCheck> _dlgDataMKestraSave;
    std::unique_ptr<TDialogCheck> _dlgCsvSave;
};
