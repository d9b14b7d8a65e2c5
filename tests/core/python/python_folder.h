#pragma once
// A Python runtime folder of a test's own, <temporary>/lib/python, linked to the build's runtime
// (MKESTRA_PYTHON_RUNTIME), so that a test can add site-packages and app-adapter folders without
// touching the build tree.

#include <QDir>
#include <QFile>
#include <QString>

inline bool MakePythonRuntimeFolder(const QString& folder)
{
    const QDir build(QStringLiteral(MKESTRA_PYTHON_RUNTIME));
    if (!QDir().mkpath(folder + "/lib"))
        return false;
    if (!QFile::link(build.filePath("libpython3.so"), folder + "/libpython3.so"))
        return false;
    const QDir lib(build.filePath("lib"));
    for (const QString& entry :
         lib.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (!QFile::link(lib.filePath(entry), folder + "/lib/" + entry))
            return false;
    return true;
}
