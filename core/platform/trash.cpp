#include "core/platform/trash.h"

#include <QFile>

bool MoveToTrash(const QString& path)
{
    return !path.isEmpty() && QFile::moveToTrash(path);
}
