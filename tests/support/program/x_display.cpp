/*
 * Runs an Xvfb server as a child process and drives it through short command line calls. The
 * constructor looks for a display number it can take and ends with either name_ or failure_ set,
 * so isValid() comes before any other call. The tools go through run(), which points DISPLAY at
 * this server and turns a timeout, a crash or a nonzero exit code into failure_. Sending keys and
 * reading properties first need findWindow(), which polls until a title matches.
 */
#include "tests/support/program/x_display.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <unistd.h>

namespace {

constexpr int kCommandTimeoutMs = 30000;
constexpr int kServerStartMs = 30000;
constexpr int kFirstDisplay = 90;
constexpr int kDisplayTries = 50;

bool DisplayInUse(int number)
{
    // Either trace is enough to skip the number: a server writes its lock file before its socket,
    // so one that is just starting may have only the first.
    return QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

} // namespace

XDisplay::XDisplay()
{
    // Tests of several processes run at once: start apart and step over displays in use.
    const int start = kFirstDisplay + int(getpid() % 200);
    // With process id 12345 the start is 90 + 145 = 235, and the numbers 235 to 284 are tried. The
    // loop ends early once name_ is set.
    for (int attempt = 0; attempt < kDisplayTries && name_.isEmpty(); ++attempt) {
        const int number = start + attempt;
        if (DisplayInUse(number))
            continue;
        const QString name = QStringLiteral(":%1").arg(number);
        // One merged stream lets the failure text below include what Xvfb printed on its error
        // channel.
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x800x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(kServerStartMs)) {
            failure_ = QStringLiteral("Xvfb does not start: ") + server_.errorString();
            return;
        }
        // The server is ready once its socket exists; it ends at once when the display is taken.
        for (int waited = 0; waited < kServerStartMs; waited += 50) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                name_ = name;
                break;
            }
            // This wait is also the pause between two looks at the socket. When it reports that
            // the server has ended, name_ is still empty and the outer loop goes on to the next
            // number.
            if (server_.waitForFinished(50))
                break;
        }
        // A server that runs but never opened its socket has to be gone before the next attempt,
        // because a QProcess that is still running cannot be started again.
        if (name_.isEmpty() && server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished();
        }
    }
    if (name_.isEmpty() && failure_.isEmpty())
        failure_ = QStringLiteral("no free display for Xvfb: ") +
                   QString::fromLocal8Bit(server_.readAll());
}

XDisplay::~XDisplay()
{
    if (server_.state() != QProcess::NotRunning) {
        // Ending it politely lets Xvfb remove its lock file and socket; left behind, they would
        // make DisplayInUse() count the number as taken.
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }
}

bool XDisplay::run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment changes, so the test process keeps its own DISPLAY.
    environment.insert(QStringLiteral("DISPLAY"), name_);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // This also returns false when the program could not be started at all; errorString() tells
    // the two cases apart.
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        failure_ = program + QStringLiteral(" did not finish: ") + process.errorString();
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The output is handed over before the exit code is checked, so a caller gets it from a
    // failing command too. After a timeout it stays untouched.
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure_ =
            program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

QString XDisplay::findWindow(const QString& titlePattern)
{
    // The result of run() is ignored on purpose: xdotool exits with an error while nothing
    // matches, so only the printed ids count. The bound adds up the pauses alone, 30000 / 200 =
    // 150 tries, and the time spent in xdotool comes on top.
    QByteArray ids;
    // search --sync waits without a bound: a bounded poll instead.
    for (int waited = 0; ids.trimmed().isEmpty() && waited < kCommandTimeoutMs; waited += 200) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             titlePattern},
            &ids);
        if (ids.trimmed().isEmpty())
            QThread::msleep(200);
    }
    // xdotool prints one id per line: "4194305\n6291457" gives "4194305".
    const QString window = QString::fromLatin1(ids.trimmed()).section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty())
        failure_ = QStringLiteral("no window titled ") + titlePattern;
    return window;
}

bool XDisplay::sendKeys(const QString& titlePattern, const QString& keys)
{
    // Focus and key go in one xdotool call: --sync holds the key back until the focus has arrived,
    // and the key then goes to the focused window.
    const QString window = findWindow(titlePattern);
    // Without a window manager nobody gives the window the focus: give it, then type.
    return !window.isEmpty() &&
           run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                           window, QStringLiteral("key"), keys});
}

QByteArray XDisplay::windowProperty(const QString& titlePattern, const QString& property)
{
    const QString window = findWindow(titlePattern);
    QByteArray text;
    // An icon's pixels would fill megabytes: the first values tell that it is there.
    if (window.isEmpty() || !run(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), window, QStringLiteral("-len"),
                                  QStringLiteral("64"), property},
                                 &text))
        return {};
    return text.trimmed();
}

QImage XDisplay::screenshot()
{
    QByteArray png;
    // "png:-" makes import write the image to standard output. Its error channel is kept apart, so
    // a warning cannot end up inside the PNG data.
    if (!run(QStringLiteral("import"),
             {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}, &png))
        return {};
    return QImage::fromData(png, "PNG");
}
