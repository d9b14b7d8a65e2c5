#pragma once
// The pictures of map tiles as the program takes them from a tile host: an answer is decoded only
// when its picture is no larger than a tile can sensibly be, and the tiles kept in memory are
// bounded by their bytes, so a host answering huge pictures cannot make the program hold
// gigabytes.

#include "map/map_tiles.h"

#include <QByteArray>
#include <QCache>
#include <QImage>

// The largest width and height of a tile's picture (tiles are 256 or 512 pixels).
constexpr int kMaxTileSide = 1024;

// The answer's picture; a null image when it is no picture or wider or higher than kMaxTileSide
// (judged from its header, before anything is decoded).
QImage DecodeTileImage(const QByteArray& data);

class TTileImages
{
public:
    // Holds pictures of at most `maxBytes` together; the ones used least recently go first.
    explicit TTileImages(qint64 maxBytes);

    // The tile's picture; nullptr when it is not kept.
    const QImage* find(const TTileKey& key) const;
    void insert(const TTileKey& key, QImage image);
    qint64 bytes() const { return images_.totalCost(); }
    qsizetype count() const { return images_.count(); }

private:
    // Mutable: a look-up makes the picture the most recently used.
    mutable QCache<TTileKey, QImage> images_;
};
