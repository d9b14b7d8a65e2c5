/*
 * Turns one file, or every matching file of a folder tree, into data sets. A file that is missing,
 * unreadable or without tracks still yields a content, with an error and a reason, so a folder
 * load returns one entry for each listed file in listing order. The names are all collected before
 * the first file is opened.
 */
#include "ui/logic/file_opening.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/platform/debug_output.h"
#include "core/text/file_paths.h"
#include "core/text/format.h"
#include "evaluation/data_file_reader.h"
#include "ui/logic/header_text.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr std::uint8_t kLoadFailed = 1;

// The reason is what the load failure box shows after the file name.
TTOVR_FileContent Failed(TTOVR_FileContent content, const QString& fileName, const QString& reason)
{
    content.Error = kLoadFailed;
    content.filename = fileName;
    // A reason set earlier, such as the reader's result text or a styler's exception text, is more
    // specific and wins over the general one passed in.
    if (content.ErrorMessage.isEmpty())
        content.ErrorMessage = reason;
    return content;
}

QStringList SortedEntries(const QDir& dir, QDir::Filters filters, const QStringList& patterns)
{
    // Leaving out "." and ".." matters for the recursive walk, which would otherwise enter the
    // same folder or its parent again and never end.
    QStringList names = dir.entryList(patterns, filters | QDir::NoDotAndDotDot);
    // Plain code-point order: the same on every machine, whatever the locale.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return names;
}

// Adds to one shared list, so a folder's own files come before those of its sub-folders. A folder
// with b.mkb, a.mkb and a sub-folder x holding c.mkb gives a.mkb, b.mkb, x/c.mkb.
void AppendDataFiles(const QString& folder, bool recursive, QStringList& files)
{
    const QDir dir(folder);
    // The pattern matches whatever case the extension has, so that "x.MKB" is offered and refused
    // by name rather than silently passed over.
    for (const QString& name : SortedEntries(dir, QDir::Files, {QStringLiteral("*.mkb")}))
        files << dir.filePath(name);
    if (!recursive)
        return;
    for (const QString& name : SortedEntries(dir, QDir::Dirs, {})) {
        const QString sub = dir.filePath(name);
        if (!QFileInfo(sub).isSymLink())
            AppendDataFiles(sub, recursive, files);
    }
}

} // namespace

TTOVR_FileContent OpenMkbFileByName(const QString& fileName, TFileSourceType source,
                                    const TTrackStyler& styler)
{
    TTOVR_FileContent content = NewFileContent();
    if (!FileExists(fileName)) {
        content = Failed(std::move(content), fileName,
                         translate(QStringLiteral("TV4Main"), QStringLiteral("File not found")));
    } else if (ExtractFileExt(fileName) != QLatin1String(".mkb")) {
        // The comparison is exact, so "x.MKB", which the folder listing does offer, ends here with
        // the wrong-format text.
        content = Failed(std::move(content), fileName, ResultMessageText(kResultWrongFileFormat));
    } else {
        PTrackList tracks;
        TDataFileError error;
        const TResultCode code =
            ReadDataFile(fileName, *content.ModuleConfiguration, tracks, &error);
        if (code != kResultOk) {
            // The user is told the code's message; the reader's own words go to the debug output.
            content.ErrorMessage = ResultMessageText(code);
            content.ErrorType = error.Type;
            if (!error.Message.isEmpty())
                DebugOutput(DebugArea::Ui, Format(QStringLiteral("%s: %s (%s)"),
                                                  {fileName, error.Message, error.Type}));
        }
        try {
            // An empty styler, which is the default argument, leaves the tracks as they were read.
            if (code == kResultOk && tracks && styler)
                styler(*tracks, content.ModuleConfiguration->TOVR_ModuleID);
        } catch (const std::exception& exception) {
            content.ErrorMessage = QString::fromLocal8Bit(exception.what());
            // Dropping the tracks sends the code into the failure branch below, where the
            // exception's text survives because Failed keeps a message that is already set.
            tracks = nullptr;
        }
        // A file that was read without error but holds no track counts as a failure too. Whatever
        // code the reader gave, Error becomes 1 and the code lives on only as its text.
        if (code != kResultOk || !tracks || tracks->empty()) {
            content = Failed(std::move(content), fileName, ResultMessageText(kResultNoData));
        } else {
            content.Error = kResultOk;
            content.Tracks = std::move(tracks);
            content.filename = fileName;
            content.Source = source;
            // The id comes from the identification that ReadDataFile has just filled in, so it
            // cannot be computed before the read.
            content.ShortID = DataSetShortID(content.ModuleConfiguration->TOVR_ModuleID);
        }
    }
    DebugOutput(DebugArea::Ui, Format(QStringLiteral("%1:d --> Loading: %0:s -->%2:s"),
                                      {fileName, content.Error, content.ErrorMessage}));
    return content;
}

QStringList ListDataFiles(const QString& folder, bool recursive)
{
    QStringList files;
    if (DirectoryExists(folder))
        AppendDataFiles(folder, recursive, files);
    return files;
}

std::vector<TTOVR_FileContent> loadDirectory(const QString& folder, bool recursive,
                                             const TTrackStyler& styler)
{
    DebugOutput(DebugArea::Ui, Format(QStringLiteral("loadDirectory: %s"), {folder}));
    std::vector<TTOVR_FileContent> list;
    for (const QString& file : ListDataFiles(folder, recursive))
        list.push_back(OpenMkbFileByName(file, fstDisk, styler));
    return list;
}
