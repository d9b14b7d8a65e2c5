// The built program started as a process, offscreen, in a temporary home that holds the
// directory settings (no first-run wizard).

#include "tests/core/text/qstring_printer.h"
#include "tests/support/program/program_home.h"
#include "tests/ui/logic/data_files.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr int kRunTimeoutMs = 60000;

struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QStringList lines; // standard output
    QString debug;     // standard error: the debug lines
};

// Blocks until the program exits or kRunTimeoutMs has passed. A program that is still running then
// is killed and waited for, yet finished stays false, so a caller can tell a timeout from an exit
// and must check it before the exit code.
ProgramRun RunProgram(const ProgramHome& home, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(home.environment(QStringLiteral("mkestra.ui.debug=true")));
    process.start(ProgramHome::programPath(), arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(kRunTimeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n');
    // Splitting "usage\n" gives the usage line and an empty string, which would spoil the line
    // counts. Blank lines in the middle are dropped too, so the lines hold non-empty output only.
    run.lines.removeAll(QString());
    run.debug = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

TEST(Program, HelpSwitchesWriteTheUsageLineAndEnd)
{
    ProgramHome home;
    ASSERT_TRUE(home.isValid());
    const QString usage =
        ProgramHome::programPath() + " [--load <file.mbd>] [--base <base path>] [--help]";
    struct Case
    {
        QStringList arguments;
        int lines;
    };
    const Case cases[] = {{{"--help"}, 1}, {{"/?"}, 1}, {{"-h"}, 1}, {{"-h", "--help"}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(home, c.arguments);
        ASSERT_TRUE(run.finished) << run.debug.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.debug.toStdString();
        // The list holds c.lines copies of the same text, so "-h --help" expects the usage line
        // twice.
        EXPECT_EQ(run.lines, QStringList(c.lines, usage));
        EXPECT_TRUE(run.debug.contains("main window shown"));
    }
}

TEST(Program, HelpStillOpensTheFilesNamed)
{
    ProgramHome home;
    ASSERT_TRUE(home.isValid());
    const QString file = home.path() + "/a.mkb";
    ASSERT_TRUE(WriteDataFile(file, 5));
    const ProgramRun run = RunProgram(home, {"--help", "--load", file});
    ASSERT_TRUE(run.finished);
    // The one line is the usage text; the loading message is looked for in the debug output
    // instead.
    EXPECT_EQ(run.lines.size(), 1);
    EXPECT_TRUE(run.debug.contains("0 --> Loading: " + file)) << run.debug.toStdString();
}

TEST(Program, UpperCaseHelpIsNoHelpSwitch)
{
    ProgramHome home;
    ASSERT_TRUE(home.isValid());
    QProcess process;
    process.setProcessEnvironment(home.environment(QStringLiteral("mkestra.ui.debug=true")));
    process.start(ProgramHome::programPath(), {"-H", "--HELP"});
    // RunProgram does not fit here, as it waits for an exit that must not come. The debug output
    // is gathered in waits of up to 100 ms; each counts as a full 100 even if data arrives sooner,
    // so the loop may give up before kRunTimeoutMs has really passed, but hardly later.
    QByteArray debug;
    for (int waited = 0; !debug.contains("main window shown") && waited < kRunTimeoutMs;
         waited += 100) {
        process.waitForReadyRead(100);
        debug += process.readAllStandardError();
    }
    ASSERT_TRUE(debug.contains("main window shown")) << debug.toStdString();
    // Still running a second later: nothing asked it to end.
    EXPECT_FALSE(process.waitForFinished(1000));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    // The program is expected to be running still, so it is ended here, before the process object
    // and then the temporary home go out of scope.
    process.terminate();
    process.waitForFinished();
}
