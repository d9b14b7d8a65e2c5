#pragma once
// The recycle bin of the desktop (freedesktop trash).

#include <QString>

// False when the path is empty, does not exist or the desktop has no trash for it.
bool MoveToTrash(const QString& path);
