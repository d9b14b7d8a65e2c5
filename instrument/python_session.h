#pragma once
// What the instrument list needs of the embedded Python runtime: running texts in module
// __main__, setting plain values there, and bridge variables (Python objects in __main__ whose
// every assignment to `.value` calls back into the program, also when the value is equal).
// The runtime loader implements it; tests may run the texts in another interpreter.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>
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

// A Python exception that left a run; `typeName` is the exception class's name ("ValueError").
class EPythonError : public std::runtime_error
{
public:
    EPythonError(const QString& type, const QString& text)
        : std::runtime_error((type + QStringLiteral(": ") + text).toStdString()), typeName(type),
          message(text)
    {
    }
    QString typeName;
    QString message;
};

class TPythonSession
{
public:
    virtual ~TPythonSession() = default;
    // Runs the lines as one text in __main__ (file name "<string>"). A Python exception raises
    // EPythonError; bridge callbacks run during the run, in the order of the assignments, and
    // an exception that a callback raises ends the run and passes on.
    virtual void run(const QStringList& lines) = 0;
    // Sets a variable of __main__ to a str or an int; never parsed as Python source.
    virtual void setText(const QString& name, const QString& value) = 0;
    virtual void setInteger(const QString& name, std::int64_t value) = 0;
    // Creates the bridge variable `name` in __main__.
    virtual void bindVariable(const QString& name,
                              std::function<void(const TPyValue& value)> onChange) = 0;
};
