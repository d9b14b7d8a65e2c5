#pragma once
// A temporary home for starting the built program as a process: HOME and the XDG folders point
// into it, and it already holds the directory settings of a normal set-up, so no first-run wizard
// appears. The process runs offscreen unless the caller sets another platform. Without the
// registration-service stand-in the program asks its question about the service.

#include <QProcessEnvironment>
#include <QTemporaryDir>

class ProgramHome
{
public:
    ProgramHome();

    bool isValid() const { return valid_; }
    QString path() const { return dir_.path(); }
    // The system's environment with the home's folders, offscreen, the given debug categories on.
    QProcessEnvironment environment(const QString& loggingRules = QString()) const;

    // From now on the program finds the registration-service stand-in (tools/app-adapter) with
    // this scenario (JSON), so it lists the scenario's instruments and asks no question. The
    // stand-in's journal is standInJournal().
    bool useRegistrationStandIn(const QByteArray& scenario);
    QString standInJournal() const { return dir_.filePath(QStringLiteral("stand-in.jsonl")); }

    // The program beside the running executable (the build tree's bin/).
    static QString programPath();

private:
    QTemporaryDir dir_;
    bool valid_ = false;
    QString standInScenario_;
};
