/*
 * Checks the path helpers in two ways: splitting, joining and changing extensions as pure text
 * work on made-up paths, and the existence checks against a real temporary directory.
 */
#include "core/text/file_paths.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FilePaths, SplitsAndJoinsPathTexts)
{
    struct Case
    {
        const char* path;
        const char* filePath;
        const char* fileDir;
        const char* name;
        const char* ext;
        const char* parent;
    };
    // A trailing slash means an empty name: "/a/b/" has the directory "/a/b", yet its parent is
    // "/a". A dot in a directory name starts no extension, while a name such as ".hidden" is all
    // extension. The root keeps its slash, since without it the text would be empty.
    const Case cases[] = {
        {"/a/b.txt", "/a/", "/a", "b.txt", ".txt", "/a"},
        {"/a/b.tar.gz", "/a/", "/a", "b.tar.gz", ".gz", "/a"},
        {"/a/b/", "/a/b/", "/a/b", "", "", "/a"},
        {"/a", "/", "/", "a", "", "/"},
        {"b.txt", "", "", "b.txt", ".txt", ""},
        {"/a.d/b", "/a.d/", "/a.d", "b", "", "/a.d"},
        {"/a/.hidden", "/a/", "/a", ".hidden", ".hidden", "/a"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
        EXPECT_EQ(ExtractFileDir(c.path), c.fileDir);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
        EXPECT_EQ(ParentPath(c.path), c.parent);
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(ChangeFileExt("/a/b.tmp", ".mkb"), "/a/b.mkb");
    EXPECT_EQ(ChangeFileExt("/a.d/b", ".mkb"), "/a.d/b.mkb");
    // Only the last extension is replaced, and an empty new one removes it together with its dot.
    EXPECT_EQ(ChangeFileExt("/a/b.x.y", ""), "/a/b.x");
    EXPECT_EQ(PathJoin("/a", "b"), "/a/b");
    EXPECT_EQ(PathJoin("/a/", "b"), "/a/b");
    EXPECT_EQ(PathJoin("", "b"), "b");
}

TEST(FilePaths, EmptyPathsNeverExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("f.txt");
    // Opening for writing creates the file; the unnamed QFile closes it again at the end of the
    // statement.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    // Each check must refuse the other kind of entry, not merely find that something exists.
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(FileExists(dir.filePath("missing")));
}
