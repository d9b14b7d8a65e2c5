#include "core/platform/trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

bool MoveToTrash(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The home trash lives in the data folder. When that folder is missing, Qt still reports
    // success and files the trashed file below the working folder, where nobody finds it again.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || QDir::isRelativePath(data) || !QDir().mkpath(data))
        return false;
    return QFile::moveToTrash(path);
}
