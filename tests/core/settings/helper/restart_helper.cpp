// Stands for the program in the restart test: started with a text, it writes the text into the
// payload of its own file, which replaces the file and restarts it with "/deledsbak"; started
// so, it deletes the backup and reports what it finds in "<its file>.report".

#include "core/platform/environment.h"
#include "core/settings/exe_data_stream.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString program = environment().programPath();
    if (DeleteExeBackupAfterRestart(arguments, program)) {
        TZqExeDataStream stream(true, kExeDataSignature);
        QFile report(program + QStringLiteral(".report"));
        if (!report.open(QIODevice::WriteOnly))
            return 2;
        report.write(QStringLiteral("restarted\n%1\nbackup %2\n")
                         .arg(stream.ReadString(), QFile::exists(ExeBackupPath(program))
                                                       ? QStringLiteral("left")
                                                       : QStringLiteral("gone"))
                         .toUtf8());
        return 0;
    }
    TZqExeDataStream stream(false, kExeDataSignature);
    stream.WriteString(arguments.value(1));
    stream.Close();
    return app.exec();
}
