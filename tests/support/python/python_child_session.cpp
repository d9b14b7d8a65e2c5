/*
 * Runs Python text in a python3 child and talks to it in JSON, one object per line, over its
 * standard input and output. Each operation sends one message and blocks for the answer. During
 * run() the child may first send assignments; each one calls the bound callback and gets a reply
 * before the final answer is read. Both sides take turns strictly, so a message sent without
 * reading its answer would shift all later ones.
 */
#include "python_child_session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace {

constexpr int kAnswerMs = 20000;

QString ChildScript()
{
    return QDir(QStringLiteral(MKESTRA_BUILD_SOURCE_DIR))
        .filePath(QStringLiteral("tests/support/python/python_child.py"));
}

// Builds the value recursively, so nested lists keep their shape: a "list" whose items hold one
// "int" of 3 becomes a List with one Integer item. An unknown kind leaves the default kind of
// TPyValue and sets only the text.
TPyValue ValueOf(const QJsonObject& object)
{
    TPyValue value;
    const QString kind = object.value(QStringLiteral("kind")).toString();
    value.text = object.value(QStringLiteral("text")).toString();
    if (kind == QStringLiteral("int")) {
        value.kind = TPyValue::Kind::Integer;
        // toInteger() keeps all 64 bits, where a detour over double would round values beyond
        // 2^53.
        value.integer = object.value(QStringLiteral("int")).toInteger();
    } else if (kind == QStringLiteral("text")) {
        value.kind = TPyValue::Kind::Text;
    } else if (kind == QStringLiteral("list") || kind == QStringLiteral("tuple")) {
        value.kind = kind == QStringLiteral("list") ? TPyValue::Kind::List : TPyValue::Kind::Tuple;
        for (const QJsonValue item : object.value(QStringLiteral("items")).toArray())
            value.items.push_back(ValueOf(item.toObject()));
    }
    return value;
}

} // namespace

PythonChildSession::PythonChildSession(const QString& searchPath,
                                       const QProcessEnvironment& environment)
{
    QProcessEnvironment childEnvironment = environment;
    // insert() replaces a PYTHONPATH that the given environment already holds.
    childEnvironment.insert(QStringLiteral("PYTHONPATH"), searchPath);
    childEnvironment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    process_.setProcessEnvironment(childEnvironment);
    // Tracebacks of the child appear in the test's own error output, while standard output stays
    // reserved for the answers.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), {QStringLiteral("-B"), ChildScript()});
    // A failed start throws nothing here; started() tells.
    process_.waitForStarted(kAnswerMs);
}

PythonChildSession::~PythonChildSession()
{
    // Closing the child's input is its signal to end; it is killed only when it has not ended
    // after 20 seconds.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kAnswerMs))
        process_.kill();
}

void PythonChildSession::send(const QJsonObject& message)
{
    // Compact JSON contains no raw line break, so the added one marks the end of the message.
    process_.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    process_.waitForBytesWritten(kAnswerMs);
}

QJsonObject PythonChildSession::receive()
{
    // A read can bring only part of a line, hence the loop. The 20 seconds apply to each wait, not
    // to the whole answer.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(kAnswerMs))
            throw std::runtime_error("the Python child does not answer");
    }
    return QJsonDocument::fromJson(process_.readLine()).object();
}

void PythonChildSession::expectDone()
{
    // A missing "done" reads as false, so an error answer or a line that is not JSON throws too.
    if (!receive().value(QStringLiteral("done")).toBool())
        throw std::runtime_error("unexpected answer of the Python child");
}

void PythonChildSession::run(const QStringList& lines)
{
    send({{"op", "run"}, {"lines", QJsonArray::fromStringList(lines)}});
    // A callback's exception is kept until the child has given its final answer; throwing at once
    // would leave that answer unread for the next operation.
    std::exception_ptr failure;
    for (;;) {
        const QJsonObject answer = receive();
        if (answer.contains(QStringLiteral("assign"))) {
            const QString name = answer.value(QStringLiteral("assign")).toString();
            QJsonObject reply{{"ok", true}};
            try {
                // at() throws for a name that was never bound, and that goes back to the child
                // like an exception from a callback.
                bridges_.at(name)(ValueOf(answer.value(QStringLiteral("value")).toObject()));
            } catch (const std::exception& error) {
                failure = std::current_exception();
                reply = {{"raise", QString::fromStdString(error.what())}};
            }
            send(reply);
            continue;
        }
        // The original exception goes first and keeps its C++ type. It is thrown even when the
        // Python text caught the error raised there; of several, the last one counts.
        if (failure)
            std::rethrow_exception(failure);
        if (answer.contains(QStringLiteral("error")))
            throw EPythonError((answer.value(QStringLiteral("error")).toString() +
                                QStringLiteral(": ") +
                                answer.value(QStringLiteral("message")).toString())
                                   .toStdString());
        return;
    }
}

void PythonChildSession::setText(const QString& name, const QString& value)
{
    send({{"op", "set"}, {"name", name}, {"value", value}});
    expectDone();
}

void PythonChildSession::setInteger(const QString& name, std::int64_t value)
{
    // The cast picks the qint64 constructor of QJsonValue; std::int64_t can be a different type of
    // the same size, which would make the call ambiguous.
    send({{"op", "set"}, {"name", name}, {"value", static_cast<qint64>(value)}});
    expectDone();
}

void PythonChildSession::bindVariable(const QString& name,
                                      std::function<void(const TPyValue& value)> onChange)
{
    bridges_[name] = std::move(onChange);
    send({{"op", "bind"}, {"name", name}});
    expectDone();
}
