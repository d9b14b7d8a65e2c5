/*
 * Hands a path to the installed hook or, without one, to a detached xdg-open; both functions share
 * one hook that lives as long as the process.
 */
#include "core/platform/shell_open.h"

#include <QProcess>
#include <QStringList>
#include <utility>

namespace {

ShellOpenHook& installedHook()
{
    static ShellOpenHook hook;
    return hook;
}

} // namespace

bool ShellOpen(const QString& path)
{
    if (const ShellOpenHook& hook = installedHook())
        return hook(path);
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{path});
}

ShellOpenHook installShellOpen(ShellOpenHook hook)
{
    return std::exchange(installedHook(), std::move(hook));
}
