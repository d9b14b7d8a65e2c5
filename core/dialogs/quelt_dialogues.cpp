/*
 * Runs the open and save dialogs along one path: refresh folders from the INI, set file mode and
 * proposal, execute, read the selection, and on confirmation complete the name and remember its
 * folder. The dialogs are built once in the constructor and reused, so whatever may differ between
 * runs has to be set again before each one. Component templates take a separate path that starts
 * in the template folder and adds a filter for the component's letters. A result can carry a file
 * name even when the dialog was cancelled, so Result has to be checked first.
 */
#include "core/dialogs/quelt_dialogues.h"

#include "core/dialogs/file_proposals.h"
#include "core/i18n/translate.h"
#include "core/platform/environment.h"
#include "core/platform/trash.h"
#include "core/settings/user_ini.h"
#include "core/text/file_paths.h"

#include <QDir>

namespace {

// A lookup key, not display text: the file descriptions are translated under this context, so it
// must match the context used in the catalogue.
const QString kContext = QStringLiteral("TfrmQueltDialgues");

// The program's file name without folder and extension: "/opt/app/tool.exe" gives "tool".
QString programName()
{
    return ChangeFileExt(ExtractFileName(environment().programPath()), QString());
}

QString title(bool save, const QString& extension, const QString& description)
{
    // Saving with extension "csv" gives "Save: csv - <description>, <program> Version: <version>".
    return QStringLiteral("%1: %2 - %3, %4 Version: %5")
        .arg(save ? QStringLiteral("Save") : QStringLiteral("Open"), extension, description,
             programName(), ProgramVersionText());
}

QString filter(const QString& description, const QString& extension)
{
    return QStringLiteral("%1 (*.%2)").arg(description, extension);
}

} // namespace

// The descriptions are translated once, here, and end up in the titles and filters. A language
// chosen later does not reach an object that already exists. They are initialized before the body
// runs because makeDialog needs them and ini_.
TfrmQueltDialgues::TfrmQueltDialgues(TConfigManager& ini)
    : ini_(ini), _component_fileDesc(translate(kContext, "Componenten Configuration")),
      _config_fileDesc(translate(kContext, "Device Configuration")),
      _mkb_fileDesc(translate(kContext, "TOVR data files")),
      _csv_fileDesc(translate(kContext, "Comma seperated values"))
{
    const QString component = QStringLiteral("tovrcc");
    _dlgComponentLoad = makeDialog(false, _component_fileDesc, component);
    _dlgComponentSave = makeDialog(true, _component_fileDesc, component);
    _dlgConfigLoad = makeDialog(false, _config_fileDesc, QStringLiteral("tovx"));
    _dlgConfigSave = makeDialog(true, _config_fileDesc, QStringLiteral("tovx"));
    _dlgDataMKestraLoad = makeDialog(false, _mkb_fileDesc, QStringLiteral("mkb"));
    _dlgDataMKestraSave = makeDialog(true, _mkb_fileDesc, QStringLiteral("mkb"));
    // The caller asks before replacing a data file (and moves the old one to the trash).
    _dlgDataMKestraSave->setOption(QFileDialog::DontConfirmOverwrite, true);
    _dlgCsvSave = makeDialog(true, _csv_fileDesc, QStringLiteral("csv"));
}

TfrmQueltDialgues::~TfrmQueltDialgues() = default;

std::unique_ptr<TDialogCheck> TfrmQueltDialgues::makeDialog(bool save, const QString& description,
                                                            const QString& extension)
{
    auto dialog = std::make_unique<TDialogCheck>(save, description, extension);
    dialog->setNoSetButton(true);
    dialog->setDirectory(ini_.ChosenDirectory());
    dialog->setRecent(ini_.LastDirectory());
    dialog->setWorkspace(ini_.WorkDirectory());
    // Any stored value other than the workspace one preselects the last used folder. This is read
    // only when the dialog is made; startFromIni leaves the preselection alone.
    dialog->setLastSelected(ini_.ReadSelectedDirectory() == TConfigManager::kSelectedWorkspace
                                ? TDialogCheck::kItemWorkspace
                                : TDialogCheck::kItemLastUsed);
    dialog->setWindowTitle(title(save, extension, description));
    dialog->setNameFilter(filter(description, extension));
    return dialog;
}

// Needed before a run because another dialog may have changed LastDirectory since: remember()
// updates the INI but only the one dialog it is given.
void TfrmQueltDialgues::startFromIni(TDialogCheck& dialog)
{
    dialog.setDirectory(ini_.ChosenDirectory());
    dialog.setRecent(ini_.LastDirectory());
    dialog.setWorkspace(ini_.WorkDirectory());
}

// Updates both the dialog and the INI, so that the choice also reaches dialogs that read
// LastDirectory on their next start.
void TfrmQueltDialgues::remember(TDialogCheck& dialog, const QString& folder)
{
    dialog.setRecent(folder);
    ini_.setLastDirectory(folder);
}

TDialogueResult TfrmQueltDialgues::executeSave(TDialogCheck& dialog, const QString& proposal)
{
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposal);
    TDialogueResult result;
    result.Result = dialog.Execute();
    // value(0) gives an empty string when nothing is selected, where first() would need an entry.
    result.FileName = dialog.selectedFiles().value(0);
    if (!result.Result)
        return result;
    // Completed before the folder is taken: "/d/a" with "csv" is returned as "/d/a.csv", and "/d"
    // is remembered.
    result.FileName = EnsureExtension(result.FileName, dialog.Extension());
    remember(dialog, ExtractFileDir(result.FileName));
    return result;
}

QString TfrmQueltDialgues::getExtension(int f_ComponentIndex,
                                        const TTOVR_Configuration& f_TOVR) const
{
    return ComponentTemplateExtension(f_TOVR, f_ComponentIndex);
}

TDialogueResult TfrmQueltDialgues::executeComponent(TDialogCheck& dialog, bool save,
                                                    int f_ComponentIndex,
                                                    const TTOVR_Configuration& f_TOVR,
                                                    const QString& f_DisplayName)
{
    // The template folder serves as start folder and as workspace, and the workspace entry is
    // preselected, whatever the INI says about the last selection. The last used folder stays
    // available as the recent one.
    const QString templates = ini_.TemplateDirectory();
    dialog.setDirectory(templates);
    dialog.setRecent(ini_.LastDirectory());
    dialog.setWorkspace(templates);
    dialog.setLastSelected(TDialogCheck::kItemWorkspace);

    const QString extension = getExtension(f_ComponentIndex, f_TOVR);
    const QString letters =
        SplitComponentName(
            f_TOVR.TOVR_Components.at(static_cast<std::size_t>(f_ComponentIndex)).ComponentName)
            .Letters;
    // For "DIN 1" the filters are "<description> (*.tovrcc)" and "<description> [DIN]
    // (*.DIN.tovrcc)", and the title begins its description with "DIN". Without letters only the
    // general filter remains.
    QString description = _component_fileDesc;
    QStringList filters{filter(_component_fileDesc, QStringLiteral("tovrcc"))};
    if (!letters.isEmpty()) {
        filters << filter(QStringLiteral("%1 [%2]").arg(_component_fileDesc, letters), extension);
        description = QStringLiteral("%1 %2").arg(letters, _component_fileDesc);
    }
    dialog.setNameFilters(filters);
    // The last filter is the component's own if there is one, otherwise the general one. The
    // selection must follow setNameFilters, which replaces the list.
    dialog.selectNameFilter(filters.last());
    dialog.setWindowTitle(title(save, extension, description));

    TDialogueResult result;
    // Only saving proposes a name, so the display name has no effect when opening.
    if (save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(ComponentTemplateProposal(f_TOVR, f_ComponentIndex, f_DisplayName));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    result.Result = dialog.Execute();
    result.FileName = dialog.selectedFiles().value(0);
    if (!result.Result)
        return result;
    // A file chosen to open exists as it is named.
    if (save)
        result.FileName = EnsureExtension(result.FileName, extension);
    const QString folder = ExtractFileDir(result.FileName);
    // The template folder is not remembered, since these dialogs start there anyway and it would
    // displace the user's last folder in the INI. A folder that does not exist is not stored
    // either.
    if (DirectoryExists(folder) && QDir(folder) != QDir(templates))
        remember(dialog, folder);
    return result;
}

TDialogueResult TfrmQueltDialgues::executeComponentSave(int f_ComponentIndex,
                                                        const TTOVR_Configuration& f_TOVR,
                                                        const QString& f_DisplayName)
{
    return executeComponent(*_dlgComponentSave, true, f_ComponentIndex, f_TOVR, f_DisplayName);
}

TDialogueResult TfrmQueltDialgues::executeComponentLoad(int f_ComponentIndex,
                                                        const TTOVR_Configuration& f_TOVR,
                                                        const QString& f_DisplayName)
{
    return executeComponent(*_dlgComponentLoad, false, f_ComponentIndex, f_TOVR, f_DisplayName);
}

TDialogueResult TfrmQueltDialgues::executeConfigSave(const TTOVR_Configuration& f_TOVR)
{
    // The folders are read before the proposal is selected, so that the proposed name applies to
    // the folder the dialog starts in.
    startFromIni(*_dlgConfigSave);
    return executeSave(*_dlgConfigSave, ConfigurationProposal(f_TOVR, environment().now()));
}

TDialogueResult TfrmQueltDialgues::executeConfigLoad()
{
    TDialogCheck& dialog = *_dlgConfigLoad;
    startFromIni(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    TDialogueResult result;
    result.Result = dialog.Execute();
    result.FileName = dialog.selectedFiles().value(0);
    if (result.Result)
        remember(dialog, ExtractFileDir(result.FileName));
    return result;
}

TDialogueResult TfrmQueltDialgues::executeDataMKestraSave(const TTOVR_FileContent& f_data)
{
    // Only the start folder is refreshed here; the recent folder stays the one this dialog was
    // last given.
    _dlgDataMKestraSave->setDirectory(ini_.ChosenDirectory());
    return executeSave(*_dlgDataMKestraSave, DataFileProposal(f_data, environment().now()));
}

TDialogueMultiResult TfrmQueltDialgues::executeDataMKestraLoad(bool f_folderSelect)
{
    TDialogCheck& dialog = *_dlgDataMKestraLoad;
    // One dialog serves both ways of loading, so folder selection, file mode and ShowDirsOnly are
    // set on every run in both directions; otherwise a run for files would inherit the settings of
    // an earlier run for folders.
    dialog.setDirectory(ini_.ChosenDirectory());
    dialog.setFolderSelect(f_folderSelect);
    dialog.setFileMode(f_folderSelect ? QFileDialog::Directory : QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ShowDirsOnly, f_folderSelect);
    dialog.selectFile(QString());

    TDialogueMultiResult result;
    result.Result = dialog.Execute();
    result.Files = dialog.selectedFiles();
    result.Recursive = dialog.Recursive();
    if (!result.Result)
        return result;
    // A confirmation without any file counts as cancelled. Callers can rely on at least one entry
    // when Result is true, and first() below needs it.
    if (result.Files.isEmpty()) {
        result.Result = false;
        return result;
    }
    // For a chosen folder that is its parent.
    remember(dialog, ExtractFilePath(result.Files.first()));
    return result;
}

TDialogueResult TfrmQueltDialgues::executeCsvSave(const QString& f_InstrumentName)
{
    startFromIni(*_dlgCsvSave);
    return executeSave(*_dlgCsvSave, CsvProposal(f_InstrumentName, environment().now()));
}

QString TfrmQueltDialgues::TemplateDirectory() const
{
    return ini_.TemplateDirectory();
}

QStringList TfrmQueltDialgues::GetTemplateFiles(int f_ComponentIndex,
                                                const TTOVR_Configuration& f_TOVR) const
{
    const QString folder = TemplateDirectory();
    // QDir takes an empty path for the current directory, whose files would then be listed as
    // templates.
    if (folder.isEmpty())
        return {};
    // For "DIN 1" the pattern is "*.DIN.tovrcc", so templates of other components stay out. The
    // names come sorted.
    return QDir(folder).entryList({QStringLiteral("*.") + getExtension(f_ComponentIndex, f_TOVR)},
                                  QDir::Files, QDir::Name);
}

bool TfrmQueltDialgues::MoveFileToRecycleBin(const QString& f_fileName) const
{
    // A missing file ends the expression before MoveToTrash is called.
    return FileExists(f_fileName) && MoveToTrash(f_fileName);
}
