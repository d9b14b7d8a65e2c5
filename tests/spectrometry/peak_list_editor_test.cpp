// The peak-list editor's logic: adding, removing and clearing entries, library and "*.dpl" files
// through the scripted dialog service.

#include "spectrometry/peak_list_editor.h"
#include "spectrometry/peak_list_file.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/spectrometry/library_lines.h"
#include "tests/support/scripted_dialog_service.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs TPeakListEditor through its cycle: begin takes the caller's list, edits work on the
// editor's list, and accept hands the result back. The library is shared with the caller, so
// opening a library file changes the caller's object. Dialog replies are queued beforehand and
// used in order, so the queue must match the sequence of editor calls; with no file name left, a
// file request counts as cancelled. WriteFile prepares input files in a temporary folder and
// returns the path even if the open fails.
QString WriteFile(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

TEST(PeakListEditor, AddsUpToSevenAndRemovesByMovingUp)
{
    TNuclideList library = Library(3);
    TPeakListEditor editor(library);
    TTOVRPeakList caller;
    caller.Mode = 4;
    editor.begin(caller);
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(editor.addPeak(i % 3));
    EXPECT_FALSE(editor.addPeak(0)) << "an eighth peak";
    EXPECT_FALSE(editor.addPeak(3)) << "no such library line";
    EXPECT_EQ(editor.peakList().Size, 7);
    EXPECT_EQ(editor.peakList().Peak[6], library.Entry[0]) << "duplicates are allowed";

    // Removing index 1 leaves N0 N2 N0 N1 N2 N0: later entries move up by one and keep their
    // order.
    ASSERT_TRUE(editor.removePeak(1));
    EXPECT_EQ(editor.peakList().Size, 6);
    EXPECT_EQ(editor.peakList().Peak[1], library.Entry[2]);
    EXPECT_EQ(editor.peakList().Peak[5], library.Entry[0]);
    // Six entries remain, so index 6, valid before the removal, is now one past the end.
    EXPECT_FALSE(editor.removePeak(6));
    EXPECT_FALSE(editor.removePeak(-1));
    EXPECT_EQ(editor.peakListLines().at(0), QStringLiteral("N0 - (100keV)"));

    editor.clearAll();
    EXPECT_TRUE(editor.peakListLines().isEmpty());
    editor.accept(caller);
    EXPECT_EQ(caller.Size, 0);
    EXPECT_EQ(caller.Mode, 4) << "the editor keeps the mode";
}

TEST(PeakListEditor, CountAboveSevenBecomesZeroInTheCallersList)
{
    TNuclideList library;
    TPeakListEditor editor(library);
    TTOVRPeakList caller;
    // A count above seven is not cut to seven but reset to zero, and begin does this in the
    // caller's own list, before any accept.
    caller.Size = 9;
    caller.Peak[0].Name = QStringLiteral("X");
    editor.begin(caller);
    EXPECT_EQ(caller.Size, 0);
    EXPECT_TRUE(editor.peakListLines().isEmpty());
}

TEST(PeakListEditor, LibraryComesFromTheChosenFile)
{
    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    // Two names serve three calls: the first opens lib.txt, the second names a file that does not
    // exist, and the third finds the queue empty.
    dialogs.queueFileName(
        WriteFile(folder, "lib.txt", "Cs137\t661.7\t85.1\r\nAm241\t59.5\t35.9\r\n"));
    dialogs.queueFileName(folder.filePath(QStringLiteral("missing.txt")));
    TNuclideList library;
    TPeakListEditor editor(library);
    ASSERT_TRUE(editor.openLibrary());
    // Energies are shown as stored, already rounded: 661.7 becomes 662, and the tie 59.5 goes to
    // the even 60.
    EXPECT_EQ(editor.libraryLines(),
              (QStringList{QStringLiteral("Cs137 - (662keV)"), QStringLiteral("Am241 - (60keV)")}));
    const FileRequest& request = dialogs.fileRequests().at(0);
    EXPECT_EQ(request.kind, FileDialogKind::Open);
    EXPECT_EQ(request.initialName, QStringLiteral("NaI_Library.txt"));
    EXPECT_EQ(request.filter, QStringLiteral("Gamma library files (*.txt)|*.txt"));

    EXPECT_FALSE(editor.openLibrary()) << "a file that does not open changes nothing";
    EXPECT_EQ(library.Size, 2);
    // A library that cannot be opened fails silently, unlike a peak-list file, whose failure is
    // reported to the user.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(editor.openLibrary()) << "cancelled";
}

TEST(PeakListEditor, PeakListFilesLoadAtMostSevenEntriesAndReportFailures)
{
    QTemporaryDir folder;
    TTOVRPeakList nine;
    // The file stores a count of 9 although only seven entries exist. Loading limits it to 7,
    // whereas begin turns the same count into 0.
    nine.Size = 9;
    for (int k = 0; k < kPeakListCapacity; ++k)
        nine.Peak[std::size_t(k)].Name = QStringLiteral("P%1").arg(k);
    ScriptedDialogService dialogs;
    dialogs.queueFileName(WriteFile(folder, "nine.dpl", EncodePeakListFile(nine)));
    // Twenty bytes cannot hold the 116-byte record, so this file opens but fails to decode.
    dialogs.queueFileName(WriteFile(folder, "short.dpl", QByteArray(20, '\0')));
    dialogs.queueFileName(folder.filePath(QStringLiteral("none.dpl")));
    TNuclideList library;
    TPeakListEditor editor(library);
    ASSERT_TRUE(editor.openPeakList());
    EXPECT_EQ(editor.peakList().Size, 7);
    EXPECT_EQ(editor.peakListLines().size(), 7);
    EXPECT_EQ(dialogs.fileRequests().at(0).defaultSuffix, QStringLiteral("dpl"));

    // The two failures follow the queue: first the short file, then the missing one. The
    // successful load added no message, so messages 0 and 1 belong to these calls.
    EXPECT_FALSE(editor.openPeakList());
    EXPECT_FALSE(editor.openPeakList());
    EXPECT_EQ(editor.peakList().Size, 7) << "failed loads keep the list";
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("short.dpl")));
    EXPECT_TRUE(dialogs.messages()[1].text.contains(QStringLiteral("none.dpl")));
    EXPECT_EQ(dialogs.messages()[1].icon, MessageIcon::Error);
}

TEST(PeakListEditor, SavingOverAnExistingFileNeedsAYes)
{
    QTemporaryDir folder;
    const QByteArray old("old contents");
    const QString path = WriteFile(folder, "list.dpl", old);
    TNuclideList library = Library(1);
    TPeakListEditor editor(library);
    TTOVRPeakList caller;
    editor.begin(caller);
    editor.addPeak(0);

    ScriptedDialogService dialogs;
    dialogs.queueFileName(path);
    // The answer is used only because the chosen file exists; the save into a missing folder below
    // needs none.
    dialogs.queueAnswer(MessageButton::No);
    EXPECT_FALSE(editor.savePeakList());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const MessageRequest& question = dialogs.messages()[0];
    EXPECT_EQ(question.text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_EQ(question.caption, QStringLiteral("Save file"));
    EXPECT_EQ(question.defaultButton, MessageButton::No);
    EXPECT_EQ(question.icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.fileRequests().at(0).kind, FileDialogKind::Save);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // Closed before the next save replaces the file, since an open handle can block that on
    // Windows.
    file.close();

    dialogs.queueFileName(path);
    dialogs.queueAnswer(MessageButton::Yes);
    EXPECT_TRUE(editor.savePeakList());
    TTOVRPeakList saved;
    ASSERT_EQ(LoadPeakListFile(path, saved), TPeakListFileError::None);
    EXPECT_EQ(saved, editor.peakList());

    // Drops the two overwrite questions recorded so far, so the count below covers only the failed
    // save.
    dialogs.clear();
    dialogs.queueFileName(folder.filePath(QStringLiteral("missing/list.dpl")));
    EXPECT_FALSE(editor.savePeakList());
    ASSERT_EQ(dialogs.messages().size(), 1u) << "a failed save is reported";
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::Error);
}

} // namespace
