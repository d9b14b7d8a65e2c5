/*
 * Posts an empty request to the instrument's set-rtc address and blocks in a local event loop
 * until the reply ends or time runs out. The response starts with a general error text, and
 * ReadSetRtcAnswer replaces it only when the service gives a verdict in JSON. An invalid address,
 * a broken transfer or an unreadable body therefore keeps the general text.
 */
#include "instrument/rtc_setter.h"

#include "core/i18n/translate.h"
#include "core/platform/debug_output.h"
#include "core/text/format.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const QString kContext = QStringLiteral("TDMRTCSetter");

// A JSON value as the service's text: numbers without a fraction are written as integers.
QString jsonText(const QJsonValue& value)
{
    // 5.0 becomes "5" and 5.5 stays "5.5". This lets a numeric code 0 compare equal to the text
    // "0".
    if (value.isDouble()) {
        const double number = value.toDouble();
        const auto whole = qint64(number);
        return double(whole) == number ? QString::number(whole) : QString::number(number);
    }
    return value.toString();
}

} // namespace

QUrl SetRtcUrl(const QString& f_baseurl, const QString& f_instrumentID)
{
    QString base = f_baseurl;
    // Trailing slashes go because the path brings its own. The id is percent-encoded to remain one
    // path segment: "A/1" becomes "A%2F1".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString path = QStringLiteral("/instruments/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(f_instrumentID)) +
                         QStringLiteral("/set-rtc");
    return QUrl(base + path, QUrl::StrictMode);
}

void ReadSetRtcAnswer(const QByteArray& answer, ApiResponse& response)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    const QJsonValue code = object.value(QStringLiteral("Error code"));
    // A missing key gives an undefined value, which is neither kind, so the response stays as the
    // caller prepared it.
    if (!code.isString() && !code.isDouble())
        return;
    if (jsonText(code) == QLatin1String("0")) {
        response.StatusCode = 0;
        response.Error.clear();
        return;
    }
    response.Error = Format(translate(kContext, "Setting the clock failed. %s Please try again."),
                            {jsonText(object.value(QStringLiteral("Error")))});
}

ApiResponse SetRTC(const QString& f_baseurl, const QString& f_instrumentID, int timeoutMs)
{
    ApiResponse response;
    response.Error = translate(kContext, "An unexptected error happend.");
    const QUrl url = SetRtcUrl(f_baseurl, f_instrumentID);
    if (!url.isValid()) {
        DebugOutput(DebugArea::Instrument, QStringLiteral("!"));
        return response;
    }

    QNetworkAccessManager client;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = client.post(request, QByteArray());
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The guard limits the whole exchange, while the transfer timeout counts only time without
    // progress. abort() makes the reply emit finished, which ends the loop.
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeoutMs);
    // A reply that has already finished would not emit the signal again, and the loop would have
    // nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    // A service that answers with an error status may still explain it in JSON.
    ReadSetRtcAnswer(reply->readAll(), response);
    if (reply->error() != QNetworkReply::NoError && response.StatusCode != 0)
        DebugOutput(DebugArea::Instrument, QStringLiteral("! ") + reply->errorString());
    delete reply;
    return response;
}
