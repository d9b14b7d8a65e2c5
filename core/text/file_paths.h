#pragma once
// Path texts with '/' as the delimiter. Pure text operations except FileExists and
// DirectoryExists; an empty path is never a file or folder, and an empty folder never turns
// into the root folder by gaining a delimiter.

#include <QString>

inline constexpr char16_t PathDelim = u'/';

// "a" -> "a/"; "a/" and "" stay as they are.
QString IncludeTrailingPathDelimiter(const QString& path);
// "a/" -> "a"; the root "/" stays "/".
QString ExcludeTrailingPathDelimiter(const QString& path);
// "/a/b.txt" -> "/a/" (with the delimiter), "b.txt" -> "".
QString ExtractFilePath(const QString& path);
// "/a/b.txt" -> "/a" (without the delimiter, except for the root).
QString ExtractFileDir(const QString& path);
// "/a/b.txt" -> "b.txt".
QString ExtractFileName(const QString& path);
// "/a/b.tar.gz" -> ".gz"; "" when the name has no dot.
QString ExtractFileExt(const QString& path);
// Replaces the extension, or appends one; `extension` includes its dot (or is empty).
QString ChangeFileExt(const QString& path, const QString& extension);
// "a" + "b" -> "a/b"; an empty folder gives `name` alone.
QString PathJoin(const QString& folder, const QString& name);
// The folder that holds `path`: "/a/b/" and "/a/b" -> "/a"; "/a" -> "/"; "b" -> "".
QString ParentPath(const QString& path);

bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
