/*
 * Runs SaveDataSet and OfferToKeepReadOutFile on real files in a temporary folder, with scripted
 * answers in place of the save dialog and the message boxes. A test fills targets_ with the names
 * the dialog is to give, queues button answers in script_ where a question is expected, makes the
 * call and then looks at the result, the bytes on disk, the messages and the trash. The fixture
 * holds this state, and dialogs_ counts how often the save dialog came up.
 */
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/support/temporary_trash.h"
#include "tests/ui/logic/data_files.h"
#include "ui/logic/save_loop.h"

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

// A read-out file and a folder to save into; the desktop trash lives in the temporary folder.
class SaveLoop : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        trash_ = std::make_unique<TemporaryTrash>(path("data"));
        ASSERT_TRUE(QDir().mkpath(path("saved")));
        ASSERT_TRUE(WriteBytes(readOut(), "read-out bytes"));
        content_ = NewFileContent();
        content_.filename = readOut();
        // The data set starts as a read-out from the device; a successful save has to return it as
        // fstDisk.
        content_.Source = fstDevice;
    }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString readOut() const { return path("TOVR_TempData-1.mkb"); }
    QStringList trashed() const { return trash_->trashed(); }

    // The save dialog answering with the queued names, then cancelling.
    TSaveTargetDialog dialog()
    {
        // Reads targets_ when the dialog is called, not when it is made, so a test can refill the
        // queue between saves.
        return [this](const TTOVR_FileContent& content) {
            EXPECT_EQ(content.filename, content_.filename);
            ++dialogs_;
            // An empty name stands for Cancel. The queue runs dry after the last name, which ends
            // a save that keeps asking.
            if (targets_.empty())
                return QString();
            const QString target = targets_.front();
            targets_.pop_front();
            return target;
        };
    }

    // Members are destroyed in reverse order, so trash_ is taken down while the folder it lives in
    // still exists.
    QTemporaryDir dir_;
    std::unique_ptr<TemporaryTrash> trash_;
    ScriptedDialogService script_;
    TTOVR_FileContent content_;
    std::deque<QString> targets_;
    int dialogs_ = 0;
};

TEST_F(SaveLoop, CopiesTheReadOutAndNamesTheCopy)
{
    const QString target = path("saved/cellar.mkb");
    targets_ = {target};
    const auto saved = SaveDataSet(content_, dialog());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->filename, target);
    EXPECT_EQ(saved->Source, fstDisk);
    EXPECT_EQ(FileBytes(target), "read-out bytes");
    EXPECT_EQ(FileBytes(readOut()), "read-out bytes"); // the read-out file stays
    EXPECT_TRUE(script_.messages().empty());
    // Nothing is left beside the target.
    EXPECT_EQ(QDir(path("saved")).entryList(QDir::Files), QStringList({"cellar.mkb"}));
}

TEST_F(SaveLoop, AnExistingTargetIsReplacedOnlyAfterYesAndThenGoesToTheTrash)
{
    const QString target = path("saved/cellar.mkb");
    ASSERT_TRUE(WriteBytes(target, "older data"));

    // No: the dialog again; Cancel there keeps the data set unsaved and the target as it was.
    targets_ = {target};
    script_.queueAnswer(MessageButton::No);
    EXPECT_FALSE(SaveDataSet(content_, dialog()).has_value());
    // The first call gives the target and is turned down with No; the second finds the queue empty
    // and cancels.
    EXPECT_EQ(dialogs_, 2);
    ASSERT_EQ(script_.messages().size(), 1u);
    EXPECT_EQ(script_.messages()[0].text, "File already exists, delete and replace?");
    EXPECT_EQ(script_.messages()[0].defaultButton, MessageButton::Yes);
    EXPECT_EQ(FileBytes(target), "older data");
    EXPECT_TRUE(trashed().isEmpty());

    // Yes: the copy takes the name, the older file is in the trash.
    targets_ = {target};
    script_.queueAnswer(MessageButton::Yes);
    ASSERT_TRUE(SaveDataSet(content_, dialog()).has_value());
    EXPECT_EQ(FileBytes(target), "read-out bytes");
    ASSERT_EQ(trashed(), QStringList({"cellar.mkb"}));
    EXPECT_EQ(FileBytes(path("data/Trash/files/cellar.mkb")), "older data");
}

TEST_F(SaveLoop, SavingOntoItsOwnFileLeavesItInPlace)
{
    // Save Copy of an opened file onto itself, by its name and through a link to it.
    ASSERT_TRUE(QFile::link(readOut(), path("saved/link.mkb")));
    // Both names exist already, yet neither may raise the replace question or send anything to the
    // trash, because the file behind them is the source itself.
    for (const QString& target : {readOut(), path("saved/link.mkb")}) {
        SCOPED_TRACE(target.toStdString());
        script_.clear();
        targets_ = {target};
        const auto saved = SaveDataSet(content_, dialog());
        ASSERT_TRUE(saved.has_value());
        // The name comes back as it was picked: for the link this is the link's path, not the file
        // it points to.
        EXPECT_EQ(saved->filename, target);
        EXPECT_EQ(saved->Source, fstDisk);
        EXPECT_EQ(FileBytes(readOut()), "read-out bytes");
        EXPECT_TRUE(script_.messages().empty());
        EXPECT_TRUE(trashed().isEmpty());
    }
}

TEST_F(SaveLoop, AFailedCopyIsReportedAndTheDialogShownAgain)
{
    const QString unwritable = path("no-such-folder/cellar.mkb");
    const QString target = path("saved/cellar.mkb");
    // The first name fails because its folder does not exist, the second succeeds; one message and
    // a saved copy show that the loop went on after the failure.
    targets_ = {unwritable, target};
    const auto saved = SaveDataSet(content_, dialog());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->filename, target);
    ASSERT_EQ(script_.messages().size(), 1u);
    // The text after the opening bracket is left open; the message has to name the path that
    // failed.
    EXPECT_TRUE(
        script_.messages()[0].text.startsWith("Could not write to File: " + unwritable + " ("))
        << script_.messages()[0].text.toStdString();
    EXPECT_EQ(FileBytes(target), "read-out bytes");
}

TEST_F(SaveLoop, AFolderAsTargetIsNotReplaced)
{
    const QString folder = path("saved/folder.mkb");
    ASSERT_TRUE(QDir().mkpath(folder));
    targets_ = {folder};
    // No button answer is queued: a folder must lead to the write error, not to the replace
    // question. After the message the dialog comes up with an empty queue, which cancels the save.
    EXPECT_FALSE(SaveDataSet(content_, dialog()).has_value());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(script_.messages().size(), 1u);
    EXPECT_TRUE(script_.messages()[0].text.startsWith("Could not write to File: "));
}

TEST_F(SaveLoop, AMissingReadOutFileEndsTheSave)
{
    ASSERT_TRUE(QFile::remove(readOut()));
    targets_ = {path("saved/cellar.mkb")};
    // A usable target is queued, so the empty result comes from the missing source and not from a
    // cancelled dialog.
    EXPECT_FALSE(SaveDataSet(content_, dialog()).has_value());
    EXPECT_EQ(script_.messageTexts(),
              QStringList({"Could not find temporary Datafile: " + readOut()}));
    EXPECT_FALSE(QFile::exists(path("saved/cellar.mkb")));
}

TEST_F(SaveLoop, CancelSavesNothing)
{
    EXPECT_FALSE(SaveDataSet(content_, dialog()).has_value());
    EXPECT_EQ(dialogs_, 1);
    EXPECT_TRUE(script_.messages().empty());
}

TEST_F(SaveLoop, AfterAnUnexpectedFailureTheReadOutFileCanBeKept)
{
    const QString question = "Could not load Data due an unexpected error.\nSave file anyways?\n";
    const QString target = path("saved/kept.mkb");

    // No (the default) keeps nothing.
    OfferToKeepReadOutFile(readOut(), content_, dialog());
    EXPECT_EQ(script_.messageTexts(), QStringList({question}));
    EXPECT_EQ(script_.messages()[0].defaultButton, MessageButton::No);
    // With no answer queued the outcome is that of No, and the save dialog must not come up at
    // all.
    EXPECT_EQ(dialogs_, 0);

    script_.clear();
    script_.queueAnswer(MessageButton::Yes);
    targets_ = {target};
    OfferToKeepReadOutFile(readOut(), content_, dialog());
    EXPECT_EQ(FileBytes(target), "read-out bytes");

    // Without a file there is nothing to keep.
    script_.clear();
    OfferToKeepReadOutFile(path("missing.mkb"), content_, dialog());
    OfferToKeepReadOutFile(QString(), content_, dialog());
    // A path without a file and an empty path both give the plain error, without the line that
    // offers to save.
    EXPECT_EQ(script_.messageTexts(),
              QStringList({"Could not load Data due an unexpected error.",
                           "Could not load Data due an unexpected error."}));
}
