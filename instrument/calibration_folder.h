#pragma once
// The folder of the efficiency calibrations ("*.rcal", one per detector geometry): QUELT/CAL in
// the roaming application data ($APPDATA where it is set), created when missing; while that
// holds nothing, the "Cal" folder beside the program's folder where it exists, else "install/Cal"
// two levels above it (also when that does not exist).

#include <QString>
#include <QStringList>

struct TCalibrationFolder
{
    QString Path;  // absolute
    QString Error; // why QUELT/CAL could not be made; empty when it could
};

TCalibrationFolder SetupCalibrationFolder();

// The "*.rcal" files of the folder, by name.
QStringList CalibrationFiles(const QString& folder);
