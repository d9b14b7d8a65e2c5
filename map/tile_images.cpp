#include "map/tile_images.h"

#include <QBuffer>
#include <QImageReader>

QImage DecodeTileImage(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A few kilobytes of a compressed picture may claim gigabytes of pixels: ask the header
    // first. A format that gives no size is judged after decoding, within the reader's own
    // allocation limit.
    const QSize claimed = reader.size();
    if (claimed.width() > kMaxTileSide || claimed.height() > kMaxTileSide)
        return {};
    QImage image = reader.read();
    if (image.width() > kMaxTileSide || image.height() > kMaxTileSide)
        return {};
    return image;
}

TTileImages::TTileImages(qint64 maxBytes) : images_(maxBytes) {}

const QImage* TTileImages::find(const TTileKey& key) const
{
    return images_.object(key);
}

void TTileImages::insert(const TTileKey& key, QImage image)
{
    const qsizetype cost = image.sizeInBytes();
    images_.insert(key, new QImage(std::move(image)), cost);
}
