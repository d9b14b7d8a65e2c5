#pragma once
// The desktop trash inside a test's temporary folder: while the object lives, XDG_DATA_HOME
// names `dataHome`, so that nothing a test throws away reaches the real home's trash.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

class TemporaryTrash
{
public:
    explicit TemporaryTrash(const QString& dataHome)
        : dataHome_(dataHome), hadDataHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          previous_(qgetenv("XDG_DATA_HOME"))
    {
        // The trash is only used in a data folder that exists.
        QDir().mkpath(dataHome);
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    }
    ~TemporaryTrash()
    {
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", previous_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    TemporaryTrash(const TemporaryTrash&) = delete;
    TemporaryTrash& operator=(const TemporaryTrash&) = delete;

    // The names of the files in the trash.
    QStringList trashed() const
    {
        return QDir(dataHome_ + QStringLiteral("/Trash/files")).entryList(QDir::Files);
    }
    void empty() const { QDir(dataHome_ + QStringLiteral("/Trash")).removeRecursively(); }

private:
    QString dataHome_;
    bool hadDataHome_;
    QByteArray previous_;
};
