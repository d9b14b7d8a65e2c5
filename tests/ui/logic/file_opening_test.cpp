/*
 * Checks opening a single data file, listing the data files of a folder and loading a whole
 * folder. The files are real ones written to a temporary directory, some of them spoiled on
 * purpose, and a failure is expected to come back inside the returned content with Error and
 * ErrorMessage set. The DataFolder fixture builds one tree with sub-folders, a hidden folder and
 * links, which the listing and loading tests share.
 */
#include "tests/core/text/qstring_printer.h"
#include "tests/ui/logic/data_files.h"
#include "ui/logic/file_opening.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OpenMkbFile, ReadsOnlyExistingDataFilesWithTracksAndSaysWhyOthersFail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("good.mkb");
    const QString upper = dir.filePath("upper.MKB");
    const QString noTracks = dir.filePath("configuration-only.mkb");
    const QString garbage = dir.filePath("garbage.mkb");
    const QString truncated = dir.filePath("truncated.mkb");
    const QString folder = dir.filePath("folder.mkb");
    ASSERT_TRUE(WriteDataFile(good, 77));
    // Same content as good.mkb, so the upper-case extension alone can be the reason for the
    // refusal.
    ASSERT_TRUE(WriteDataFile(upper, 77));
    // Zero records leave a file with a configuration but nothing to make tracks from.
    ASSERT_TRUE(WriteDataFile(noTracks, 77, 0));
    ASSERT_TRUE(WriteBytes(garbage, QByteArray(256, '\x42')));
    // Cut within the configuration: the file ends before its first data record.
    ASSERT_TRUE(WriteBytes(truncated, FileBytes(good).left(3 * 128 + 17)));
    // A folder whose name ends in .mkb has to be reported like a missing file.
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case
    {
        QString file;
        int error;
        QString reason; // what the load failure box shows after the file name
    };
    const Case cases[] = {
        {good, 0, ""},
        {upper, 1, "Wrong file format"},
        {noTracks, 1, "No data available"},
        {garbage, 1, "Wrong file format"},
        {truncated, 1, "Wrong file format"},
        {folder, 1, "File not found"},
        {dir.filePath("missing.mkb"), 1, "File not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const TTOVR_FileContent content = OpenMkbFileByName(c.file, fstDevice);
        EXPECT_EQ(content.Error, c.error);
        // The name is kept on failure too, so that the caller can say which file it was. Source,
        // in contrast, falls back to fstNone although fstDevice was passed in.
        EXPECT_EQ(content.filename, c.file);
        EXPECT_EQ(content.ErrorMessage, c.reason);
        if (c.error == 0) {
            EXPECT_EQ(content.Source, fstDevice);
            EXPECT_EQ(content.ShortID, "5-4-77");
            ASSERT_NE(content.RootTrack(), nullptr);
        } else {
            EXPECT_EQ(content.Source, fstNone);
            EXPECT_TRUE(content.ShortID.isEmpty());
        }
    }
}

TEST(OpenMkbFile, AppliesTheStoredStylesToTheTracks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a.mkb");
    ASSERT_TRUE(WriteDataFile(file, 7));
    // Starts at 0, a number the file does not use, so the 7 expected later shows that the styler
    // ran.
    std::uint32_t styledFor = 0;
    const TTOVR_FileContent styled =
        OpenMkbFileByName(file, fstDisk, [&](TTrackList& tracks, const TTOVR_ModuleID& module) {
            styledFor = module.DeviceNumber;
            for (auto& track : tracks)
                track->Style.LineColor = 0x0000FF;
        });
    ASSERT_EQ(styled.Error, 0);
    EXPECT_EQ(styled.RootTrack()->Style.LineColor, 0x0000FF);
    // Styles are stored per instrument: the styler is told whose tracks these are.
    EXPECT_EQ(styledFor, 7u);

    // An exception from the styler does not leave OpenMkbFileByName; its text becomes the error
    // message of the content.
    const TTOVR_FileContent failed =
        OpenMkbFileByName(file, fstDisk, [](TTrackList&, const TTOVR_ModuleID&) {
            throw std::runtime_error("no styles");
        });
    EXPECT_EQ(failed.Error, 1);
    EXPECT_EQ(failed.ErrorMessage, "no styles");
}

class DataFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // mkpath also creates the parents, so the first entry makes top, top/sub and
        // top/sub/deeper.
        for (const char* folder : {"top/sub/deeper", "top/a-empty", "top/.hidden"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        // b.mkb is written before a.mkb so that a listing in order of creation would differ from
        // one by name.
        for (const char* file : {"top/b.mkb", "top/a.mkb", "top/e.MKB", "top/sub/c.mkb",
                                 "top/sub/deeper/d.mkb", "top/.hidden/h.mkb"})
            ASSERT_TRUE(WriteDataFile(path(file), 1));
        ASSERT_TRUE(WriteBytes(path("top/notes.txt"), "text"));
        // A link to a folder already walked, and one back up to the top: neither is entered.
        ASSERT_TRUE(QFile::link(path("top/sub"), path("top/link")));
        ASSERT_TRUE(QFile::link(path("top"), path("top/sub/up")));
    }

    QString path(const char* relative) const { return dir_.filePath(relative); }
    QStringList paths(std::initializer_list<const char*> relative) const
    {
        QStringList list;
        for (const char* p : relative)
            list << path(p);
        return list;
    }

    QTemporaryDir dir_;
};

TEST_F(DataFolder, ListsOwnFilesByNameThenSubFoldersDepthFirst)
{
    // e.MKB is listed although opening refuses it; the extension is matched without regard to case
    // here, so the user gets to see the file as failed.
    EXPECT_EQ(ListDataFiles(path("top"), false), paths({"top/a.mkb", "top/b.mkb", "top/e.MKB"}));
    EXPECT_EQ(ListDataFiles(path("top"), true), paths({"top/a.mkb", "top/b.mkb", "top/e.MKB",
                                                       "top/sub/c.mkb", "top/sub/deeper/d.mkb"}));
    // Starting inside the tree, the link top/sub/up must not lead back to the files of top.
    EXPECT_EQ(ListDataFiles(path("top/sub"), true),
              paths({"top/sub/c.mkb", "top/sub/deeper/d.mkb"}));
    // A missing folder and an empty name both give an empty list.
    EXPECT_TRUE(ListDataFiles(path("missing"), true).isEmpty());
    EXPECT_TRUE(ListDataFiles(QString(), true).isEmpty());
}

TEST_F(DataFolder, LoadsEveryFileAndRefusesTheWrongExtension)
{
    const std::vector<TTOVR_FileContent> list = loadDirectory(path("top"), true);
    // Stops here on a different count, because the loop below indexes the five entries of errors.
    ASSERT_EQ(list.size(), 5u);
    // Follows the order of the listing: a.mkb, b.mkb, e.MKB, c.mkb, d.mkb. The third is refused
    // for its extension, and the files after it are still loaded.
    const int errors[] = {0, 0, 1, 0, 0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].filename.toStdString());
        EXPECT_EQ(list[i].Error, errors[i]);
        EXPECT_EQ(list[i].Source, errors[i] ? fstNone : fstDisk);
    }
}
