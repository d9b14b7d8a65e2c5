/*
 * Builds a fresh folder tree for each test and points both the fake environment and the process's
 * own XDG_DATA_HOME into it. The constructor also replaces the program restart with a recorder,
 * and the destructor undoes both process-wide changes. The file helpers report their failures
 * through GoogleTest.
 */
#include "tests/support/settings/settings_sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

SettingsSandbox::SettingsSandbox()
{
    // EXPECT rather than ASSERT, because ASSERT returns from the function and a constructor does
    // not allow that.
    EXPECT_TRUE(dir_.isValid());
    for (const char* folder : {"opt/bin", "home", "appdata", "local", "roaming", "all", "trash"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    writeFile(programPath(), programBytes());
    env_.setProgramPath(programPath());
    env_.setVariable("HOME", path("home"));
    env_.setVariable("APPDATA", path("appdata"));
    env_.setVariable("XDG_DATA_HOME", path("local"));
    env_.setVariable("XDG_CONFIG_HOME", path("roaming"));
    env_.setVariable("ProgramData", path("all"));
    env_.setVariable("MKESTRA_REGISTRY_DIR", path("registry"));
    // The desktop trash follows the process's own variable.
    dataHomeWasSet_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", path("trash").toLocal8Bit());
    previousRestart_ =
        installProgramRestart([this](const QString& program) { restarts_ << program; });
}

SettingsSandbox::~SettingsSandbox()
{
    // The installed recorder holds a pointer to this object, so it must be gone before the object
    // is.
    installProgramRestart(previousRestart_);
    // The separate flag tells a variable that was set but empty from one that was not set.
    if (dataHomeWasSet_)
        qputenv("XDG_DATA_HOME", previousDataHome_);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString SettingsSandbox::path(const QString& relative) const
{
    return dir_.filePath(relative);
}

QByteArray SettingsSandbox::programBytes()
{
    // The length keeps the zero bytes: 18 + 1 + 13 + 1 = 33. Without it the array would end at the
    // first zero. The literal is split because "\x7fE" would be read as one longer hex escape.
    QByteArray bytes("\x7f"
                     "ELF program bytes\0[Directories]\0",
                     33);
    // The values wrap at 256 (i = 37 gives 259, stored as 3), and as 7 is odd, all 256 byte values
    // occur. The whole is 333 bytes long.
    for (int i = 0; i < 300; ++i)
        bytes += char(i * 7);
    return bytes;
}

QByteArray SettingsSandbox::readFile(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

void SettingsSandbox::writeFile(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(bytes);
}

QStringList SettingsSandbox::tree(const QString& relative) const
{
    const QDir base(path(relative));
    QStringList entries;
    QDirIterator it(base.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << base.relativeFilePath(it.next());
    // The iterator promises no order, so sorting makes lists comparable.
    entries.sort();
    return entries;
}
