#pragma once
// How an export reaches its file: lines encoded and ended by CR LF, gathered into large blocks
// and written as they fill, so that a million rows never sit in memory as a list of lines. The
// bytes are the same as building every line first and writing them at once. Progress goes to an
// interface that may ask to stop.

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QString>
#include <cstdint>

// Told how far a long export has come; returns false to cancel it.
class TExportProgress
{
public:
    virtual ~TExportProgress() = default;
    virtual bool Progress(std::int64_t done, std::int64_t total) = 0;
};

enum class TExportEncoding {
    Utf8WithBom, // track table and KML
    Windows1252, // spectrum text; characters the code page lacks become '?'
};

class TExportWriter
{
public:
    // `progress` may be nullptr. `total` counts the units the writer will report with Step.
    TExportWriter(QIODevice& device, TExportEncoding encoding, TExportProgress* progress,
                  std::int64_t total);

    TExportWriter(const TExportWriter&) = delete;
    TExportWriter& operator=(const TExportWriter&) = delete;

    // Appends `line` and CR LF.
    void WriteLine(const QString& line);
    // `done` units are written; reports at most every kProgressInterval. False once the export
    // was cancelled or a write failed: the caller stops.
    bool Step(std::int64_t done);
    // Writes what is gathered and reports the end; false when a write failed or the last report
    // cancelled.
    bool Finish();

    bool Cancelled() const { return cancelled_; }
    bool Failed() const { return failed_; }

    static constexpr std::int64_t kProgressIntervalMs = 25;

private:
    void flush();
    bool report(std::int64_t done);

    QIODevice& device_;
    TExportEncoding encoding_;
    TExportProgress* progress_;
    std::int64_t total_;
    QByteArray block_;
    QElapsedTimer sinceReport_;
    bool cancelled_ = false;
    bool failed_ = false;
};
