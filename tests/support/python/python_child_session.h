#pragma once
// A TPythonSession for tests: the texts run in a python3 child process (python_child.py) with the
// given module search path, bridge assignments come back line by line and are answered before the
// text goes on, so callbacks run in order and a callback that raises ends the run as it would in
// the embedded runtime.

#include "instrument/python_session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <exception>
#include <map>

class PythonChildSession : public TPythonSession
{
public:
    // `searchPath` joins Python's module search path; `environment` is the child's.
    PythonChildSession(const QString& searchPath, const QProcessEnvironment& environment);
    ~PythonChildSession() override;

    bool started() const { return process_.state() == QProcess::Running; }

    void run(const QStringList& lines) override;
    void setText(const QString& name, const QString& value) override;
    void setInteger(const QString& name, std::int64_t value) override;
    void bindVariable(const QString& name,
                      std::function<void(const TPyValue& value)> onChange) override;

private:
    void send(const QJsonObject& message);
    QJsonObject receive();
    void expectDone();

    QProcess process_;
    std::map<QString, std::function<void(const TPyValue&)>> bridges_;
};
