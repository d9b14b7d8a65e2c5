/*
 * Chooses the calibration folder and lists the files in it. The choice is worked out afresh on
 * each call from the environment and the disk, so the user's folder takes over once something is
 * put in it. A failed creation is reported beside the path, not instead of it.
 */
#include "instrument/calibration_folder.h"

#include "core/i18n/translate.h"
#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/text/format.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString RoamingBase()
{
    if (const std::optional<QString> appData = environment().variable(QStringLiteral("APPDATA"));
        appData && !appData->isEmpty())
        return *appData;
    return RoamingAppDataFolder();
}

bool HoldsNothing(const QString& folder)
{
    // Any entry counts, even a subfolder or a hidden file; a missing folder counts as empty.
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TCalibrationFolder SetupCalibrationFolder()
{
    TCalibrationFolder result;
    const QString base = RoamingBase();
    // Without a base the name stays empty, or it would become /QUELT/CAL at the root.
    QString folder = base.isEmpty() ? QString() : base + QStringLiteral("/QUELT/CAL");
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        result.Error = Format(translate(QStringLiteral("SPEC_GammaCalibration"),
                                        "Cannot create the calibration folder %s"),
                              {folder});
    }
    if (folder.isEmpty() || HoldsNothing(folder)) {
        const QDir program(ProgramFolder());
        const QString beside = program.absoluteFilePath(QStringLiteral("../Cal"));
        // For a program in /opt/app/bin the two candidates are /opt/app/Cal and /opt/install/Cal.
        const QString installed = program.absoluteFilePath(QStringLiteral("../../install/Cal"));
        // The installation's folder even while it is missing: the user's own holds nothing.
        if (QFileInfo(beside).isDir())
            folder = beside;
        else if (!folder.isEmpty() || QFileInfo(installed).isDir())
            folder = installed;
        else
            folder = program.absolutePath();
    }
    result.Path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return result;
}

QStringList CalibrationFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.rcal")}, QDir::Files, QDir::Name);
}
