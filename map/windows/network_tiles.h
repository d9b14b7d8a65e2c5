#pragma once
// Tiles fetched over HTTP from a URL template, kept in memory and in a disk cache. Each tile is
// asked for once; one that fails stays away for the run, so the map never waits on a tile host:
// what is missing leaves the plain sheet.

#include "map/map_tiles.h"
#include "map/tile_images.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>

class TNetworkTiles : public QObject, public TMapTiles
{
    Q_OBJECT

public:
    // `urlTemplate` holds "{z}", "{x}" and "{y}"; an empty `attribution` names the tile host;
    // an empty `cacheFolder` keeps tiles in memory only.
    TNetworkTiles(const QString& urlTemplate, const QString& attribution,
                  const QString& cacheFolder, QObject* parent = nullptr);

    const QImage* tile(const TTileKey& key) override;
    QString attribution() const override { return attribution_; }

    // Sent with every request, so that a tile host knows who asks.
    static QByteArray UserAgent();

Q_SIGNALS:
    // A tile came in: the map is to be painted again.
    void tileArrived();

private:
    void fetch(const TTileKey& key);

    QString urlTemplate_;
    QString attribution_;
    QNetworkAccessManager network_;
    TTileImages images_;
    QSet<TTileKey> pending_;
    QSet<TTileKey> failed_;
};
