#pragma once
// Opening a folder or document with the desktop's program for it (the shell's "open" verb).
// The program's default asks xdg-open; tests install a hook that records instead.

#include <QString>
#include <functional>

using ShellOpenHook = std::function<bool(const QString& path)>;

// False when nothing could be started.
bool ShellOpen(const QString& path);
// An empty hook restores the default. Returns what was installed before.
ShellOpenHook installShellOpen(ShellOpenHook hook);
