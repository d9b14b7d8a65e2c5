/*
 * Cuts and joins paths as plain text at the last delimiter, while only FileExists and
 * DirectoryExists ask the file system.
 */
#include "core/text/file_paths.h"

#include <QFileInfo>

namespace {

constexpr QChar kDelim(PathDelim);

}

// An empty path stays empty, so PathJoin with no folder gives the bare name, not one at the root.
QString IncludeTrailingPathDelimiter(const QString& path)
{
    if (path.isEmpty() || path.endsWith(kDelim))
        return path;
    return path + kDelim;
}

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    // A lone delimiter is the root and is kept.
    if (path.size() > 1 && path.endsWith(kDelim))
        return path.left(path.size() - 1);
    return path;
}

QString ExtractFilePath(const QString& path)
{
    return path.left(path.lastIndexOf(kDelim) + 1);
}

QString ExtractFileDir(const QString& path)
{
    return ExcludeTrailingPathDelimiter(ExtractFilePath(path));
}

QString ExtractFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(kDelim) + 1);
}

QString ExtractFileExt(const QString& path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For "dir/a.txt" the cut is 9 - 5 + 1 = 5, leaving "dir/a"; a dot in a folder name is not
    // considered.
    const qsizetype cut = dot < 0 ? path.size() : path.size() - name.size() + dot;
    return path.left(cut) + extension;
}

QString PathJoin(const QString& folder, const QString& name)
{
    return IncludeTrailingPathDelimiter(folder) + name;
}

QString ParentPath(const QString& path)
{
    // The trailing delimiter goes first, or the parent of "a/b/" would be "a/b".
    return ExtractFileDir(ExcludeTrailingPathDelimiter(path));
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
