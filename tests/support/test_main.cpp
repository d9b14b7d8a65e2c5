// Test entry point: every test program runs inside an application object (offscreen in CI), so
// that sockets, timers and events work as they do in the program. Logic tests get a
// QCoreApplication; tests of windows are built with MKESTRA_TEST_WIDGETS and get a QApplication.
#ifdef MKESTRA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
