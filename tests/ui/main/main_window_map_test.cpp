/*
 * Loads generated data files into the main window and checks what the map form shows for the
 * diagram whose map button is clicked. A test first opens a file, which brings its card to the
 * front, then paints the diagram, because the button's visibility is settled only while painting,
 * and then clicks. The form belongs to the window's map controller and is shared by the cards, so
 * what it shows depends on which diagram was used last. The tile test needs no diagram: it builds
 * a second window after changing the settings.
 */
#include "diagram/windows/diagram_panel.h"
#include "map/windows/map_widget.h"
#include "map/windows/maps_form.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/fake_environment.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/logic/data_files.h"
#include "tests/ui/main/window_services.h"
#include "ui/file_actions.h"
#include "ui/instrument_page.h"
#include "ui/main_window.h"
#include "ui/map_actions.h"

#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// Gives a position in the north-eastern quarter. The records without a fix in the tests below have
// zero for every number instead.
MkbGps Fix(float latitude, float longitude)
{
    return {1, latitude, 'N', longitude, 'E', 400, 'M', 2};
}

class MainWindowMap : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        window_ = std::make_unique<TV4Main>(services_.context());
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Opens the file and shows its card; returns the card's diagram.
    TDiagramPanel* open(const QString& name, const MkbBytes& bytes)
    {
        const QString file = dir_.filePath(name);
        // ASSERT_ cannot be used in a function that returns a value. If the write fails, the test
        // goes on and the caller's check for nullptr stops it.
        EXPECT_TRUE(WriteBytes(file, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                qsizetype(bytes.size()))));
        window_->files().loadFiles({file});
        TWorkspace& workspace = window_->workspace();
        // Files of one instrument share a page, so the new card may be on any page and is looked
        // up by its full file name.
        for (int page = 0; page < workspace.pageCount(); ++page) {
            const std::vector<TWorkspaceDataSet>& cards = workspace.page(page).DataSets;
            for (int card = 0; card < int(cards.size()); ++card) {
                if (cards[std::size_t(card)].Data.filename != file)
                    continue;
                workspace.setActivePage(page);
                workspace.setActiveDataSet(page, card);
                // The workspace counts pages from 0, but tab 0 is the welcome page, so page 0 is
                // found at tab 1.
                TInstrumentPage* view = window_->instrumentPage(page + 1);
                return view ? view->ActiveDiagram() : nullptr;
            }
        }
        return nullptr;
    }

    // The diagram decides about its map button and the map when it paints.
    static void paint(TDiagramPanel& diagram)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return diagram.DiagramPaintBox->isVisible(); }));
        // repaint() draws before it returns, where update() would only ask for it. The button and
        // the form have their new state when the caller goes on.
        diagram.DiagramPaintBox->repaint();
    }

    // The main window with the map form beside it, when MKESTRA_MAP_WINDOW_SCREENSHOT names a
    // file to write.
    void saveScreenshot() const
    {
        const QString path = qEnvironmentVariable("MKESTRA_MAP_WINDOW_SCREENSHOT");
        if (path.isEmpty())
            return;
        const QImage main = window_->grab().toImage();
        const QImage map = form().grab().toImage();
        // The canvas is as wide as both pictures and as high as the taller one: 800x600 and
        // 400x500 give 1200x600, with grey below the shorter.
        QImage both(main.width() + map.width(), std::max(main.height(), map.height()),
                    QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(main.width(), 0, map);
        // Painting must have ended before the image is saved, as the painter still holds it until
        // then.
        painter.end();
        EXPECT_TRUE(both.save(path));
    }

    // Asked for anew at each use, because the tile test replaces the window and the form goes with
    // it.
    TMapsForm& form() const { return window_->controller<TMapActions>()->form(); }

    // Members are destroyed in reverse order, so the window goes before the services whose context
    // it was given, and the folder goes last.
    QTemporaryDir dir_;
    ScriptedDialogService script_;
    WindowServices services_;
    std::unique_ptr<TV4Main> window_;
};

} // namespace

TEST_F(MainWindowMap, MapButtonShowsTheSelectedTrackInTheShownRange)
{
    TDiagramPanel* diagram =
        open("gps.mkb", PositionedDataFileBytes(1, {Fix(47.370f, 8.540f),
                                                    Fix(47.376f, 8.548f),
                                                    {0, 0, 'N', 0, 'E', 0, 'M', 0},
                                                    Fix(47.381f, 8.530f)}));
    ASSERT_NE(diagram, nullptr);
    paint(*diagram);
    EXPECT_TRUE(diagram->ShowMapButton->isVisible());
    EXPECT_FALSE(form().isVisible());

    QTest::mouseClick(diagram->ShowMapButton, Qt::LeftButton);
    ASSERT_TRUE(form().isVisible());
    const TTrackList& tracks = *diagram->renderer().state.content.Tracks;
    const std::vector<TMapMarker>& markers = form().map1->markers();
    // The four records carry the values 60 to 63. The third, 62, has no fix, so the markers are
    // 60, 61 and 63.
    ASSERT_EQ(markers.size(), 3u); // the record without a fix has no position
    EXPECT_EQ(markers[0].Title, tracks[0]->TrackValue + ": 60.00" + tracks[0]->TrackUnit);
    EXPECT_EQ(markers[2].Title, tracks[0]->TrackValue + ": 63.00" + tracks[0]->TrackUnit);
    // The latitude starts as a float, whose steps near 47 are about 0.000004, so an exact
    // comparison with the double would fail.
    EXPECT_NEAR(markers[2].Position.Lattitude, 47.381, 1e-5);
    EXPECT_TRUE(form().windowTitle().startsWith(tracks[0]->TrackValue + " 2-1-24 10:00:00 - "));
    for (const TMapMarker& marker : markers)
        EXPECT_TRUE(form().map1->rect().contains(form().map1->pixelOf(marker.Position).toPoint()));

    // The map takes the range the diagram shows.
    diagram->TimeFromPicker->setTime(QTime(10, 30));
    // setTime() does not emit editingFinished, which Qt sends when a user leaves the field or
    // presses Enter, so the test emits it itself. From 10:30 on, 61 and 63 remain.
    Q_EMIT diagram->TimeFromPicker->editingFinished();
    QTest::mouseClick(diagram->ShowMapButton, Qt::LeftButton);
    ASSERT_EQ(form().map1->markers().size(), 2u);
    EXPECT_EQ(form().map1->markers()[0].Title,
              tracks[0]->TrackValue + ": 61.00" + tracks[0]->TrackUnit);
    saveScreenshot();

    // While the map shows, it follows the track selection.
    QListWidget* list = diagram->TrackSelectionCheckListBox;
    ASSERT_GE(list->count(), 3);
    const QRect line = list->visualItemRect(list->item(2));
    // visualItemRect() gives viewport coordinates, so the click must go to the viewport and not to
    // the list. The new track keeps the narrowed range, hence still two markers.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    ASSERT_FALSE(form().map1->markers().empty());
    EXPECT_TRUE(form().map1->markers()[0].Title.startsWith(tracks[2]->TrackValue + ": "));
    EXPECT_EQ(form().map1->markers().size(), 2u);
    EXPECT_TRUE(form().isVisible());
}

TEST_F(MainWindowMap, DataSetWithoutPositionsHidesButtonAndMap)
{
    TDiagramPanel* withGps = open("gps.mkb", PositionedDataFileBytes(1, {Fix(47.37f, 8.54f)}));
    ASSERT_NE(withGps, nullptr);
    paint(*withGps);
    QTest::mouseClick(withGps->ShowMapButton, Qt::LeftButton);
    ASSERT_TRUE(form().isVisible());

    // A record without a fix first: the instrument had no position when it began.
    struct Case
    {
        const char* name;
        MkbBytes bytes;
    };
    const Case cases[] = {
        {"no fix first", PositionedDataFileBytes(2, {{0, 0, 'N', 0, 'E', 0, 'M', 0}, Fix(47, 8)})},
        {"no GPS at all", DataFileBytes(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has hidden the form. Without showing it again, the second case would
        // find it hidden whatever the diagram did.
        form().show();
        TDiagramPanel* without = open(QString::fromLatin1(c.name) + ".mkb", c.bytes);
        ASSERT_NE(without, nullptr);
        paint(*without);
        // isHidden() is true only if the button itself was hidden. !isVisible() would also hold if
        // just its card was out of sight.
        EXPECT_TRUE(without->ShowMapButton->isHidden());
        EXPECT_FALSE(form().isVisible());
    }
}

TEST_F(MainWindowMap, OneFormServesEveryCard)
{
    TDiagramPanel* first = open("a.mkb", PositionedDataFileBytes(1, {Fix(47.37f, 8.54f)}));
    TDiagramPanel* second =
        open("b.mkb", PositionedDataFileBytes(2, {Fix(52.52f, 13.40f), Fix(52.53f, 13.41f)}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    paint(*second);
    QTest::mouseClick(second->ShowMapButton, Qt::LeftButton);
    EXPECT_EQ(form().map1->markers().size(), 2u);
    // The second file opened a page of its own. Its neighbour has to be in front again, because
    // paint() waits until the diagram is visible.
    window_->workspace().setActivePage(0);
    paint(*first);
    QTest::mouseClick(first->ShowMapButton, Qt::LeftButton);
    ASSERT_EQ(form().map1->markers().size(), 1u);
    EXPECT_NEAR(form().map1->markers()[0].Position.Lattitude, 47.37, 1e-5);

    // A second card on a page that exists already.
    TDiagramPanel* third =
        open("c.mkb",
             PositionedDataFileBytes(1, {Fix(48.1f, 11.5f), Fix(48.2f, 11.6f), Fix(48.3f, 11.7f)}));
    ASSERT_NE(third, nullptr);
    // The file belongs to the first instrument, so it becomes a second card on page 0 with its own
    // diagram.
    ASSERT_NE(third, first);
    paint(*third);
    QTest::mouseClick(third->ShowMapButton, Qt::LeftButton);
    EXPECT_EQ(form().map1->markers().size(), 3u);
    EXPECT_EQ(window_->findChildren<TMapsForm*>().size(), 1);
}

TEST_F(MainWindowMap, TileSettingTurnsTilesOn)
{
    EXPECT_EQ(form().map1->tiles(), nullptr); // no setting: the plain sheet

    FakeEnvironment environment;
    // Sends the cache into the temporary folder. It has to be set before the new window is built,
    // so that the tiles do not go to the user's own cache.
    environment.setVariable(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath("cache"));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("conf")));
    ASSERT_TRUE(services_.cache.SetUp(dir_.filePath("conf")));
    services_.cache.setGlobalSettings(TMapActions::kTileUrlSetting,
                                      QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    services_.cache.setGlobalSettings(TMapActions::kTileAttributionSetting,
                                      QStringLiteral("Tiles: loopback"));
    // The first window has been running without tiles, so a new one is built to take up the
    // settings. It is complete before the assignment destroys the old one.
    window_ = std::make_unique<TV4Main>(services_.context());
    ASSERT_NE(form().map1->tiles(), nullptr);
    EXPECT_EQ(form().map1->tiles()->attribution(), QStringLiteral("Tiles: loopback"));
    EXPECT_TRUE(QDir(dir_.filePath("cache/QUELT/mKestra_V4/tiles")).exists());
}
