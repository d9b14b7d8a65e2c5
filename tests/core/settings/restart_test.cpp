#include "core/settings/exe_data_stream.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

// A real program writes its payload, replaces its own file and restarts; the new instance
// deletes the backup and finds the payload.
TEST_F(SettingsSandbox, AProgramRestartsItselfAfterWritingItsPayload)
{
    const QString program = programPath();
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(MKESTRA_RESTART_HELPER, program));
    const QString text = QString::fromUtf8("Einstellungen für Messplatz 3");

    QProcess first;
    first.start(program, {text});
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();

    const QString report = program + ".report";
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(report) && !deadline.hasExpired())
        QThread::msleep(50);
    QThread::msleep(100); // the report is written in one go; let it close
    EXPECT_EQ(QString::fromUtf8(readFile(report)), "restarted\n" + text + "\nbackup gone\n");
    EXPECT_FALSE(QFile::exists(ExeBackupPath(program)));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    TZqExeDataStream payload(true, kExeDataSignature);
    EXPECT_EQ(payload.ReadString(), text);
    EXPECT_EQ(tree("opt/bin"), QStringList({"mKestra_V4", "mKestra_V4.report"}));
}
