#pragma once
// Reading data files ("*.mkb") into data sets for the pages: one file, or every data file of a
// folder and, on request, of its sub-folders.

#include "core/model/records.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Gives a freshly read track list of that instrument its stored styles.
using TTrackStyler = std::function<void(TTrackList& tracks, const TTOVR_ModuleID& module)>;

// One file as a data set of the given source. A file that is missing, whose extension is not
// exactly ".mkb", that cannot be read or holds no tracks gives Error 1 with the file name and the
// reason, translated, in ErrorMessage (the reader's exception class in ErrorType); otherwise
// Error 0 with the configuration, the tracks and the short id.
TTOVR_FileContent OpenMkbFileByName(const QString& fileName, TFileSourceType source,
                                    const TTrackStyler& styler = {});

// The data files of a folder in the order they are read: the folder's own "*.mkb" files sorted
// by name, then, when recursive, each sub-folder's the same way (sorted by name, depth first).
// Folders reached through a symbolic link are not entered, so a link cannot make the walk
// endless. A folder that does not exist gives nothing.
QStringList ListDataFiles(const QString& folder, bool recursive);

// Every data file of ListDataFiles read from disk.
std::vector<TTOVR_FileContent> loadDirectory(const QString& folder, bool recursive,
                                             const TTrackStyler& styler = {});
