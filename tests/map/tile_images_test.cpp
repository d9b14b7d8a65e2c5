// Tile pictures: only what a tile can sensibly be is decoded, and the tiles kept in memory are
// bounded by their bytes, whatever their number.

#include "map/tile_images.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return data;
}

// A PNG of one pixel whose header claims `side` x `side` pixels.
QByteArray ClaimingPng(quint32 side)
{
    QByteArray data = Encoded({1, 1}, "PNG");
    for (int i = 0; i < 4; ++i) {
        data[16 + i] = char(side >> (24 - 8 * i));
        data[20 + i] = char(side >> (24 - 8 * i));
    }
    // The header chunk's CRC-32 over its type and data.
    quint32 crc = 0xffffffff;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        data[29 + i] = char(crc >> (24 - 8 * i));
    return data;
}

QImage Picture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

TEST(TileImages, DecodesOnlyWhatATileCanBe)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        QSize expected; // empty: refused
    };
    const Case cases[] = {
        {"a tile", Encoded({256, 256}, "PNG"), {256, 256}},
        {"a tile of high resolution", Encoded({512, 512}, "BMP"), {512, 512}},
        {"the largest", Encoded({kMaxTileSide, kMaxTileSide}, "PNG"), {1024, 1024}},
        {"one pixel too wide", Encoded({kMaxTileSide + 1, 256}, "PNG"), {}},
        {"one pixel too high", Encoded({256, kMaxTileSide + 1}, "BMP"), {}},
        {"a few bytes claiming a huge picture", ClaimingPng(20000), {}},
        {"a few bytes claiming a picture just too large", ClaimingPng(kMaxTileSide + 1), {}},
        {"no picture", "<html>maintenance</html>", {}},
        {"nothing", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodeTileImage(c.data);
        EXPECT_EQ(image.isNull(), c.expected.isEmpty());
        if (!image.isNull()) {
            EXPECT_EQ(image.size(), c.expected);
        }
    }
}

TEST(TileImages, KeptTilesAreBoundedByBytesAndTheLeastRecentlyUsedGoFirst)
{
    const qint64 tileBytes = Picture(256).sizeInBytes();
    TTileImages images(20 * tileBytes);
    for (int x = 0; x < 20; ++x)
        images.insert({8, x, 0}, Picture(256));
    EXPECT_EQ(images.count(), 20);
    EXPECT_EQ(images.bytes(), 20 * tileBytes);

    // Large pictures take the room of many small ones.
    ASSERT_NE(images.find({8, 0, 0}), nullptr); // now the most recently used
    images.insert({8, 0, 1}, Picture(512));
    EXPECT_LE(images.bytes(), 20 * tileBytes);
    EXPECT_EQ(images.count(), 17);
    EXPECT_NE(images.find({8, 0, 0}), nullptr);
    EXPECT_EQ(images.find({8, 1, 0}), nullptr);
    ASSERT_NE(images.find({8, 0, 1}), nullptr);
    EXPECT_EQ(images.find({8, 0, 1})->size(), QSize(512, 512));

    for (int y = 2; y < 40; ++y)
        images.insert({8, 0, y}, Picture(kMaxTileSide));
    EXPECT_LE(images.bytes(), 20 * tileBytes);
    EXPECT_EQ(images.count(), 1) << "a 1024-pixel tile takes 16 of the 20 tiles' room";
}

} // namespace
