#pragma once
// The program's log: files in <APPDATA, else HOME>/QUELT/log/<yyyy-mm of the start>, named from
// the program, the computer and the start time, created with the first entry. Info, warning and
// error entries are written; debug lines and traces are not. Everything the program reports
// through Qt's logging (the areas of core/platform/debug_output.h, qWarning, ...) goes there as
// well as to where it went before.

#include "core/text/datetime.h"
#include "core/text/format_settings.h"

#include <QString>
#include <memory>

namespace spdlog {
class logger;
}

// Empty when neither APPDATA nor HOME is set.
QString LogFolderFor(TDateTime AStart);
// "<program> (<computer>) <yyyymmdd_hhnnss>.log".
QString LogFileNameFor(const QString& AProgramName, const QString& AComputerName, TDateTime AStart);

class TDMLogging
{
public:
    // Reads the environment (variables, clock, computer and program names); a log folder that
    // cannot be created leaves the log unconfigured, without a message.
    TDMLogging();
    ~TDMLogging();

    TDMLogging(const TDMLogging&) = delete;
    TDMLogging& operator=(const TDMLogging&) = delete;

    // Empty when the log is not configured.
    const QString& LogFolder() const { return FLogFolder; }
    const QString& LogFile() const { return FLogFile; }
    // The log itself (nullptr when not configured).
    spdlog::logger* Logger() const { return FLogger.get(); }

    TFormatSettings FormatSettings;

private:
    QString FLogFolder;
    QString FLogFile;
    std::shared_ptr<spdlog::logger> FLogger;
};
