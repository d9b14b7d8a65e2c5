#include "tests/support/program/program_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// As the first-run wizard stores a normal set-up: every folder relative to HOME.
constexpr char kSettingsStore[] =
    "[Directories]\r\nBaseDirectorySource=HOME\r\nBaseDirectory=QUELT\r\nConfigDirectory=conf\r\n"
    "DataDirectory=data\r\nTemplateDirectory=data/template\r\nDefaultsDirectory=conf/defaults\r\n"
    "ExportDirectory=data/export\r\nDirectoryAutoUpdate=1\r\nDirectoryHistory=10\r\n";

} // namespace

ProgramHome::ProgramHome()
{
    // Has to stay under the folder that environment() sets as XDG_DATA_HOME.
    const QString folder = dir_.filePath(QStringLiteral(".local/share/QUELT/mKestra_V4"));
    QFile store(folder + QStringLiteral("/ApplicationConfig4.0.34.ini"));
    // The chain stops at the first failure, and its order matters: the folder must exist before
    // the file can be created. The expected size leaves out the array's terminating zero, which is
    // not written.
    valid_ = dir_.isValid() && QDir().mkpath(folder) && store.open(QIODevice::WriteOnly) &&
             store.write(kSettingsStore) == qint64(sizeof(kSettingsStore) - 1);
}

bool ProgramHome::useRegistrationStandIn(const QByteArray& scenario)
{
    const QString path = dir_.filePath(QStringLiteral("stand-in.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(scenario) != scenario.size())
        return false;
    standInScenario_ = path;
    return true;
}

QProcessEnvironment ProgramHome::environment(const QString& loggingRules) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral(".local/state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    // Removed so that values from the tester's own session do not reach the program.
    for (const char* name : {"APPDATA", "MKESTRABASE", "ProgramData"})
        env.remove(QString::fromLatin1(name));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!standInScenario_.isEmpty()) {
        // The embedded interpreter reads PYTHONPATH like any other.
        env.insert(QStringLiteral("PYTHONPATH"),
                   QStringLiteral(MKESTRA_BUILD_SOURCE_DIR "/tools/app-adapter"));
        env.insert(QStringLiteral("MKESTRA_APP_ADAPTER_SCENARIO"), standInScenario_);
        env.insert(QStringLiteral("MKESTRA_APP_ADAPTER_JOURNAL"), standInJournal());
    }
    // With empty rules an inherited value stays in force.
    if (!loggingRules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    return env;
}

QString ProgramHome::programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/mKestra_V4");
}
