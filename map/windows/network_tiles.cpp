/*
 * Supplies tile pictures without making the painting wait. tile() answers from memory, or starts a
 * request and returns nullptr; once the answer is decoded and kept, tileArrived asks for a
 * repaint, which finds the picture. A key is in pending_ while its request runs and in failed_
 * after an unusable answer, and in either set it is not requested again.
 */
#include "map/windows/network_tiles.h"

#include "core/model/program_version.h"
#include "core/platform/debug_output.h"

#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QUrl>

namespace {

// Tiles kept in memory: 400 tiles of 256 x 256 pixels, a screen full several times over.
constexpr qint64 kMemoryBytes = 400 * 256 * 256 * 4;
constexpr qint64 kDiskCacheBytes = 200 * 1024 * 1024;
// A tile host that does not answer in this time is given up for that tile.
constexpr int kTileTimeoutMs = 15000;
// No tile is near this size; a larger answer is not a tile and is not read.
constexpr qint64 kMaxTileBytes = 4 * 1024 * 1024;

} // namespace

TNetworkTiles::TNetworkTiles(const QString& urlTemplate, const QString& attribution,
                             const QString& cacheFolder, QObject* parent)
    : QObject(parent), urlTemplate_(urlTemplate), attribution_(attribution), images_(kMemoryBytes)
{
    // The default key fills the placeholders with zeros, so that QUrl parses a finished address.
    if (attribution_.isEmpty())
        attribution_ = QUrl(TileUrl(urlTemplate, {})).host();
    if (!cacheFolder.isEmpty()) {
        auto* cache = new QNetworkDiskCache(&network_);
        cache->setCacheDirectory(cacheFolder);
        cache->setMaximumCacheSize(kDiskCacheBytes);
        network_.setCache(cache);
    }
    // A timeout finishes the reply with an error, which moves the key from pending_ to failed_.
    network_.setTransferTimeout(kTileTimeoutMs);
}

QByteArray TNetworkTiles::UserAgent()
{
    return QByteArray("mKestra/") + kProgramVersion;
}

const QImage* TNetworkTiles::tile(const TTileKey& key)
{
    if (const QImage* image = images_.find(key))
        return image;
    if (!pending_.contains(key) && !failed_.contains(key))
        fetch(key);
    return nullptr;
}

void TNetworkTiles::fetch(const TTileKey& key)
{
    QNetworkRequest request(QUrl(TileUrl(urlTemplate_, key)));
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // Repaints before the answer ask for the same tile again; this entry stops a second request.
    pending_.insert(key);
    QNetworkReply* reply = network_.get(request);
    // The total is -1 when the host states no size, so the bytes received are checked too. abort()
    // also leads to finished, with an error.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxTileBytes || total > kMaxTileBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
        // The reply is still emitting this signal, so it must not be deleted directly.
        reply->deleteLater();
        pending_.remove(key);
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image = DecodeTileImage(reply->readAll());
        if (image.isNull()) {
            failed_.insert(key);
            DebugOutput(DebugArea::Ui, QStringLiteral("map tile %1 not loaded: %2")
                                           .arg(reply->url().toString(), reply->errorString()));
            return;
        }
        // A picture later pushed out of memory is in neither set, so tile() requests it anew.
        images_.insert(key, std::move(image));
        Q_EMIT tileArrived();
    });
}
