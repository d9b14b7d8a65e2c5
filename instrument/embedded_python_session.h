#pragma once
// The instrument list's Python session in the program's embedded runtime.
//
// A bridge variable is an object of a small class defined in __main__ whose `.value` assignment
// queues the name and the object; after each run the queue is handed to the callbacks in order.
// So no program code runs inside the interpreter, and a callback that raises cannot leave
// Python's error state behind.

#include "instrument/python_session.h"

#include <map>

class TEmbeddedPythonSession : public TPythonSession
{
public:
    // The runtime must be initialised (its module search path set) before the first call.
    explicit TEmbeddedPythonSession(PythonRuntime& runtime);

    void run(const QStringList& lines) override;
    void setText(const QString& name, const QString& value) override;
    void setInteger(const QString& name, std::int64_t value) override;
    void bindVariable(const QString& name,
                      std::function<void(const TPyValue& value)> onChange) override;

    // The object as a bridge variable hands it over.
    TPyValue convert(const PythonObject& object);

private:
    void setGlobal(const QString& name, const PythonObject& value);
    void defineBridge();

    PythonRuntime& runtime_;
    bool bridgeDefined_ = false;
    std::map<QString, std::function<void(const TPyValue&)>> callbacks_;
};
