#pragma once
// Setting an instrument's clock through the registration service over HTTP: POST
// "<base>/instruments/<id>/set-rtc" without a body; the service answers with a JSON object whose
// "Error code" is 0 (as text or number) on success and whose "Error" describes a failure.
//
// Nothing raises: an unreachable or silent service, an answer that is no JSON or lacks
// "Error code" leave the outcome at -1 with the unexpected-error text. Every wait is bounded.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>

struct ApiResponse
{
    std::int32_t StatusCode = -1; // 0 the clock was set
    QString Error;                // empty on success, else the text for the user
};

constexpr int kSetRtcTimeoutMs = 10000;

// `f_baseurl` is "http://host:port" (a trailing "/" is allowed); the id is percent-encoded into
// the path, so a "/" or "?" in it stays part of the id.
QUrl SetRtcUrl(const QString& f_baseurl, const QString& f_instrumentID);

// Applies the service's answer to `response`.
void ReadSetRtcAnswer(const QByteArray& answer, ApiResponse& response);

ApiResponse SetRTC(const QString& f_baseurl, const QString& f_instrumentID,
                   int timeoutMs = kSetRtcTimeoutMs);
