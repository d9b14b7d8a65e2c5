/*
 * Sets up the log file and routes Qt's messages into it. The TDMLogging constructor works out
 * folder and file name, builds a logger on a sink that delays opening the file, and installs
 * forwardMessage as Qt's handler. The handler reaches the logger through a file-wide pointer that
 * TDMLogging owns and clears on destruction, which suits one TDMLogging at a time.
 */
#include "core/settings/logging_init.h"

#include "core/platform/environment.h"
#include "core/text/datetime_text.h"
#include "core/text/file_paths.h"
#include "core/text/locale_format_settings.h"

#include <QDir>
#include <QLocale>
#include <mutex>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>

namespace {

// Opens its file with the first entry, so that a run without entries leaves no empty file.
class FirstEntryFileSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    explicit FirstEntryFileSink(std::string path) : path_(std::move(path)) {}

protected:
    // The base class holds its mutex during this call and flush_, so the inner sink can be the
    // single-threaded kind. It formats with its own pattern; one set on the logger does not reach
    // it. If opening throws, file_ stays empty and the next entry tries again.
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        if (!file_)
            file_ = std::make_unique<spdlog::sinks::basic_file_sink_st>(path_);
        file_->log(msg);
    }
    void flush_() override
    {
        if (file_)
            file_->flush();
    }

private:
    std::string path_;
    std::unique_ptr<spdlog::sinks::basic_file_sink_st> file_;
};

spdlog::level::level_enum levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return spdlog::level::debug;
    case QtInfoMsg:
        return spdlog::level::info;
    case QtWarningMsg:
        return spdlog::level::warn;
    case QtCriticalMsg:
        return spdlog::level::err;
    // Fatal messages, and values not listed, become critical.
    case QtFatalMsg:
        break;
    }
    return spdlog::level::critical;
}

// The Qt messages go to the active log and on to the handler that was there before.
spdlog::logger* activeLogger = nullptr;
QtMessageHandler previousHandler = nullptr;

void forwardMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (activeLogger) {
        const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
        // The message is passed as an argument, not as the format, so braces in it are written as
        // they are.
        activeLogger->log(levelOf(type), "{}: {}", category.constData(),
                          message.toUtf8().constData());
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QString LogFolderFor(TDateTime AStart)
{
    QString base = GetEnvironmentVariable(QStringLiteral("APPDATA"));
    if (base.isEmpty())
        base = GetEnvironmentVariable(QStringLiteral("HOME"));
    if (base.isEmpty())
        return QString();
    return PathJoin(PathJoin(PathJoin(base, QStringLiteral("QUELT")), QStringLiteral("log")),
                    FormatDateTime(QStringLiteral("yyyy-mm"), AStart));
}

QString LogFileNameFor(const QString& AProgramName, const QString& AComputerName, TDateTime AStart)
{
    // All three values are filled in by one call, so a "%3" inside a program or computer name is
    // not replaced.
    return QStringLiteral("%1 (%2) %3.log")
        .arg(AProgramName, AComputerName,
             FormatDateTime(QStringLiteral("yyyymmdd_hhnnss"), AStart));
}

TDMLogging::TDMLogging()
{
    // The clock is read once, so the month folder and the file name agree even when a month ends
    // during start-up.
    const TDateTime start = environment().now();
    const QString folder = LogFolderFor(start);
    if (!folder.isEmpty() && (DirectoryExists(folder) || QDir().mkpath(folder)))
        FLogFolder = folder;
    if (!FLogFolder.isEmpty()) {
        const QString program = ChangeFileExt(ExtractFileName(environment().programPath()), {});
        FLogFile =
            PathJoin(FLogFolder, LogFileNameFor(program, environment().computerName(), start));
        auto sink = std::make_shared<FirstEntryFileSink>(FLogFile.toStdString());
        FLogger = std::make_shared<spdlog::logger>(program.toStdString(), std::move(sink));
        FLogger->set_level(spdlog::level::info);
        // Each written entry is flushed at once, so it is not lost in a buffer if the program
        // crashes.
        FLogger->flush_on(spdlog::level::info);
        activeLogger = FLogger.get();
        previousHandler = qInstallMessageHandler(forwardMessage);
    }
    // Set whether or not a log could be configured.
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
}

TDMLogging::~TDMLogging()
{
    if (FLogger) {
        // Qt's handler is restored before the pointers are cleared and the logger is released, so
        // later messages bypass forwardMessage.
        qInstallMessageHandler(previousHandler);
        activeLogger = nullptr;
        previousHandler = nullptr;
        FLogger->flush();
    }
}
