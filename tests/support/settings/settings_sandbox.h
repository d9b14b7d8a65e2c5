#pragma once
// Every folder, variable and registry root a settings test may touch, inside one temporary
// folder: the program lives in <sandbox>/opt/bin/mKestra_V4 (a small file standing for the
// program), the special folders, HOME, APPDATA and the registry roots lie beside it, the desktop
// trash too. Restarts of the program are recorded instead of run, and the dialog service is
// scripted.

#include "core/settings/exe_data_stream.h"
#include "tests/support/fake_environment.h"
#include "tests/support/scripted_dialog_service.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SettingsSandbox : public testing::Test
{
public:
    SettingsSandbox();
    ~SettingsSandbox() override;

    // A path inside the sandbox.
    QString path(const QString& relative) const;
    QString programPath() const { return path(QStringLiteral("opt/bin/mKestra_V4")); }
    // The bytes the program file holds at first.
    static QByteArray programBytes();

    static QByteArray readFile(const QString& file);
    static void writeFile(const QString& file, const QByteArray& bytes);
    // Relative paths of every file and folder below a sandbox folder, sorted.
    QStringList tree(const QString& relative) const;

    // Where the stores of the directory settings lie.
    QString localStore() const
    {
        return path(QStringLiteral("local/QUELT/mKestra_V4/ApplicationConfig4.0.34.ini"));
    }
    QString appDirStore() const
    {
        return path(QStringLiteral("opt/bin/ApplicationConfig4.0.34.ini"));
    }

    QTemporaryDir dir_;
    FakeEnvironment env_;
    ScriptedDialogService dialogs_;
    QStringList restarts_;

private:
    TProgramRestart previousRestart_;
    QByteArray previousDataHome_;
    bool dataHomeWasSet_ = false;
};
