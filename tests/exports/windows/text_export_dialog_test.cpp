// The export dialog with the dialog service scripted: what it offers, what it asks, what it
// writes and the one message it shows.

#include "exports/track_table_export.h"
#include "exports/windows/export_progress_dialog.h"
#include "exports/windows/text_export_dialog.h"
#include "tests/exports/fixture/export_fixture.h"
#include "tests/exports/fixture/spectrum_fixture.h"
#include "tests/support/scripted_dialog_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace export_test;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The dialog chooses item `item` and presses OK (or closes, for -1) without an event loop.
void choose(TTextExportDialog& dialog, int item)
{
    dialog.execute = [&dialog, item] {
        if (item < 0)
            return int(QDialog::Rejected);
        EXPECT_TRUE(dialog.selectItem(item));
        return int(QDialog::Accepted);
    };
    dialog.formats = [] { return Formats(EnglishSettings()); };
}

TTextExportRequest request(const TMidnightSet& set)
{
    return TTextExportRequest{&set.tracks, set.tracks[0].get(), set.configuration.get(),
                              set.range().Start, set.range().End};
}

TTextExportRequest request(const TSpectrometerSet& set)
{
    return TTextExportRequest{&set.tracks, &set.track(), set.configuration.get(), At(10, 0),
                              At(24, 0)};
}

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
    choose(dialog, -1);
    EXPECT_EQ(dialog.AsciiExport(request(tracks)), kResultCancelled);
    ASSERT_EQ(dialog.items().size(), 2u);
    EXPECT_EQ(dialog.items()[0].Caption, QStringLiteral("Tracks as shown in the graphic"));
    EXPECT_EQ(dialog.items()[1].Caption, QStringLiteral("GIS compatible KML file"));

    const TSpectrometerSet spectra;
    EXPECT_EQ(dialog.AsciiExport(request(spectra)), kResultCancelled);
    ASSERT_EQ(dialog.items().size(), 3u);
    EXPECT_EQ(dialog.items()[1].Caption,
              QStringLiteral("Basic data of: Dose rate (NaI 3x3 (slot 5))"));
    // The items are rebuilt at every call, the first one chosen.
    const auto radios = dialog.ExportSelectionRadioGroup->findChildren<QRadioButton*>();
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
    EXPECT_EQ(question.defaultButton, MessageButton::No);
    EXPECT_EQ(contents(path("old.txt")), QByteArray("old"));

    dialogs.clear();
    dialogs.queueFileName(path("old.txt"));
    dialogs.queueAnswer(MessageButton::Yes);
    dialogs.queueAnswer(MessageButton::Ok);
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultOk);
    EXPECT_TRUE(contents(path("old.txt")).startsWith("\xEF\xBB\xBF"));
}

TEST_F(TextExportDialogTest, FileThatCannotBeCreatedGives19)
{
    const TMidnightSet set;
    choose(dialog, 0);
    dialogs.queueFileName(dir.filePath(QStringLiteral("missing/table.txt")));
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultFileSaveError);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Unable to save file")});

    // A folder where the file should be: asked about, refused, left alone.
    const QString folder = path("folder.txt");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    dialogs.clear();
    dialogs.queueFileName(folder);
    dialogs.queueAnswer(MessageButton::Yes);
    EXPECT_EQ(dialog.AsciiExport(request(set)), kResultFileSaveError);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
}

TEST_F(TextExportDialogTest, ResultsWithoutAFile)
{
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
        TTextExportRequest r = c.spectrometer ? request(spectra) : request(tracks);
        if (c.result == kResultNoBackgroundData)
            spectra.track().BasicData = false;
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
    EXPECT_TRUE(contents(path("spectra.txt")).startsWith("NaI 3x3 (slot 5)\r\n"));
}

TEST_F(TextExportDialogTest, CancelInTheProgressBoxKeepsTheOldFile)
{
    const TMidnightSet set;
    writeFile(path("old.txt"), "old");
    TExportProgressDialog progress;
    progress.dialog().cancel();
    QString fileName;
    dialogs.queueFileName(path("old.txt"));
    dialogs.queueAnswer(MessageButton::Yes);
    EXPECT_EQ(RunTextExport(TTextExportKind::Tracks, request(set), Formats(EnglishSettings()),
                            &progress, fileName),
              kResultCancelled);
    EXPECT_EQ(contents(path("old.txt")), QByteArray("old"));
}

TEST_F(TextExportDialogTest, Screenshot)
{
    const TSpectrometerSet set;
    choose(dialog, -1);
    dialog.AsciiExport(request(set));
    dialog.show();
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(QDir::temp().filePath(QStringLiteral("mkestra-text-export-dialog.png")));
}
