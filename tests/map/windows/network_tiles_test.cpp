// Tiles under the map, served by a small HTTP stub on the loopback interface: a tile that comes
// is drawn with the line naming its source, one that fails leaves the plain sheet and is not
// asked for again, and every request names the program.

#include "core/model/program_version.h"
#include "map/windows/map_widget.h"
#include "map/windows/maps_form.h"
#include "map/windows/network_tiles.h"
#include "tests/support/http_stub.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kTileColour(0x20, 0x60, 0xc0);

QByteArray TilePng(int side = 256)
{
    QImage tile(side, side, QImage::Format_RGB32);
    tile.fill(kTileColour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

// Serves every request the same answer, as a tile server would.
HttpStub TileStub(QByteArray status, QByteArray body)
{
    return HttpStub(std::move(status), std::move(body), false, "image/png");
}

QString TileTemplate(const HttpStub& stub)
{
    return stub.baseUrl() + QStringLiteral("/{z}/{x}/{y}.png");
}

// The map over the Atlantic at zoom 2: the middle of the view lies on a tile, far from the
// scale bar and the markers.
class NetworkTilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cache_.isValid());
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        form_.map1->setCenter({20, -30});
        form_.map1->setZoomLevel(2);
    }

    QColor middle() const
    {
        const QImage image = form_.map1->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    QTemporaryDir cache_;
    TMapsForm form_;
};

TEST_F(NetworkTilesTest, TileFromTheHostIsDrawnWithItsSource)
{
    const QColor sheet = middle();
    const HttpStub stub = TileStub("200 OK", TilePng());
    form_.useTiles(TileTemplate(stub), QStringLiteral("Tiles: loopback test"), cache_.path());
    ASSERT_NE(form_.map1->tiles(), nullptr);
    EXPECT_EQ(form_.map1->tiles()->attribution(), QStringLiteral("Tiles: loopback test"));
    QSignalSpy arrived(dynamic_cast<TNetworkTiles*>(form_.map1->tiles()),
                       &TNetworkTiles::tileArrived);
    form_.map1->repaint();
    const auto tilesInView = TilesInView(form_.map1->view(), form_.map1->size()).size();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::size_t(arrived.count()) == tilesInView; }, 20000));
    EXPECT_EQ(middle(), kTileColour);

    ASSERT_FALSE(stub.heads().isEmpty());
    for (const QByteArray& head : stub.heads()) {
        EXPECT_TRUE(head.startsWith("GET /2/")) << head.constData();
        EXPECT_TRUE(head.contains("\r\nUser-Agent: mKestra/" + QByteArray(kProgramVersion)))
            << head.constData();
    }
    // The attribution sits on a light band in the bottom right corner.
    const QImage image = form_.map1->grab().toImage();
    const QColor corner = image.pixelColor(image.width() - 2, image.height() - 2);
    EXPECT_GT(corner.blue(), 200);
    EXPECT_GT(corner.red(), 200);
    EXPECT_NE(sheet, kTileColour);

    // Back to the plain sheet, and nothing more is asked for.
    form_.useTiles(QString(), QString(), QString());
    EXPECT_EQ(form_.map1->tiles(), nullptr);
    EXPECT_EQ(middle(), sheet);
    QTest::qWait(100);
    EXPECT_EQ(std::size_t(stub.heads().size()), tilesInView);
}

TEST_F(NetworkTilesTest, TileThatFailsLeavesTheSheetAndIsNotAskedAgain)
{
    const QColor sheet(0xf6, 0xf4, 0xee); // the plain sheet, no graticule under tiles
    struct Case
    {
        const char* name;
        QByteArray status;
        QByteArray body;
    };
    const Case cases[] = {
        {"not found", "404 Not Found", "no such tile"},
        {"not a picture", "200 OK", "<html>maintenance</html>"},
        {"far too large for a tile", "200 OK", TilePng() + QByteArray(5 * 1024 * 1024, '\0')},
        {"a picture larger than a tile can be", "200 OK", TilePng(2048)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpStub stub = TileStub(c.status, c.body);
        form_.useTiles(TileTemplate(stub), QString(), QString());
        // Without an attribution of its own, the host names the source.
        EXPECT_EQ(form_.map1->tiles()->attribution(), QStringLiteral("127.0.0.1"));
        form_.map1->repaint();
        const auto tilesInView = TilesInView(form_.map1->view(), form_.map1->size()).size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::size_t(stub.heads().size()) == tilesInView; },
                                    20000));
        QTest::qWait(200); // the answers are read
        EXPECT_EQ(middle(), sheet);
        form_.map1->repaint();
        QTest::qWait(200);
        EXPECT_EQ(std::size_t(stub.heads().size()), tilesInView);
    }
}

TEST(NetworkTiles, AnUnusedTemplateStartsNoRequest)
{
    const HttpStub stub = TileStub("200 OK", TilePng());
    TNetworkTiles tiles(TileTemplate(stub), QString(), QString());
    QTest::qWait(100);
    EXPECT_TRUE(stub.heads().isEmpty());
}

} // namespace
