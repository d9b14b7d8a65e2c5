/*
 * Loads a Python shared library at run time and drives its interpreter through function pointers
 * looked up by name. Load fills the table of pointers, Initialize then starts the interpreter and
 * extends sys.path, and the calls that run code or convert values refuse to work before that.
 * Results travel as PythonObject, which owns one reference and gives it back through the same
 * table. A failed Python call leaves a pending exception, which raisePending turns into an
 * EPythonError.
 */
#include "core/python/python_runtime.h"

#include "core/text/file_paths.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <sys/types.h>

// The prototypes are written out here instead of included from Python's headers: they are the
// stable ABI's, identical in every version since 3.2 unless noted, and the program must not
// depend on the headers of one version.
namespace {

using PyObj = _object*;
using PySize = ssize_t;

constexpr int kFileInput = 257; // Py_file_input
constexpr int kEvalInput = 258; // Py_eval_input
// The major version is in the top byte and the minor in the next, so 0x03 and 0x0B mean 3.11.
constexpr unsigned long kMinimumVersion = 0x030B0000;

// The pointer type is deduced from the field, so this serves functions and exported variables
// alike. For a variable dlsym gives its address, which is why Py_Version and PyExc_KeyError are
// dereferenced where they are used.
template <typename Function> bool resolve(void* handle, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(dlsym(handle, name));
    return function != nullptr;
}

// Joins the parts that are not empty: "sys.path", "TypeError" and "bad" give "sys.path: TypeError:
// bad"; without context and type, "no result" gives "Python error: no result".
QString exceptionText(const QString& context, const QString& type, const QString& message)
{
    QString text = type.isEmpty() ? QStringLiteral("Python error") : type;
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    return context.isEmpty() ? text : context + QStringLiteral(": ") + text;
}

} // namespace

// Apart from NoneStruct, each field must be named exactly like the exported symbol, because
// resolveAll looks it up by the field's name. Results marked as borrowed must not be passed to
// steal or checked, which would release a reference nobody took.
struct PythonRuntime::Api
{
    void (*Py_SetPythonHome)(const wchar_t*) = nullptr;
    void (*Py_InitializeEx)(int) = nullptr;
    int (*Py_IsInitialized)() = nullptr;
    const unsigned long* Py_Version = nullptr; // 3.11 and newer
    // The symbol is the None object itself, so its address is already the object; PyExc_KeyError
    // is a variable that holds a pointer to one.
    PyObj NoneStruct = nullptr;
    void (*Py_IncRef)(PyObj) = nullptr;
    void (*Py_DecRef)(PyObj) = nullptr;
    PyObj (*PyImport_ImportModule)(const char*) = nullptr;
    PyObj (*PyImport_AddModule)(const char*) = nullptr; // borrowed
    PyObj (*PyModule_GetDict)(PyObj) = nullptr;         // borrowed
    PyObj (*Py_CompileString)(const char*, const char*, int) = nullptr;
    PyObj (*PyEval_EvalCode)(PyObj, PyObj, PyObj) = nullptr;
    PyObj (*PyObject_GetAttrString)(PyObj, const char*) = nullptr;
    PyObj (*PyObject_CallObject)(PyObj, PyObj) = nullptr;
    PyObj (*PyObject_Str)(PyObj) = nullptr;
    int (*PyObject_IsTrue)(PyObj) = nullptr;
    PyObj (*PyObject_GetItem)(PyObj, PyObj) = nullptr;
    PyObj (*PyObject_GetIter)(PyObj) = nullptr;
    PyObj (*PyIter_Next)(PyObj) = nullptr;
    PyObj (*PyTuple_New)(PySize) = nullptr;
    int (*PyTuple_SetItem)(PyObj, PySize, PyObj) = nullptr; // steals the item
    PyObj (*PyList_New)(PySize) = nullptr;
    int (*PyList_Append)(PyObj, PyObj) = nullptr;
    PyObj (*PyDict_New)() = nullptr;
    int (*PyDict_SetItemString)(PyObj, const char*, PyObj) = nullptr;
    int (*PySequence_Contains)(PyObj, PyObj) = nullptr;
    PyObj (*PyUnicode_FromStringAndSize)(const char*, PySize) = nullptr;
    const char* (*PyUnicode_AsUTF8AndSize)(PyObj, PySize*) = nullptr; // 3.10 and newer
    PyObj (*PyLong_FromLongLong)(long long) = nullptr;
    long long (*PyLong_AsLongLong)(PyObj) = nullptr;
    PyObj (*PyNumber_Long)(PyObj) = nullptr;
    PyObj (*PyFloat_FromDouble)(double) = nullptr;
    double (*PyFloat_AsDouble)(PyObj) = nullptr;
    PyObj (*PyBool_FromLong)(long) = nullptr;
    PyObj (*PySys_GetObject)(const char*) = nullptr; // borrowed
    PyObj (*PyErr_Occurred)() = nullptr;
    void (*PyErr_Fetch)(PyObj*, PyObj*, PyObj*) = nullptr;
    void (*PyErr_NormalizeException)(PyObj*, PyObj*, PyObj*) = nullptr;
    void (*PyErr_Clear)() = nullptr;
    int (*PyErr_ExceptionMatches)(PyObj) = nullptr;
    PyObj* PyExc_KeyError = nullptr;

    // Looks every entry up; the name of the first missing one otherwise.
    QString resolveAll(void* handle);
};

// Stops at the first missing symbol and leaves the later fields null, so a table is usable only
// when the result is empty.
QString PythonRuntime::Api::resolveAll(void* handle)
{
// Uses one name both as the symbol text and as the field to fill. A new field needs its line here,
// or it stays null and crashes when called.
#define MKESTRA_RESOLVE(name)                                                                      \
    if (!resolve(handle, #name, name))                                                             \
        return QStringLiteral(#name);
    MKESTRA_RESOLVE(Py_SetPythonHome)
    MKESTRA_RESOLVE(Py_InitializeEx)
    MKESTRA_RESOLVE(Py_IsInitialized)
    MKESTRA_RESOLVE(Py_Version)
    MKESTRA_RESOLVE(Py_IncRef)
    MKESTRA_RESOLVE(Py_DecRef)
    MKESTRA_RESOLVE(PyImport_ImportModule)
    MKESTRA_RESOLVE(PyImport_AddModule)
    MKESTRA_RESOLVE(PyModule_GetDict)
    MKESTRA_RESOLVE(Py_CompileString)
    MKESTRA_RESOLVE(PyEval_EvalCode)
    MKESTRA_RESOLVE(PyObject_GetAttrString)
    MKESTRA_RESOLVE(PyObject_CallObject)
    MKESTRA_RESOLVE(PyObject_Str)
    MKESTRA_RESOLVE(PyObject_IsTrue)
    MKESTRA_RESOLVE(PyObject_GetItem)
    MKESTRA_RESOLVE(PyObject_GetIter)
    MKESTRA_RESOLVE(PyIter_Next)
    MKESTRA_RESOLVE(PyTuple_New)
    MKESTRA_RESOLVE(PyTuple_SetItem)
    MKESTRA_RESOLVE(PyList_New)
    MKESTRA_RESOLVE(PyList_Append)
    MKESTRA_RESOLVE(PyDict_New)
    MKESTRA_RESOLVE(PyDict_SetItemString)
    MKESTRA_RESOLVE(PySequence_Contains)
    MKESTRA_RESOLVE(PyUnicode_FromStringAndSize)
    MKESTRA_RESOLVE(PyUnicode_AsUTF8AndSize)
    MKESTRA_RESOLVE(PyLong_FromLongLong)
    MKESTRA_RESOLVE(PyLong_AsLongLong)
    MKESTRA_RESOLVE(PyNumber_Long)
    MKESTRA_RESOLVE(PyFloat_FromDouble)
    MKESTRA_RESOLVE(PyFloat_AsDouble)
    MKESTRA_RESOLVE(PyBool_FromLong)
    MKESTRA_RESOLVE(PySys_GetObject)
    MKESTRA_RESOLVE(PyErr_Occurred)
    MKESTRA_RESOLVE(PyErr_Fetch)
    MKESTRA_RESOLVE(PyErr_NormalizeException)
    MKESTRA_RESOLVE(PyErr_Clear)
    MKESTRA_RESOLVE(PyErr_ExceptionMatches)
    MKESTRA_RESOLVE(PyExc_KeyError)
#undef MKESTRA_RESOLVE
    NoneStruct = static_cast<PyObj>(dlsym(handle, "_Py_NoneStruct"));
    return NoneStruct ? QString() : QStringLiteral("_Py_NoneStruct");
}

// --- PythonObject -------------------------------------------------------------------------------

PythonObject PythonObject::steal(_object* object)
{
    return PythonObject(object);
}

// Adds a reference of its own, so the object stays alive even if the container it was borrowed
// from lets it go.
PythonObject PythonObject::borrow(_object* object)
{
    if (object)
        PythonRuntime::instance().api_->Py_IncRef(object);
    return PythonObject(object);
}

PythonObject::~PythonObject()
{
    if (object_)
        PythonRuntime::instance().api_->Py_DecRef(object_);
}

PythonObject::PythonObject(const PythonObject& other) : object_(other.object_)
{
    if (object_)
        PythonRuntime::instance().api_->Py_IncRef(object_);
}

// The copy takes its reference first and is then swapped in; the temporary leaves with the old
// object and releases it.
PythonObject& PythonObject::operator=(const PythonObject& other)
{
    if (this != &other)
        *this = PythonObject(other);
    return *this;
}

PythonObject::PythonObject(PythonObject&& other) noexcept : object_(other.object_)
{
    other.object_ = nullptr;
}

// The old object passes to the other side and is released when that one is destroyed or assigned
// to, not here.
PythonObject& PythonObject::operator=(PythonObject&& other) noexcept
{
    std::swap(object_, other.object_);
    return *this;
}

// --- PythonRuntime ------------------------------------------------------------------------------

PythonRuntime::PythonRuntime() : api_(new Api) {}

// The process's runtime lives until exit; the library stays open for the extension modules.
PythonRuntime::~PythonRuntime()
{
    delete api_;
}

// Allocated once and never deleted, so a PythonObject destroyed during the exit of the process
// still finds the table it needs.
PythonRuntime& PythonRuntime::instance()
{
    static PythonRuntime* runtime = new PythonRuntime;
    return *runtime;
}

// One library serves the whole process. Loading the same folder again succeeds without doing
// anything, while another folder fails with number 0. Folders are compared as cleaned absolute
// paths, so "/opt/x/../py" equals "/opt/py", but symbolic links are not followed.
bool PythonRuntime::Load(const QString& folder, PythonLoadError* error)
{
    const auto fail = [error](int number, const QString& message) {
        if (error)
            *error = {number, message};
        return false;
    };
    const QString home = QDir::cleanPath(QDir(folder).absolutePath());
    if (handle_) {
        if (home == home_)
            return true;
        return fail(0, QStringLiteral("A Python runtime from %1 is loaded already").arg(home_));
    }
    const QString path = PathJoin(home, kLibraryName);
    // dlopen need not set errno when it fails; clearing it keeps an older error from being
    // reported as the cause. A number still 0 afterwards becomes ENOENT.
    errno = 0;
    // Global symbols: the standard library's extension modules take Python's functions from the
    // process, they are not linked against the library.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
    // Saved at once, since later calls may overwrite errno.
    const int number = errno;
    if (!handle) {
        const char* reason = dlerror();
        return fail(number ? number : ENOENT, QString::fromLocal8Bit(reason ? reason : ""));
    }
    // Filled as a local table and copied only after every check has passed, so a failed load
    // leaves the runtime unloaded and another folder can be tried.
    Api api;
    const QString missing = api.resolveAll(handle);
    // The missing name is tested first, because Py_Version may be read only when it was found.
    if (!missing.isEmpty() || *api.Py_Version < kMinimumVersion) {
        dlclose(handle);
        return fail(ENOEXEC, missing.isEmpty()
                                 ? QStringLiteral("%1 is older than Python 3.11").arg(path)
                                 : QStringLiteral("%1 lacks %2").arg(path, missing));
    }
    *api_ = api;
    handle_ = handle;
    home_ = home;
    libraryPath_ = path;
    return true;
}

bool PythonRuntime::IsLoaded() const
{
    return handle_ != nullptr;
}

QString PythonRuntime::Home() const
{
    return home_;
}

QString PythonRuntime::LibraryPath() const
{
    return libraryPath_;
}

// Needs a successful Load. The first call starts the interpreter; later calls only add folders to
// sys.path.
void PythonRuntime::Initialize(const QStringList& searchPath)
{
    if (!handle_)
        throw EPythonError("The Python runtime is not loaded");
    if (!initialized_) {
        // Python ends the process when it cannot find its standard library: check first.
        const unsigned long version = *api_->Py_Version;
        // A version of 0x030C01F0 gives 3 and 12, hence "lib/python3.12" below the home folder.
        const QString stdlib = QStringLiteral("%1/lib/python%2.%3")
                                   .arg(home_)
                                   .arg((version >> 24) & 0xFF)
                                   .arg((version >> 16) & 0xFF);
        if (!FileExists(PathJoin(stdlib, QStringLiteral("encodings/__init__.py"))))
            throw EPythonError(QStringLiteral("The Python standard library is missing: %1")
                                   .arg(stdlib)
                                   .toStdString());
        const std::wstring home = home_.toStdWString();
        // Py_SetPythonHome keeps the pointer instead of copying the text, so the buffer is a
        // member that outlives this call. The extra element copies the terminating zero.
        homeText_.assign(home.c_str(), home.c_str() + home.size() + 1);
        // An interpreter that already runs in the process keeps its own home and is only marked as
        // ready.
        if (!api_->Py_IsInitialized()) {
            api_->Py_SetPythonHome(homeText_.data());
            api_->Py_InitializeEx(0); // no signal handlers: Qt owns them
        }
        initialized_ = true;
    }
    // Borrowed from the sys module, so it is used as a bare pointer and not released here.
    _object* path = api_->PySys_GetObject("path");
    if (!path)
        throw EPythonError("sys.path is missing");
    for (const QString& folder : searchPath) {
        const PythonObject entry = FromString(folder);
        // The answer is 1 when present, 0 when absent and negative on an error. Folders already
        // listed are skipped, so repeated calls do not lengthen the path; new ones go to the end
        // and are searched last.
        const int present = api_->PySequence_Contains(path, entry.get());
        if (present < 0)
            raisePending(QStringLiteral("sys.path"));
        if (present == 0 && api_->PyList_Append(path, entry.get()) < 0)
            raisePending(QStringLiteral("sys.path"));
    }
}

bool PythonRuntime::IsInitialized() const
{
    return initialized_;
}

// Until Load succeeds the table holds null pointers, so this has to come before any call through
// it.
void PythonRuntime::requireInitialized() const
{
    if (!initialized_)
        throw EPythonError("The Python interpreter is not running");
}

// Turns the null result of a failed call into an exception and otherwise takes ownership. Pass it
// new references only.
PythonObject PythonRuntime::checked(_object* object)
{
    if (!object)
        raisePending(QString());
    return PythonObject::steal(object);
}

// Does not return: it throws with the pending exception's type and message, or with "no result"
// when none is pending. Fetching clears the exception in Python and hands its three references to
// this method.
void PythonRuntime::raisePending(const QString& context)
{
    _object* type = nullptr;
    _object* value = nullptr;
    _object* traceback = nullptr;
    api_->PyErr_Fetch(&type, &value, &traceback);
    if (!type)
        throw EPythonError(
            exceptionText(context, QString(), QStringLiteral("no result")).toStdString());
    // Python may hold the value as a bare argument until it is normalized into an exception
    // instance. This can replace the pointers, so they are wrapped only afterwards.
    api_->PyErr_NormalizeException(&type, &value, &traceback);
    const PythonObject ownedType = PythonObject::steal(type);
    const PythonObject ownedValue = PythonObject::steal(value);
    const PythonObject ownedTraceback = PythonObject::steal(traceback);
    // Reading the texts may raise again; such a secondary error only shortens the message.
    const auto text = [this](_object* object) {
        const PythonObject str = PythonObject::steal(object ? api_->PyObject_Str(object) : nullptr);
        PySize size = 0;
        const char* utf8 = str ? api_->PyUnicode_AsUTF8AndSize(str.get(), &size) : nullptr;
        // Reached for a null object, a failing str() and text that has no UTF-8 form; each leaves
        // that part of the message empty.
        if (!utf8) {
            api_->PyErr_Clear();
            return QString();
        }
        return QString::fromUtf8(utf8, size);
    };
    const PythonObject name =
        PythonObject::steal(api_->PyObject_GetAttrString(ownedType.get(), "__name__"));
    const QString typeName = text(name.get());
    const QString message = text(ownedValue.get());
    api_->PyErr_Clear();
    throw EPythonError(exceptionText(context, typeName, message).toStdString());
}

// Runs statements with the dictionary of __main__ as both globals and locals, so names persist
// between calls: after Exec("x = 2"), Eval("x + 1") gives 3.
void PythonRuntime::Exec(const QString& code)
{
    requireInitialized();
    const PythonObject compiled =
        checked(api_->Py_CompileString(code.toUtf8().constData(), "<mKestra>", kFileInput));
    _object* globals = api_->PyModule_GetDict(api_->PyImport_AddModule("__main__"));
    // The result of running statements is of no use; the temporary releases it at once.
    checked(api_->PyEval_EvalCode(compiled.get(), globals, globals));
}

// Compiles in expression mode, so a statement such as "x = 2" raises a syntax error instead of
// running.
PythonObject PythonRuntime::Eval(const QString& expression)
{
    requireInitialized();
    const PythonObject compiled =
        checked(api_->Py_CompileString(expression.toUtf8().constData(), "<mKestra>", kEvalInput));
    _object* globals = api_->PyModule_GetDict(api_->PyImport_AddModule("__main__"));
    return checked(api_->PyEval_EvalCode(compiled.get(), globals, globals));
}

// A dotted name gives the innermost module: "os.path" returns the path module, not os.
PythonObject PythonRuntime::Import(const QString& module)
{
    requireInitialized();
    return checked(api_->PyImport_ImportModule(module.toUtf8().constData()));
}

PythonObject PythonRuntime::Attribute(const PythonObject& object, const QString& name)
{
    requireInitialized();
    return checked(api_->PyObject_GetAttrString(object.get(), name.toUtf8().constData()));
}

// Arguments are positional only, and an empty PythonObject is passed as None.
PythonObject PythonRuntime::Call(const PythonObject& callable,
                                 const std::vector<PythonObject>& arguments)
{
    requireInitialized();
    const PythonObject tuple = checked(api_->PyTuple_New(static_cast<PySize>(arguments.size())));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        _object* item = arguments[i] ? arguments[i].get() : api_->NoneStruct;
        // The extra reference is the one the tuple takes, even when storing fails; the caller's
        // arguments keep theirs.
        api_->Py_IncRef(item); // PyTuple_SetItem steals it
        if (api_->PyTuple_SetItem(tuple.get(), static_cast<PySize>(i), item) < 0)
            raisePending(QString());
    }
    return checked(api_->PyObject_CallObject(callable.get(), tuple.get()));
}

// The attribute comes back already bound to the object, so the object is not repeated among the
// arguments.
PythonObject PythonRuntime::CallMethod(const PythonObject& object, const QString& name,
                                       const std::vector<PythonObject>& arguments)
{
    return Call(Attribute(object, name), arguments);
}

// The table's pointer carries no reference of its own, hence borrow rather than steal.
PythonObject PythonRuntime::None()
{
    requireInitialized();
    return PythonObject::borrow(api_->NoneStruct);
}

// The length is passed along, so text with embedded zero characters arrives whole.
PythonObject PythonRuntime::FromString(const QString& text)
{
    requireInitialized();
    const QByteArray utf8 = text.toUtf8();
    return checked(api_->PyUnicode_FromStringAndSize(utf8.constData(), utf8.size()));
}

PythonObject PythonRuntime::FromInt(std::int64_t value)
{
    requireInitialized();
    return checked(api_->PyLong_FromLongLong(value));
}

PythonObject PythonRuntime::FromDouble(double value)
{
    requireInitialized();
    return checked(api_->PyFloat_FromDouble(value));
}

PythonObject PythonRuntime::FromBool(bool value)
{
    requireInitialized();
    return checked(api_->PyBool_FromLong(value ? 1 : 0));
}

// Appending adds the list's own references, so unlike in Call none has to be taken beforehand.
// Empty items become None.
PythonObject PythonRuntime::NewList(const std::vector<PythonObject>& items)
{
    requireInitialized();
    PythonObject list = checked(api_->PyList_New(0));
    for (const PythonObject& item : items)
        if (api_->PyList_Append(list.get(), item ? item.get() : api_->NoneStruct) < 0)
            raisePending(QString());
    return list;
}

PythonObject PythonRuntime::NewDict()
{
    requireInitialized();
    return checked(api_->PyDict_New());
}

// An existing key gets the new value. The dictionary takes its own reference, and an empty value
// is stored as None.
void PythonRuntime::SetItem(const PythonObject& dict, const QString& key, const PythonObject& value)
{
    requireInitialized();
    if (api_->PyDict_SetItemString(dict.get(), key.toUtf8().constData(),
                                   value ? value.get() : api_->NoneStruct) < 0)
        raisePending(QString());
}

// An empty object counts as None too. This works without an interpreter, since nothing is called
// through the table.
bool PythonRuntime::IsNone(const PythonObject& object)
{
    return !object || object.get() == api_->NoneStruct;
}

// Gives what Python's str() gives, so numbers and containers work as well; an empty object reads
// "None".
QString PythonRuntime::ToString(const PythonObject& object)
{
    requireInitialized();
    const PythonObject str = checked(api_->PyObject_Str(object ? object.get() : api_->NoneStruct));
    PySize size = 0;
    // The buffer belongs to str, so the text is copied into a QString before str is released.
    const char* utf8 = api_->PyUnicode_AsUTF8AndSize(str.get(), &size);
    if (!utf8)
        raisePending(QString());
    return QString::fromUtf8(utf8, size);
}

// Converts as Python's int() does: 2.9 becomes 2 and the string "12" becomes 12. Values beyond 64
// bits raise EPythonError.
std::int64_t PythonRuntime::ToInt(const PythonObject& object)
{
    requireInitialized();
    const PythonObject number = checked(api_->PyNumber_Long(object.get()));
    const long long value = api_->PyLong_AsLongLong(number.get());
    // -1 is both a valid result and the error mark; only a pending exception tells them apart.
    if (value == -1 && api_->PyErr_Occurred())
        raisePending(QString());
    return value;
}

double PythonRuntime::ToDouble(const PythonObject& object)
{
    requireInitialized();
    const double value = api_->PyFloat_AsDouble(object.get());
    // As in ToInt, -1.0 alone does not prove a failure.
    if (value == -1.0 && api_->PyErr_Occurred())
        raisePending(QString());
    return value;
}

// Follows Python's truth rules: 0, None, an empty string and an empty list are false, while the
// string "False" is true.
bool PythonRuntime::ToBool(const PythonObject& object)
{
    requireInitialized();
    const int value = api_->PyObject_IsTrue(object.get());
    if (value < 0)
        raisePending(QString());
    return value != 0;
}

// Collects every item before returning, so the iterable must be finite. Reading an iterator or
// generator uses it up.
std::vector<PythonObject> PythonRuntime::Items(const PythonObject& iterable)
{
    requireInitialized();
    const PythonObject iterator = checked(api_->PyObject_GetIter(iterable.get()));
    std::vector<PythonObject> items;
    while (_object* item = api_->PyIter_Next(iterator.get()))
        items.push_back(PythonObject::steal(item));
    // The loop ends with null both at the end and when the iterator raises; without this check a
    // partial list would pass as complete.
    if (api_->PyErr_Occurred())
        raisePending(QString());
    return items;
}

// A missing key gives an empty object instead of an exception; other errors still raise. A stored
// None comes back as a non-empty object, so test the object itself, as IsNone is true for both.
PythonObject PythonRuntime::GetItem(const PythonObject& mapping, const QString& key)
{
    requireInitialized();
    const PythonObject pyKey = FromString(key);
    _object* item = api_->PyObject_GetItem(mapping.get(), pyKey.get());
    // A null item means an exception is pending, which the match requires. It must be cleared, or
    // a later check for errors would find it.
    if (!item && api_->PyErr_ExceptionMatches(*api_->PyExc_KeyError)) {
        api_->PyErr_Clear();
        return {};
    }
    return checked(item);
}

// Holds its own reference to the list while its entries are read. Entries that are not strings
// appear as their str() text.
QStringList PythonRuntime::SysPath()
{
    requireInitialized();
    const PythonObject path = PythonObject::borrow(api_->PySys_GetObject("path"));
    if (!path)
        throw EPythonError("sys.path is missing");
    QStringList folders;
    for (const PythonObject& entry : Items(path))
        folders << ToString(entry);
    return folders;
}
