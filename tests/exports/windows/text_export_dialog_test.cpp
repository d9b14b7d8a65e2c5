// The export dialog with the dialog service scripted: what it offers, what it asks, what it
// writes and the one message it shows.

#include "exports/track_table_export.h"
#include "exports/windows/export_progress_dialog.h"
#include "exports/windows/text_export_dialog.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/exports/fixture/export_fixture.h"
#include "tests/exports/fixture/spectrum_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_dialog_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace export_test;

namespace {

// Drives the export dialog from a request to the file on disk without a user. choose() replaces
// the dialog's execute and formats hooks, and the scripted service plays back queued file names
// and answers while recording what was asked. Names and answers must be queued before AsciiExport
// runs, in the order in which they are needed: the file name, the overwrite answer, then the
// closing message. Afterwards the tests compare the result code, the recorded requests and the
// contents of a temporary folder.
QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from this function only, which therefore has to be void; the calling
    // test goes on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The dialog chooses item `item` and presses OK (or closes, for -1) without an event loop.
void choose(TTextExportDialog& dialog, int item)
{
    // The item is chosen inside the hook because AsciiExport rebuilds the items at each call and
    // selects the first one. A choice made before the call would be lost.
    dialog.execute = [&dialog, item] {
        if (item < 0)
            return int(QDialog::Rejected);
        EXPECT_TRUE(dialog.selectItem(item));
        return int(QDialog::Accepted);
    };
    // Fixed formats keep the files independent of the settings of the machine.
    dialog.formats = [] { return Formats(EnglishSettings()); };
}

TTextExportRequest request(const TMidnightSet& set)
{
    // The request holds plain pointers into the set, so the set must outlive the export. The first
    // track is passed as the current one.
    return TTextExportRequest{&set.tracks, set.tracks[0].get(), set.configuration.get(),
                              set.range().Start, set.range().End};
}

TTextExportRequest request(const TSpectrometerSet& set)
{
    return TTextExportRequest{&set.tracks, &set.track(), set.configuration.get(), At(10, 0),
                              At(24, 0)};
}

// Each test gets a new object and so an empty folder. Members are destroyed in reverse order: the
// dialog goes first, the folder last.
class TextExportDialogTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    TTextExportDialog dialog;
};

} // namespace

TEST_F(TextExportDialogTest, OffersBasicDataOnlyForASpectrometer)
{
    const TMidnightSet tracks;
    // Rejecting the dialog still leaves its items filled, so they can be read after the call.
    choose(dialog, -1);
    EXPECT_EQ(dialog.AsciiExport(request(tracks)), kResultCancelled);
    ASSERT_EQ(dialog.items().size(), 2u);
    EXPECT_EQ(dialog.items()[0].Caption, QStringLiteral("Tracks as shown in the graphic"));
    EXPECT_EQ(dialog.items()[1].Caption, QStringLiteral("GIS compatible KML file"));

    const TSpectrometerSet spectra;
    EXPECT_EQ(dialog.AsciiExport(request(spectra)), kResultCancelled);
    ASSERT_EQ(dialog.items().size(), 3u);
    // The basic data entry is inserted before KML. Index 1 therefore means KML for ordinary tracks
    // but basic data for a spectrometer, which the item numbers in the other tests rely on.
    EXPECT_EQ(dialog.items()[1].Caption,
              QStringLiteral("Basic data of: Dose rate (NaI 3x3 (slot 5))"));
    // The items are rebuilt at every call, the first one chosen.
    const auto radios = dialog.ExportSelectionRadioGroup->findChildren<QRadioButton*>();
    // Three and not five: the two buttons of the first call must already be gone, although no
    // event loop has run in between.
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[0]->isChecked());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(dialogs.fileRequests().empty());
}

TEST_F(TextExportDialogTest, WritesTheTableAndSaysWhere)
{
    const TMidnightSet set;
    choose(dialog, 0);
    dialogs.queueFileName(path("table.txt"));
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultOk);
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    EXPECT_EQ(dialogs.fileRequests()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(dialogs.fileRequests()[0].filter, QStringLiteral("Text files (*.txt)|*.txt"));
    EXPECT_EQ(dialogs.fileRequests()[0].defaultSuffix, QStringLiteral(".txt"));
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("File saved as:") + path("table.txt")});
    // The expected bytes are made with GPS columns switched on, so this also fixes that the dialog
    // exports positions.
    EXPECT_EQ(contents(path("table.txt")), Written([&](QIODevice& device) {
                  TextExportTracks(set.range(), set.configuration.get(), true,
                                   Formats(EnglishSettings()), device);
              }));
}

TEST_F(TextExportDialogTest, KmlAsksForKmlFiles)
{
    const TMidnightSet set;
    choose(dialog, 1);
    dialogs.queueFileName(path("tracks.kml"));
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultOk);
    EXPECT_EQ(dialogs.fileRequests()[0].filter,
              QStringLiteral("GIS compatible files (*.kml)|*.kml"));
    EXPECT_EQ(dialogs.fileRequests()[0].defaultSuffix, QStringLiteral(".kml"));
    EXPECT_TRUE(contents(path("tracks.kml")).contains("<Placemark>"));
}

TEST_F(TextExportDialogTest, OverwriteQuestion)
{
    const TMidnightSet set;
    writeFile(path("old.txt"), "old");
    choose(dialog, 0);

    dialogs.queueFileName(path("old.txt"));
    dialogs.queueAnswer(MessageButton::No);
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultCancelled);
    ASSERT_EQ(dialogs.messages().size(), 1u); // the question; 15 shows nothing
    const MessageRequest& question = dialogs.messages()[0];
    EXPECT_EQ(question.text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_EQ(question.caption, QStringLiteral("Save file"));
    EXPECT_EQ(question.icon, MessageIcon::Warning);
    EXPECT_EQ(question.buttons, MessageButton::Yes | MessageButton::No);
    // With No as the default, a hasty Enter keeps the old file.
    EXPECT_EQ(question.defaultButton, MessageButton::No);
    EXPECT_EQ(contents(path("old.txt")), QByteArray("old"));

    dialogs.clear();
    dialogs.queueFileName(path("old.txt"));
    // The first answer is for the overwrite question, the second for the message that the file was
    // saved.
    dialogs.queueAnswer(MessageButton::Yes);
    dialogs.queueAnswer(MessageButton::Ok);
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultOk);
    EXPECT_TRUE(contents(path("old.txt")).startsWith("\xEF\xBB\xBF"));
}

TEST_F(TextExportDialogTest, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    ASSERT_TRUE(QDir().mkpath(path("folder.txt/inside")));
    // Small files go out when they are committed, long ones (`values` more) while written.
    const struct
    {
        const char* name;
        int item;
        const char* target;
        rlim_t sizeLimit; // 0: none
        int values;
        const char* reason;
    } cases[] = {
        {"missing folder", 0, "missing/table.txt", 0, 0, "No such file or directory"},
        {"folder in the way", 0, "folder.txt", 0, 0, "Is a directory"},
        {"table, disk full at the commit", 0, "old.txt", 100, 0, "File too large"},
        {"KML, disk full at the commit", 1, "old.kml", 100, 0, "File too large"},
        {"table, disk full while writing", 0, "old.txt", 100, 5000, "File too large"},
        {"KML, disk full while writing", 1, "new.kml", 30000, 5000, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMidnightSet set;
        TTrack& radon = *set.tracks[0];
        // Each value goes in front of the one before and is 1e-7 days (8.64 ms) earlier, so the
        // inserted run ascends in time. 5000 of them cover the 43.2 seconds before 23:55.
        for (int i = 1; i <= c.values; ++i)
            radon.Values.insert(radon.Values.begin() + 2,
                                ValueAt(At(23, 55) - i * 1e-7, i, 47.5, 11.5, 600));
        dialogs.clear();
        // Both old files are written anew for each case, before any limit applies, so that every
        // case starts from the same folder.
        writeFile(path("old.txt"), "old");
        writeFile(path("old.kml"), "old");
        const QString target = path(c.target);
        choose(dialog, c.item);
        dialogs.queueFileName(target);
        // This is true for a folder as well, so "folder.txt" also brings up the overwrite
        // question.
        if (QFileInfo::exists(target))
            dialogs.queueAnswer(MessageButton::Yes);
        {
            // The limit ends with this block and covers the export alone, not the checks or the
            // files written for the next case.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            EXPECT_EQ(dialog.AsciiExport(request(set)), kResultFileSaveError);
        }
        // One message after the overwrite question, with the path and the system's reason.
        ASSERT_FALSE(dialogs.messageTexts().isEmpty());
        // Read after the export, yet it still tells whether the target was there before, because a
        // failed export must not leave a new file behind.
        EXPECT_EQ(dialogs.messageTexts().count(), QFileInfo::exists(target) ? 2 : 1);
        EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("Could not write to File: %1 (%2)")
                                                     .arg(target, QString::fromLatin1(c.reason)));
        EXPECT_EQ(dialogs.messages().back().icon, MessageIcon::Error);
        // What was there stays, and nothing is left beside it.
        EXPECT_EQ(contents(path("old.txt")), QByteArray("old"));
        EXPECT_EQ(contents(path("old.kml")), QByteArray("old"));
        EXPECT_TRUE(QFileInfo(path("folder.txt/inside")).isDir());
        // The exact listing would reveal a temporary file, a partial "new.kml" or a "missing"
        // folder created on the way.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList({"folder.txt", "old.kml", "old.txt"}));
    }
}

TEST_F(TextExportDialogTest, ResultsWithoutAFile)
{
    // Without a queued name the save dialog counts as cancelled, as the first case shows. The
    // missing basic data must thus be noticed before a file is asked for, or that case would end
    // as cancelled too.
    const struct
    {
        const char* name;
        bool spectrometer;
        int item;
        std::uint32_t deviceType;
        bool fileChosen;
        TResultCode result;
        const char* message;
    } cases[] = {
        {"save dialog cancelled", false, 0, 4, false, kResultCancelled, nullptr},
        {"no basic data", true, 1, 4, false, kResultNoBackgroundData,
         "No background data available"},
        {"KML without GPS", false, 1, 1, true, kResultNoGpsData, "GPS data not available"},
        {"spectra outside the range", true, 1, 4, true, kResultFileSaveError,
         "Unable to save file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        TMidnightSet tracks;
        TSpectrometerSet spectra;
        tracks.configuration->TOVR_ModuleID.DeviceType = c.deviceType;
        spectra.configuration->TOVR_ModuleID.DeviceType = c.deviceType;
        // The request points into the sets, so changes made to them below still reach the export.
        TTextExportRequest r = c.spectrometer ? request(spectra) : request(tracks);
        if (c.result == kResultNoBackgroundData)
            spectra.track().BasicData = false;
        // Start and end both lie at 06:00 of the second day. The result code is the one of a
        // failed write, but the message has no path or reason, as the system reported no error.
        if (c.result == kResultFileSaveError)
            r.Start = r.End = At(30, 0);
        if (c.fileChosen)
            dialogs.queueFileName(path("out.file"));
        choose(dialog, c.item);
        EXPECT_EQ(dialog.AsciiExport(r), c.result);
        EXPECT_EQ(dialogs.messageTexts(),
                  c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        EXPECT_FALSE(QFile::exists(path("out.file")));
    }
}

TEST_F(TextExportDialogTest, SpectraOfASpectrometerTrack)
{
    const TSpectrometerSet set;
    choose(dialog, 1);
    dialogs.queueFileName(path("spectra.txt"));
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultOk);
    // The heading starts at the first byte: unlike the track table, this file has no byte-order
    // mark.
    EXPECT_TRUE(contents(path("spectra.txt")).startsWith("NaI 3x3 (slot 5)\r\n"));
}

TEST_F(TextExportDialogTest, CancelInTheProgressBoxKeepsTheOldFile)
{
    const TMidnightSet set;
    writeFile(path("old.txt"), "old");
    TExportProgressDialog progress;
    // Cancelled before the export starts, since nobody can press the button while it runs; the
    // export finds the box already cancelled.
    progress.dialog().cancel();
    QString fileName, reason;
    dialogs.queueFileName(path("old.txt"));
    dialogs.queueAnswer(MessageButton::Yes);
    // Called directly so that the test can pass in its own progress box.
    EXPECT_EQ(RunTextExport(TTextExportKind::Tracks, request(set), Formats(EnglishSettings()),
                            &progress, fileName, reason),
              kResultCancelled);
    // A reason is given for failed writes, not for a cancel. The old file stays although the
    // overwrite question was answered with Yes.
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_EQ(contents(path("old.txt")), QByteArray("old"));
}

TEST_F(TextExportDialogTest, Screenshot)
{
    const TSpectrometerSet set;
    choose(dialog, -1);
    // Fills in the items, which the dialog gets only during this call; the queued rejection ends
    // it without an export.
    dialog.AsciiExport(request(set));
    dialog.show();
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Goes to the system's temporary folder and not to the fixture's, which is deleted with the
    // test, so the picture can be looked at afterwards.
    image.save(QDir::temp().filePath(QStringLiteral("mkestra-text-export-dialog.png")));
}
