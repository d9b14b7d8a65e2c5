#pragma once
// The embedded Python interpreter. The runtime library is opened at run time from a runtime
// folder (dlopen) and only functions of Python's stable ABI are looked up, so the program is
// compiled against no Python version. The runtime folder holds:
//   libpython3.so        a link to the system's libpython 3.11 or newer
//   lib/python3.N        a link to that version's standard library
// and becomes the interpreter's home. There is one interpreter per process: it is loaded once,
// initialised once and never finalised (extension modules cannot be unloaded safely).
//
// Python objects are held in PythonObject, which owns one reference. Every call that fails in
// Python raises EPythonError with "ExceptionType: message" and clears Python's error state.
// GUI thread only: the interpreter keeps the thread state of the thread that initialised it.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>
#include <vector>

struct _object; // Python's PyObject

class EPythonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// One owned reference to a Python object; empty is allowed (a null pointer).
class PythonObject
{
public:
    PythonObject() = default;
    // Takes over a new reference (nullptr allowed).
    static PythonObject steal(_object* object);
    // Adds a reference to a borrowed one.
    static PythonObject borrow(_object* object);
    ~PythonObject();
    PythonObject(const PythonObject& other);
    PythonObject& operator=(const PythonObject& other);
    PythonObject(PythonObject&& other) noexcept;
    PythonObject& operator=(PythonObject&& other) noexcept;

    _object* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit PythonObject(_object* object) : object_(object) {}
    _object* object_ = nullptr;
};

struct PythonLoadError
{
    int errorNumber = 0; // errno after the failed open
    QString message;     // the loader's own text
};

class PythonRuntime
{
public:
    static inline const QString kLibraryName = QStringLiteral("libpython3.so");

    // The process's one runtime.
    static PythonRuntime& instance();

    // Opens kLibraryName in `folder` and looks up every function the program uses. True when it
    // is loaded now (also when it was loaded from the same folder before); false with the reason
    // when the library cannot be opened, lacks a function, is older than 3.11, or a runtime
    // from another folder is loaded already.
    bool Load(const QString& folder, PythonLoadError* error = nullptr);
    bool IsLoaded() const;
    // The folder the runtime was loaded from.
    QString Home() const;
    QString LibraryPath() const;

    // Starts the interpreter with the runtime folder as its home and appends `searchPath` to
    // sys.path in the given order. Raises EPythonError when the runtime is not loaded or the
    // interpreter cannot start. Once started, later calls only append the folders not yet in
    // sys.path.
    void Initialize(const QStringList& searchPath);
    bool IsInitialized() const;

    // Runs statements in the namespace of __main__.
    void Exec(const QString& code);
    // Evaluates one expression in the namespace of __main__.
    PythonObject Eval(const QString& expression);
    PythonObject Import(const QString& module);
    PythonObject Attribute(const PythonObject& object, const QString& name);
    PythonObject Call(const PythonObject& callable,
                      const std::vector<PythonObject>& arguments = {});
    PythonObject CallMethod(const PythonObject& object, const QString& name,
                            const std::vector<PythonObject>& arguments = {});

    PythonObject None();
    PythonObject FromString(const QString& text);
    PythonObject FromInt(std::int64_t value);
    PythonObject FromDouble(double value);
    PythonObject FromBool(bool value);
    PythonObject NewList(const std::vector<PythonObject>& items = {});
    PythonObject NewDict();
    void SetItem(const PythonObject& dict, const QString& key, const PythonObject& value);

    bool IsNone(const PythonObject& object);
    // str(object).
    QString ToString(const PythonObject& object);
    // int(object) must fit 64 bits; float(object); bool(object).
    std::int64_t ToInt(const PythonObject& object);
    double ToDouble(const PythonObject& object);
    bool ToBool(const PythonObject& object);
    // The items of a list, tuple or other iterable.
    std::vector<PythonObject> Items(const PythonObject& iterable);
    // dict[key] (or any mapping); an empty object when the key is missing.
    PythonObject GetItem(const PythonObject& mapping, const QString& key);

    // sys.path as texts.
    QStringList SysPath();

    PythonRuntime(const PythonRuntime&) = delete;
    PythonRuntime& operator=(const PythonRuntime&) = delete;

private:
    friend class PythonObject;
    PythonRuntime();
    ~PythonRuntime();

    struct Api;
    void requireInitialized() const;
    // The object, or EPythonError with the pending Python error.
    PythonObject checked(_object* object);
    [[noreturn]] void raisePending(const QString& context);

    Api* api_;
    void* handle_ = nullptr;
    QString home_;
    QString libraryPath_;
    bool initialized_ = false;
    std::vector<wchar_t> homeText_; // must outlive the interpreter
};
