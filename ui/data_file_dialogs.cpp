/*
 * Puts the main window's file questions to the central dialogs and reduces each answer to plain
 * values, so that a cancelled dialog reaches the caller as an empty list or an empty name.
 */
#include "ui/data_file_dialogs.h"

#include "core/dialogs/quelt_dialogues.h"

TDataFileChoice TQueltDataFileDialogs::chooseToOpen(bool folderSelect)
{
    const TDialogueMultiResult result = dialogs_.executeDataMKestraLoad(folderSelect);
    // Returning a fresh value also resets Recursive to false, whatever the dialog had ticked.
    if (!result.Result)
        return {};
    return {result.Files, result.Recursive};
}

QString TQueltDataFileDialogs::chooseSaveTarget(const TTOVR_FileContent& content)
{
    const TDialogueResult result = dialogs_.executeDataMKestraSave(content);
    return result.Result ? result.FileName : QString();
}

QString TQueltDataFileDialogs::chooseCsvTarget(const QString& instrumentName)
{
    const TDialogueResult result = dialogs_.executeCsvSave(instrumentName);
    return result.Result ? result.FileName : QString();
}

TSaveTargetDialog SaveTargetDialog(TDataFileDialogs& dialogs)
{
    return
        [&dialogs](const TTOVR_FileContent& content) { return dialogs.chooseSaveTarget(content); };
}
