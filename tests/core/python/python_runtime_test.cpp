// Every test case runs in its own process (CTest), so each loads and starts its own interpreter.
#include "core/python/python_runtime.h"
#include "tests/core/python/python_folder.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives each test a private runtime folder and helpers around the process-wide interpreter. SetUp
// only prepares the folder: loading is left to the test, because several of them look at the state
// before or after a failed Load.
class PythonRuntimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is a singleton that outlives the fixture, so a second case in the same
        // process would find it loaded from the folder of the case before.
        if (python().IsLoaded())
            GTEST_SKIP() << "one interpreter per process: run each case alone (as CTest does)";
        ASSERT_TRUE(dir_.isValid());
        home_ = dir_.path() + "/lib/python";
        ASSERT_TRUE(MakePythonRuntimeFolder(home_));
    }

    // Load has to succeed before Initialize. A failed Load ends this helper at the assertion, with
    // its message, and Initialize is not reached.
    void start()
    {
        PythonLoadError error;
        ASSERT_TRUE(python().Load(home_, &error)) << error.message.toStdString();
        python().Initialize({home_});
    }

    static PythonRuntime& python() { return PythonRuntime::instance(); }

    // Creates the parent folders first, so callers can name a file in a folder that does not exist
    // yet.
    void writeFile(const QString& path, const QByteArray& content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Turns a Python error into its text. A call that raises nothing gives "no error", which
    // matches none of the expected messages, so a missing error fails the comparison visibly.
    // Exceptions of other types pass through.
    QString pythonError(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EPythonError& e) {
            return e.text();
        }
        return QStringLiteral("no error");
    }

    QTemporaryDir dir_;
    QString home_;
};

} // namespace

TEST_F(PythonRuntimeTest, FolderWithoutALoadableLibraryIsRefused)
{
    // The three refusals can share one process because a refused library must leave the runtime
    // unloaded, so the next Load starts afresh.
    PythonLoadError error;
    EXPECT_FALSE(python().Load(dir_.path() + "/nothing", &error));
    EXPECT_EQ(error.errorNumber, ENOENT);
    EXPECT_TRUE(error.message.contains("libpython3.so")) << error.message.toStdString();

    // Here the file exists but is no library. The exact error number is left open; it only must
    // not be 0.
    writeFile(dir_.path() + "/broken/libpython3.so", "not a shared library");
    EXPECT_FALSE(python().Load(dir_.path() + "/broken", &error));
    EXPECT_NE(error.errorNumber, 0);
    EXPECT_FALSE(error.message.isEmpty());
    EXPECT_FALSE(python().IsLoaded());
    // Without a loaded library, Initialize must throw instead of calling into nothing.
    EXPECT_THROW(python().Initialize({}), EPythonError);

    // A library without Python's functions.
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/other"));
    // Qt's core library is a genuine shared library, so the loader accepts it and the refusal has
    // to come from the check for Python's functions.
    const QString qtCore = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6";
    ASSERT_TRUE(QFile::link(qtCore, dir_.path() + "/other/libpython3.so"));
    EXPECT_FALSE(python().Load(dir_.path() + "/other", &error));
    EXPECT_TRUE(error.message.contains("lacks")) << error.message.toStdString();
    EXPECT_FALSE(python().IsLoaded());
}

TEST_F(PythonRuntimeTest, MissingStandardLibraryIsAnErrorNotAnAbort)
{
    // The entries in this folder are links to the build's runtime; removing them leaves their
    // targets alone.
    QDir(home_ + "/lib").removeRecursively();
    // Load still succeeds because libpython3.so lies beside the removed folder; only Initialize
    // needs the standard library.
    ASSERT_TRUE(python().Load(home_));
    EXPECT_TRUE(pythonError([] {
                    python().Initialize({});
                }).startsWith("The Python standard library is missing"));
    EXPECT_FALSE(python().IsInitialized());
}

TEST_F(PythonRuntimeTest, StartsFromTheRuntimeFolderWithTheSearchPathInOrder)
{
    const QString sitePackages = home_ + "/site-packages";
    // `home_` ends in lib/python, so this names lib/app-adapter, where the module is written next.
    // The search path must keep the spelling with "..", as the comparison below uses the same
    // string.
    const QString adapter = home_ + "/../app-adapter";
    writeFile(dir_.path() + "/lib/app-adapter/probe_adapter.py",
              "def answer(x):\n    return x * 2\n");
    ASSERT_TRUE(python().Load(home_));
    EXPECT_TRUE(python().Load(home_)) << "loading the same folder again is no error";
    PythonLoadError error;
    // Asking for a different folder fails and must leave the first library in place, as the path
    // below confirms.
    EXPECT_FALSE(python().Load(dir_.path(), &error));
    EXPECT_EQ(python().LibraryPath(), home_ + "/libpython3.so");

    python().Initialize({home_, sitePackages, adapter});
    python().Initialize({adapter}); // already there: not added twice
    const QStringList path = python().SysPath();
    // Python puts entries of its own on the path as well, so only the last three are compared, and
    // the size is checked before they are cut out.
    ASSERT_GE(path.size(), 3);
    EXPECT_EQ(path.mid(path.size() - 3), QStringList({home_, sitePackages, adapter}));
    python().Exec("import sys");
    EXPECT_EQ(python().ToString(python().Eval("sys.prefix")), home_);

    const PythonObject module = python().Import("probe_adapter");
    // The adapter doubles its argument: 21 gives 42, and the string "ab" below gives "abab", so
    // the type is kept on the way in.
    const PythonObject result = python().CallMethod(module, "answer", {python().FromInt(21)});
    EXPECT_EQ(python().ToInt(result), 42);
    EXPECT_EQ(python().ToString(python().CallMethod(module, "answer", {python().FromString("ab")})),
              "abab");
}

TEST_F(PythonRuntimeTest, PythonErrorsComeBackAsMessages)
{
    start();
    // Messages are compared as prefixes. For the syntax error only the type is fixed, since its
    // wording differs between Python versions, and KeyError() has no text after its type.
    const struct
    {
        const char* code;
        const char* message;
    } cases[] = {
        {"1 / 0", "ZeroDivisionError: division by zero"},
        {"import no_such_module_here",
         "ModuleNotFoundError: No module named 'no_such_module_here'"},
        {"def broken(:\n    pass", "SyntaxError: "},
        {"raise RuntimeError('instrument list: service not reachable')",
         "RuntimeError: instrument list: service not reachable"},
        {"raise KeyError()", "KeyError"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(pythonError([&] { python().Exec(c.code); }).startsWith(c.message)) << c.code;
    EXPECT_TRUE(pythonError([] {
                    python().Import("no_such_module_here");
                }).startsWith("ModuleNotFoundError"));
    EXPECT_EQ(pythonError([] { python().Attribute(python().Import("sys"), "no_attribute"); }),
              "AttributeError: module 'sys' has no attribute 'no_attribute'");
    // ToInt follows Python's int(): a string that is no number is a ValueError, not a TypeError.
    EXPECT_EQ(pythonError([] { python().ToInt(python().FromString("x")); }),
              "ValueError: invalid literal for int() with base 10: 'x'");
    // 2 ** 70 is a valid Python integer but does not fit into 64 bits, so it must raise an error
    // rather than be cut off.
    EXPECT_TRUE(pythonError([] {
                    python().ToInt(python().Eval("2 ** 70"));
                }).startsWith("OverflowError: "));
    // The interpreter goes on after every error.
    EXPECT_EQ(python().ToInt(python().Eval("6 * 7")), 42);
}

TEST_F(PythonRuntimeTest, ValuesCrossBothWays)
{
    start();
    python().Exec("def echo(*args):\n    return list(args)\n");
    const QString text = QString::fromUtf8("Gr\u00fc\u00dfe 0,5 \u00b5Sv/h");
    // An empty PythonObject stands for None as an argument: echo returns its five arguments as a
    // list, and the fifth is checked with IsNone.
    const PythonObject echoed =
        python().Call(python().Eval("echo"),
                      {python().FromString(text), python().FromInt(-7), python().FromDouble(0.25),
                       python().FromBool(true), PythonObject()});
    const std::vector<PythonObject> items = python().Items(echoed);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(python().ToString(items[0]), text);
    EXPECT_EQ(python().ToInt(items[1]), -7);
    EXPECT_DOUBLE_EQ(python().ToDouble(items[2]), 0.25);
    EXPECT_TRUE(python().ToBool(items[3]));
    EXPECT_TRUE(python().IsNone(items[4]));
    EXPECT_FALSE(python().IsNone(items[1]));

    const PythonObject dict = python().NewDict();
    python().SetItem(dict, "host", python().FromString("::1"));
    EXPECT_EQ(python().ToString(python().GetItem(dict, "host")), "::1");
    // A missing key is no error: GetItem gives an empty object, which tests as false. Asking an
    // object that has no items at all, such as the integer below, does raise.
    EXPECT_FALSE(python().GetItem(dict, "port"));
    EXPECT_TRUE(
        pythonError([&] { python().GetItem(python().FromInt(1), "x"); }).startsWith("TypeError"));
    const PythonObject list = python().NewList({python().FromInt(1), python().FromInt(2)});
    // ToString also takes objects that are not strings and gives the text of Python's str().
    EXPECT_EQ(python().ToString(list), "[1, 2]");
    EXPECT_EQ(python().ToString(python().None()), "None");
}
