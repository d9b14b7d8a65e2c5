/*
 * Executes Python lines and delivers the assignments they make to bridge variables as C++ values.
 * A run works in two phases: first the lines execute and their assignments collect in a Python
 * list, then the whole list is converted and the callbacks are called. Variables have to be bound
 * before the run that assigns them, as an assignment without a callback is dropped. Errors raised
 * by the lines reach the caller only after the delivery.
 */
#include "instrument/embedded_python_session.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

// Both names are evaluated as Python expressions and must match the ones spelled out in
// kBridgeDefinition.
const QString kBridgeClass = QStringLiteral("_mkestra_bridge");
const QString kQueue = QStringLiteral("_mkestra_assignments");

// Only `value` can be assigned, so a misspelt attribute raises AttributeError instead of getting
// lost. The constructor sets `_name` through object.__setattr__ because the class's own method
// would refuse it. The value is queued but not stored in the object, so reading `.value` back
// raises AttributeError.
const QString kBridgeDefinition =
    QStringLiteral("_mkestra_assignments = []\n"
                   "class _mkestra_bridge:\n"
                   "    __slots__ = ('_name',)\n"
                   "    def __init__(self, name):\n"
                   "        object.__setattr__(self, '_name', name)\n"
                   "    def __setattr__(self, attribute, value):\n"
                   "        if attribute != 'value':\n"
                   "            raise AttributeError(attribute)\n"
                   "        _mkestra_assignments.append((self._name, value))\n");

} // namespace

TEmbeddedPythonSession::TEmbeddedPythonSession(PythonRuntime& runtime) : runtime_(runtime) {}

// Executing the definition again would replace the queue with an empty one, hence the flag. It is
// set after Exec, so a definition that raised is tried again on the next call.
void TEmbeddedPythonSession::defineBridge()
{
    if (bridgeDefined_)
        return;
    runtime_.Exec(kBridgeDefinition);
    bridgeDefined_ = true;
}

void TEmbeddedPythonSession::setGlobal(const QString& name, const PythonObject& value)
{
    runtime_.SetItem(runtime_.Eval(QStringLiteral("globals()")), name, value);
}

void TEmbeddedPythonSession::setText(const QString& name, const QString& value)
{
    setGlobal(name, runtime_.FromString(value));
}

void TEmbeddedPythonSession::setInteger(const QString& name, std::int64_t value)
{
    setGlobal(name, runtime_.FromInt(value));
}

// The name is both the Python global and the key of the callback; binding it again replaces both.
void TEmbeddedPythonSession::bindVariable(const QString& name,
                                          std::function<void(const TPyValue& value)> onChange)
{
    defineBridge();
    callbacks_[name] = std::move(onChange);
    setGlobal(name, runtime_.Call(runtime_.Eval(kBridgeClass), {runtime_.FromString(name)}));
}

TPyValue TEmbeddedPythonSession::convert(const PythonObject& object)
{
    std::vector<const void*> enclosing;
    return convert(object, enclosing);
}

TPyValue TEmbeddedPythonSession::convert(const PythonObject& object,
                                         std::vector<const void*>& enclosing)
{
    TPyValue value;
    // Types are matched by exact class name: an instance of a list subclass with another name is
    // not unpacked and is handed over with its text only.
    const QString type = runtime_.ToString(runtime_.Attribute(
        runtime_.Attribute(object, QStringLiteral("__class__")), QStringLiteral("__name__")));
    if (type == QStringLiteral("int") || type == QStringLiteral("bool")) {
        value.kind = TPyValue::Kind::Integer;
        try {
            // 2 ** 70, for example, makes ToInt raise; the value then goes on as Other, with its
            // digits still in `text`.
            value.integer = runtime_.ToInt(object);
        } catch (const EPythonError&) {
            value.kind = TPyValue::Kind::Other; // does not fit 64 bits
        }
    } else if (type == QStringLiteral("str")) {
        value.kind = TPyValue::Kind::Text;
    } else if (type == QStringLiteral("list") || type == QStringLiteral("tuple")) {
        // Each level costs a stack frame here: an answer of any depth, or one that holds itself,
        // must end in an error, not in an overflow. A list met twice side by side is no cycle.
        if (enclosing.size() >= kMaxAnswerDepth)
            throw EPythonError("RecursionError: The answer is nested more than " +
                               std::to_string(kMaxAnswerDepth) + " levels deep");
        // Compares identity, not content. After a = [] and a.append(a), the outer call has put a
        // into `enclosing`, so the call for its item finds it and raises.
        if (std::find(enclosing.begin(), enclosing.end(), object.get()) != enclosing.end())
            throw EPythonError("RecursionError: The answer contains itself");
        value.kind = type == QStringLiteral("list") ? TPyValue::Kind::List : TPyValue::Kind::Tuple;
        enclosing.push_back(object.get());
        for (const PythonObject& item : runtime_.Items(object))
            value.items.push_back(convert(item, enclosing));
        // Leaves only the ancestors of the next object in the list; without this, [b, b] would be
        // taken for a cycle.
        enclosing.pop_back();
    }
    // Last, so that the bounds above decide before str() walks the whole object.
    value.text = runtime_.ToString(object);
    return value;
}

void TEmbeddedPythonSession::run(const QStringList& lines)
{
    defineBridge();
    const PythonObject queue = runtime_.Eval(kQueue);
    // Drops assignments queued by Python code that ran outside this method.
    runtime_.CallMethod(queue, QStringLiteral("clear"));
    std::exception_ptr failure;
    try {
        runtime_.Exec(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    } catch (const EPythonError&) {
        // Kept until the end, because lines before the failing one may have assigned values: with
        // v.value = 1 followed by an error, the callback gets 1 first and then the caller gets the
        // error.
        failure = std::current_exception();
    }
    // Taken out first: a callback may run Python texts of its own.
    std::vector<std::pair<QString, TPyValue>> assignments;
    try {
        for (const PythonObject& entry : runtime_.Items(queue)) {
            const std::vector<PythonObject> pair = runtime_.Items(entry);
            assignments.emplace_back(runtime_.ToString(pair.at(0)), convert(pair.at(1)));
        }
    } catch (const EPythonError&) {
        // A value that cannot be handed over passes on no assignment at all.
        runtime_.CallMethod(queue, QStringLiteral("clear"));
        // The conversion error leaves here in place of an error held in `failure`.
        throw;
    }
    // The values are converted by now; clearing releases the Python objects instead of holding
    // them until the next run.
    runtime_.CallMethod(queue, QStringLiteral("clear"));
    for (const auto& [name, value] : assignments) {
        // A bridge object created by Python code under a name that was not bound has no callback.
        const auto callback = callbacks_.find(name);
        if (callback != callbacks_.end())
            callback->second(value);
    }
    if (failure)
        std::rethrow_exception(failure);
}
