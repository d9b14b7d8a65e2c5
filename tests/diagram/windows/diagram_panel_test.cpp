/*
 * Drives TDiagramPanel through its own widgets and compares three places: what the widgets show,
 * what the panel's renderer and interaction state hold, and what the in-memory settings store
 * received. The data set's track list is shared by its copies, so several tests also look back at
 * that list to prove that a panel changed its own views and not the tracks. The usual order is to
 * build a store and a panel, call ShowGraphic, then act on a widget. Where painting matters,
 * grab() stands in for showing the window.
 */
#include "core/i18n/localizer.h"
#include "diagram/windows/diagram_panel.h"
#include "exports/windows/text_export_dialog.h"
#include "panel_fixture.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diagram_panel_test;

TEST(DiagramPanel, ShowGraphicFillsTheTrackListAndRange)
{
    auto localizer = std::make_shared<Localizer>();
    // Temperature and Pressure get no entry, so just the first name can change.
    localizer->add(QStringLiteral("*"), QStringLiteral("Radon"), QStringLiteral("Radon-222"));
    installLocalizer(localizer);
    MemoryViewSettings settings;
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.resize(1000, 700);
    // Wait is true from construction until the first ShowGraphic, which sets it to false and
    // Initialized to true.
    EXPECT_TRUE(panel.Wait());
    panel.ShowGraphic(dataSet());
    // The localizer is installed outside the panel, so it is taken out before the first ASSERT,
    // which could leave the test early. The checks below therefore also prove that the names were
    // translated during ShowGraphic and are not looked up again when read.
    installLocalizer(nullptr);

    EXPECT_TRUE(panel.Initialized());
    EXPECT_FALSE(panel.Wait());
    ASSERT_EQ(panel.TrackSelectionCheckListBox->count(), 3);
    EXPECT_EQ(panel.TrackSelectionCheckListBox->item(0)->text(), QStringLiteral("Radon-222"));
    EXPECT_EQ(panel.renderer().state.views[0].TrackValue, QStringLiteral("Radon-222"));
    // Translated for display only: the track list every copy of the data set shares keeps its
    // names.
    EXPECT_EQ((*panel.renderer().state.content.Tracks)[0]->TrackValue, QStringLiteral("Radon"));
    // Temperature is marked as not visible in the data set, and its row starts unticked for that
    // reason.
    EXPECT_EQ(panel.TrackSelectionCheckListBox->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(panel.TrackSelectionCheckListBox->currentRow(), 0);
    // The first track's single value widens to a minute on each side; the others widen further.
    EXPECT_NEAR((panel.interaction().GlobalStartTime - kStart) / kMinute, 0, 1e-6);
    // Minute 0 is the first Temperature value and minute 50 the last Pressure value. Temperature
    // is hidden, yet it counts: the visible tracks alone would start at minute 5.
    EXPECT_NEAR((panel.interaction().GlobalEndTime - kStart) / kMinute, 50, 1e-6);
    EXPECT_NEAR((panel.interaction().MinDate - kStart) / kMinute, 0, 1e-6);
    EXPECT_NEAR((panel.interaction().MaxDate - kStart) / kMinute, 50, 1e-6);
    EXPECT_EQ(panel.DateFromPicker->minimumDate(), QDate(2024, 3, 5));
    // No stored view: both grids, light sheet, and these are stored.
    EXPECT_TRUE(settings.stored.Valid);
    // The defaults reach the store during ShowGraphic, without a click on a switch.
    EXPECT_TRUE(settings.stored.GridTime);
    EXPECT_TRUE(settings.stored.GridValues);
    EXPECT_FALSE(settings.stored.BlackSheet);
    EXPECT_TRUE(panel.TimeGridCheckBox->isChecked());

    // The test never calls show(), so grab() is what makes the panel lay itself out and paint; the
    // refreshed flag is checked after it.
    const QImage shot = panel.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(panel.renderer().DiagramRefreshed);
    // isHidden() tells the button's own state. isVisible() would be false here in either case,
    // because the parent is not on screen.
    EXPECT_TRUE(panel.ShowMapButton->isHidden()); // no GPS positions
}

// Two panels with one store and one data set stand for two cards of the same file. Unticking a
// line has to reach the first panel's view and the store, and nothing else.
TEST(DiagramPanel, HidingATrackStaysWithItsCard)
{
    MemoryViewSettings settings;
    const TTOVR_FileContent shared = dataSet();
    TDiagramPanel first(nullptr, QStringLiteral("card1"), settings);
    TDiagramPanel second(nullptr, QStringLiteral("card2"), settings);
    first.ShowGraphic(shared);
    second.ShowGraphic(shared);

    // Setting the check state emits the list's change signal as a click on the box does, so this
    // takes the same way through the panel as a user's untick.
    first.TrackSelectionCheckListBox->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(first.renderer().state.views[2].Visible);
    EXPECT_TRUE(second.renderer().state.views[2].Visible);
    EXPECT_EQ(second.TrackSelectionCheckListBox->item(2)->checkState(), Qt::Checked);
    const TTrack& pressure = *(*shared.Tracks)[2];
    EXPECT_TRUE(pressure.Visible);
    EXPECT_TRUE(pressure.Style.Visible);
    // Stored for the instrument, as a new read of the file is to find it.
    ASSERT_EQ(settings.visibility.size(), 1u);
    // A size of one also means that filling the two lists reported nothing, although ShowGraphic
    // set check states there too. If filling a list were reported, the entries would hide the
    // user's change.
    EXPECT_EQ(settings.visibility[0], std::make_pair(QStringLiteral("Pressure"), false));

    // A card opened afterwards starts from the track list, not from another card's view.
    TDiagramPanel third(nullptr, QStringLiteral("card3"), settings);
    third.ShowGraphic(shared);
    // Pressure is ticked here although the store has just recorded it as hidden: the panel reads
    // the flag from the track, and the store's record is for the next read of the file.
    EXPECT_TRUE(third.renderer().state.views[2].Visible);
}

TEST(DiagramPanel, TimesOutOfOrderKeepTheRangeFromEarliestToLatest)
{
    // The instrument's clock was reset: the later records carry earlier times.
    TTOVR_FileContent content = dataSet();
    // A reference into the shared list, so the last checks of the test see any change the panel
    // might make to the track.
    TTrack& radon = *(*content.Tracks)[0];
    TTrackValue reset = radon.Values.front();
    // Stamps count days: 45356.5 - 3000 = 42356.5, which is noon on 18 December 2015, the date
    // expected of the picker below.
    reset.TimeStamp = kStart - 3000; // about eight years earlier
    radon.Values.push_back(reset);
    // This track now has a last stamp before its first one, kStart plus 30 minutes. A range built
    // from the first and last stamps alone would run backwards, so the panel has to look for the
    // smallest and largest.
    radon.LastTimeStamp = reset.TimeStamp;
    MemoryViewSettings settings;
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.ShowGraphic(content);

    // The comparison is near exact, so a start widened by even a minute (about 0.0007 days) would
    // fail.
    EXPECT_DOUBLE_EQ(panel.interaction().MinDate, kStart - 3000);
    EXPECT_NEAR((panel.interaction().MaxDate - kStart) / kMinute, 50, 1e-6);
    // The selection follows the same order as the limits: it starts at the early record and ends
    // after kStart.
    EXPECT_DOUBLE_EQ(panel.renderer().state.SelectedStartTime, kStart - 3000);
    EXPECT_GT(panel.renderer().state.SelectedEndTime, kStart);
    EXPECT_EQ(panel.DateFromPicker->minimumDate(), QDate(2015, 12, 18));
    EXPECT_EQ(panel.DateToPicker->maximumDate(), QDate(2024, 3, 5));
    // What is stored stays as read.
    EXPECT_DOUBLE_EQ(radon.LastTimeStamp, kStart - 3000);
    EXPECT_DOUBLE_EQ(radon.Values.back().TimeStamp, kStart - 3000);
}

// The button needs two things at once, positions in the data and a map to show them in. The test
// adds them one after the other and then takes the positions away.
TEST(DiagramPanel, MapButtonOnlyWhenAMapExists)
{
    TTOVR_FileContent withPositions = dataSet();
    // One valid position at the front of each track is enough for the data set to count as having
    // positions.
    for (auto& track : *withPositions.Tracks)
        track->Values.front().GlobalPosition.GPS_Status = kGpsValid;
    MemoryViewSettings settings;
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.resize(1000, 700);
    int hideRequests = 0;
    int showRequests = 0;
    QObject::connect(&panel, &TDiagramPanel::HideMapRequested, [&] { ++hideRequests; });
    QObject::connect(&panel, &TDiagramPanel::ShowMapRequested, [&] { ++showRequests; });

    panel.ShowGraphic(withPositions);
    panel.grab();
    EXPECT_TRUE(panel.ShowMapButton->isHidden()); // positions, but no map to show them in
    // Neither ShowGraphic nor grab() is repeated: the button has to appear from this call alone.
    panel.setMapAvailable(true);
    EXPECT_FALSE(panel.ShowMapButton->isHidden());
    panel.ShowMapButton->click();
    EXPECT_EQ(showRequests, 1);
    // Showing data with positions and making the map available must not have asked for the map to
    // be hidden.
    EXPECT_EQ(hideRequests, 0);

    // The map is still available at this point, so the missing positions alone must hide the
    // button.
    panel.ShowGraphic(dataSet()); // no positions: no button, and the map goes away
    panel.grab();
    EXPECT_TRUE(panel.ShowMapButton->isHidden());
    // At least one request is demanded, not exactly one, so the panel may repeat it.
    EXPECT_GE(hideRequests, 1);
}

TEST(DiagramPanel, StoredViewSettingsSetTheSwitches)
{
    MemoryViewSettings settings;
    // The single false is the time grid. Valid is true, so the panel takes these values instead of
    // the defaults it uses for an instrument without a stored view.
    settings.stored = RSettings{true, false, true, true};
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.ShowGraphic(dataSet());
    EXPECT_FALSE(panel.TimeGridCheckBox->isChecked());
    EXPECT_TRUE(panel.BlackBackgroundCheckBox->isChecked());
    EXPECT_TRUE(panel.renderer().state.DarkSheet);
    EXPECT_EQ(panel.renderer().state.BackgroundColor, kDarkBackground);
    EXPECT_FALSE(panel.renderer().state.TimeGrid);

    // click() toggles the box and emits its signals, so the new value has to reach both the store
    // and the renderer.
    panel.TimeGridCheckBox->click();
    EXPECT_TRUE(settings.stored.GridTime);
    EXPECT_TRUE(panel.renderer().state.TimeGrid);
}

TEST(DiagramPanel, ShowAllAndHideAllSetEveryLineAndStoreIt)
{
    MemoryViewSettings settings;
    const TTOVR_FileContent shared = dataSet();
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.ShowGraphic(shared);
    // Returns the ticks from top to bottom and checks on the way that each row agrees with the
    // view of the same index. It uses EXPECT because an ASSERT cannot stand in a function that
    // returns a value.
    const auto ticked = [&panel] {
        std::vector<bool> lines;
        for (int row = 0; row < panel.TrackSelectionCheckListBox->count(); ++row) {
            const bool checked =
                panel.TrackSelectionCheckListBox->item(row)->checkState() == Qt::Checked;
            EXPECT_EQ(checked, panel.renderer().state.views[std::size_t(row)].Visible) << row;
            lines.push_back(checked);
        }
        return lines;
    };

    // Temperature starts hidden, so this click has a line to change.
    panel.ShowAllButton->click();
    EXPECT_EQ(ticked(), std::vector<bool>({true, true, true}));

    // Hide all keeps the selected line.
    panel.TrackSelectionCheckListBox->setCurrentRow(2);
    // Drops what Show all reported, so that the comparison below holds the writes of Hide all
    // alone.
    settings.visibility.clear();
    panel.HideAllButton->click();
    EXPECT_EQ(ticked(), std::vector<bool>({false, false, true}));
    // Lines are reported in track order, and the selected one is among them although it stayed
    // visible.
    const std::vector<std::pair<QString, bool>> stored = {
        {"Radon", false}, {"Temperature", false}, {"Pressure", true}};
    EXPECT_EQ(settings.visibility, stored);
    // The view changed, not the track list that other cards of the file share.
    EXPECT_TRUE((*shared.Tracks)[0]->Visible);
}

TEST(DiagramPanel, ExportWritesTheTracksAndNamesTheCardShows)
{
    auto german = std::make_shared<Localizer>();
    // Pressure has no translation and must come out unchanged. The unit has one, but units are not
    // part of the names line.
    for (const auto& [english, translation] :
         {std::pair{"Dose rate", "Dosisleistung"}, std::pair{"Temperature", "Temperatur"},
          std::pair{"u", "E"}, std::pair{"Time stamp", "Zeitstempel"}})
        german->add(QStringLiteral("*"), QString::fromUtf8(english),
                    QString::fromUtf8(translation));
    installLocalizer(german);
    TTOVR_FileContent content = dataSet();
    (*content.Tracks)[0]->TrackValue = QStringLiteral("Dose rate");
    MemoryViewSettings settings;
    TDiagramPanel panel(nullptr, QStringLiteral("card"), settings);
    panel.ShowGraphic(content);
    // Replaces the modal run of the options dialog with an immediate OK; otherwise the export
    // would wait for a user.
    panel.textExportDialog().execute = [] { return int(QDialog::Accepted); }; // the table

    ScriptedDialogService dialogs;
    QTemporaryDir dir;
    // The names line of the table: time stamp and GPS cells, then one name per column.
    const auto exportedNames = [&](const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // Has to come before TextExport, which takes the queued name as the user's choice of file.
        dialogs.queueFileName(path);
        panel.TextExport();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // The names are the fifth line. value(4) gives an empty string when the file is shorter,
        // so a failed export shows up as a mismatch and not as a crash.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")).value(4);
    };
    // GPS takes two cells, hence the double tab. Temperature is missing because it starts hidden.
    EXPECT_EQ(exportedNames("shown.txt"),
              QStringLiteral("Zeitstempel\tGPS\t\tDosisleistung\tPressure"));

    // Ticked and unticked on this card only: the track list keeps its flags.
    panel.TrackSelectionCheckListBox->item(1)->setCheckState(Qt::Checked);
    panel.TrackSelectionCheckListBox->item(0)->setCheckState(Qt::Unchecked);
    // These must hold for the next check to mean something: the track flags now say the opposite
    // of the card's ticks, so an export that read the flags would write Dosisleistung again.
    ASSERT_TRUE((*content.Tracks)[0]->Visible);
    ASSERT_FALSE((*content.Tracks)[1]->Visible);
    // Columns follow track order, not the order of ticking.
    EXPECT_EQ(exportedNames("changed.txt"),
              QStringLiteral("Zeitstempel\tGPS\t\tTemperatur\tPressure"));
    // Without this, tests that run later in the same process would see German names.
    installLocalizer(nullptr);
}
