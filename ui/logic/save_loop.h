#pragma once
// Saving the file behind a data set under a name the user picks, and keeping the file of a
// read-out that failed unexpectedly.
//
// The copy is written beside the target under a temporary name first and renamed over it only
// when complete, so a full disk or a failing copy never costs the file that was there; that old
// target goes to the trash just before the rename. A target that is the data set's own file
// (also through a link) is left in place: trashing it first would lose the only copy.

#include "core/model/records.h"

#include <QString>
#include <functional>
#include <optional>

// The central save dialog for a data set: the chosen file name, empty when cancelled.
using TSaveTargetDialog = std::function<QString(const TTOVR_FileContent& content)>;

// Both names refer to one existing file (the same path, or links to one file).
bool IsSameFile(const QString& a, const QString& b);

// Copies `source` to `target` through a temporary file beside it; an existing target goes to the
// trash before the copy takes its name. False with the reason when the copy cannot be made; the
// target is then as it was.
bool ReplaceWithCopy(const QString& source, const QString& target, QString& reason);

// Asks for a target until `file` has been copied there: a target that exists is replaced only
// after a Yes to "File already exists, delete and replace?", a failed copy is reported and the
// dialog shown again. Ends without a copy, with an empty result, when the dialog is cancelled or
// `file` no longer exists ("Could not find temporary Datafile: %s"). Returns the target.
QString CopyToChosenTarget(const QString& file, const TTOVR_FileContent& content,
                           const TSaveTargetDialog& askTarget);

// Save and Save Copy: the data set now naming its copy on disk, or nothing when it was not saved.
std::optional<TTOVR_FileContent> SaveDataSet(const TTOVR_FileContent& content,
                                             const TSaveTargetDialog& askTarget);

// After an unexpected failure of Get Data: offers to keep the read-out file when it exists, else
// says that the data could not be loaded.
void OfferToKeepReadOutFile(const QString& file, const TTOVR_FileContent& content,
                            const TSaveTargetDialog& askTarget);
