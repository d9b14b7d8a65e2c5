#pragma once
// What the instrument list needs of the embedded Python runtime: running texts in module
// __main__, setting plain values there, and bridge variables (Python objects in __main__ whose
// every assignment to `.value` calls back into the program, also when the value is equal).
// TEmbeddedPythonSession runs them in the program's runtime; tests may also run them in another
// interpreter.

#include "core/python/python_runtime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// A Python object as a bridge variable hands it over.
struct TPyValue
{
    enum class Kind { Other, Integer, Text, List, Tuple };
    Kind kind = Kind::Other;
    std::int64_t integer = 0;    // Integer (bool counts as integer)
    QString text;                // str() of the object, for every kind
    std::vector<TPyValue> items; // List and Tuple
};

// A Python exception that left a run is an EPythonError ("ExceptionType: message").
// True for a ValueError (or an error of a class named so).
bool IsPythonValueError(const EPythonError& error);

class TPythonSession
{
public:
    virtual ~TPythonSession() = default;
    // Runs the lines as one text in __main__. The bridge callbacks run in the order of the
    // assignments, the ones made before a Python exception included; an exception that a
    // callback raises passes on (the later callbacks do not run), else a Python exception raises
    // EPythonError.
    virtual void run(const QStringList& lines) = 0;
    // Sets a variable of __main__ to a str or an int; never parsed as Python source.
    virtual void setText(const QString& name, const QString& value) = 0;
    virtual void setInteger(const QString& name, std::int64_t value) = 0;
    // Creates the bridge variable `name` in __main__.
    virtual void bindVariable(const QString& name,
                              std::function<void(const TPyValue& value)> onChange) = 0;
};
