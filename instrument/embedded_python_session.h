#pragma once
// The instrument list's Python session in the program's embedded runtime.
//
// A bridge variable is an object of a small class defined in __main__ whose `.value` assignment
// queues the name and the object; after each run the queue is handed to the callbacks in order.
// So no program code runs inside the interpreter, and a callback that raises cannot leave
// Python's error state behind.

#include "instrument/python_session.h"

#include <cstddef>
#include <map>
#include <vector>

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

    // Lists and tuples nested deeper than this are refused.
    static constexpr std::size_t kMaxAnswerDepth = 64;

    // The object as a bridge variable hands it over. A list or tuple nested deeper than
    // kMaxAnswerDepth, or one that contains itself, raises EPythonError ("RecursionError: ...").
    TPyValue convert(const PythonObject& object);

private:
    // `enclosing`: the lists and tuples the object lies in.
    TPyValue convert(const PythonObject& object, std::vector<const void*>& enclosing);
    void setGlobal(const QString& name, const PythonObject& value);
    void defineBridge();

    PythonRuntime& runtime_;
    bool bridgeDefined_ = false;
    std::map<QString, std::function<void(const TPyValue&)>> callbacks_;
};
