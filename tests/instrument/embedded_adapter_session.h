#pragma once
// The registration-service stand-in in the program's embedded runtime. There is one interpreter
// per process, so the stand-in is reloaded to read the given scenario and write the given journal.
// The including test program defines MKESTRA_PYTHON_RUNTIME, the build's runtime folder.

#include "instrument/embedded_python_session.h"
#include "tests/instrument/adapter_scenario.h"

#include <memory>

// Nullptr, with the reason in `failure`, when the runtime cannot be loaded.
inline std::unique_ptr<TEmbeddedPythonSession>
EmbeddedAdapterSession(const QString& scenarioPath, const QString& journalPath, QString& failure)
{
    PythonRuntime& runtime = PythonRuntime::instance();
    PythonLoadError error;
    if (!runtime.Load(QStringLiteral(MKESTRA_PYTHON_RUNTIME), &error)) {
        failure = error.message;
        return nullptr;
    }
    runtime.Initialize({AppAdapterFolder()});
    auto session = std::make_unique<TEmbeddedPythonSession>(runtime);
    session->setText(QStringLiteral("_mk_scenario"), scenarioPath);
    session->setText(QStringLiteral("_mk_journal"), journalPath);
    session->run({QStringLiteral("import importlib, os, app_adapter.app_adapter"),
                  QStringLiteral("os.environ['MKESTRA_APP_ADAPTER_SCENARIO'] = _mk_scenario"),
                  QStringLiteral("os.environ['MKESTRA_APP_ADAPTER_JOURNAL'] = _mk_journal"),
                  QStringLiteral("importlib.reload(app_adapter.app_adapter)")});
    return session;
}
