// The built program on a virtual X display, looked at as a user sees it: a data file named on
// the command line, Ctrl+Tab to its page (new pages are not made active), then the screen.

#include "tests/support/program/program_home.h"
#include "tests/support/program/x_display.h"
#include "tests/ui/logic/data_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kStartTimeoutMs = 60000;
constexpr int kPaintTimeoutMs = 30000;
constexpr int kEndTimeoutMs = 30000;

// The first track's default colour (blue) on the screen; the welcome page has none of it.
int FirstTrackPixels(const QImage& screen)
{
    int count = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            count += screen.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    return count;
}

class ProgramOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isValid()) << display.failure().toStdString();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(home.useRegistrationStandIn(R"({"service": "up", "devices": []})"));
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    // Starts the program and waits until its main window is shown.
    void start(const QStringList& arguments)
    {
        QProcessEnvironment environment = home.environment(QStringLiteral("mkestra.ui.debug=true"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        program.setProcessEnvironment(environment);
        program.start(ProgramHome::programPath(), arguments);
        QElapsedTimer waited;
        waited.start();
        while (!debug.contains("main window shown") && waited.elapsed() < kStartTimeoutMs &&
               program.state() != QProcess::NotRunning) {
            program.waitForReadyRead(100);
            debug += program.readAllStandardError();
        }
        ASSERT_TRUE(debug.contains("main window shown")) << debug.toStdString();
    }

    // Screenshots until `ready` holds (bounded); the last one is kept beside the test for people
    // to look at.
    QImage screenUntil(const std::function<bool(const QImage&)>& ready, const QString& keepAs)
    {
        QImage screen;
        QElapsedTimer waited;
        waited.start();
        do {
            screen = display.screenshot();
        } while (!(screen.isNull() || ready(screen)) && waited.elapsed() < kPaintTimeoutMs);
        if (!screen.isNull())
            screen.save(QDir::current().filePath(keepAs));
        return screen;
    }

    XDisplay display;
    ProgramHome home;
    QProcess program;
    QByteArray debug;
};

TEST_F(ProgramOnScreen, LoadedFileShowsItsPageAndCtrlTabStepsToTheWelcomePage)
{
    const QString file = home.path() + "/cellar.mkb";
    ASSERT_TRUE(WriteDataFile(file, 5, 12));
    start({"--load", file});

    // Opened from the welcome page, the new page is the active one.
    const QImage page = screenUntil(
        [](const QImage& screen) { return FirstTrackPixels(screen) > 100; }, "program_load.png");
    ASSERT_FALSE(page.isNull()) << display.failure().toStdString();
    EXPECT_GT(FirstTrackPixels(page), 100);

    ASSERT_TRUE(display.sendKeys("^mKestra_V4 - ", "ctrl+Tab")) << display.failure().toStdString();
    const QImage welcome = screenUntil(
        [](const QImage& screen) { return FirstTrackPixels(screen) == 0; }, "program_welcome.png");
    ASSERT_FALSE(welcome.isNull()) << display.failure().toStdString();
    EXPECT_EQ(FirstTrackPixels(welcome), 0);
}

TEST_F(ProgramOnScreen, HelpEndsTheProgramAlsoAfterAFailedLoad)
{
    const QString missing = home.path() + "/missing.mkb";
    start({"--help", "--load", missing});
    // The failure box runs its own event loop; once it is answered the program ends.
    ASSERT_TRUE(display.sendKeys("^mKestra_V4$", "Return")) << display.failure().toStdString();
    ASSERT_TRUE(program.waitForFinished(kEndTimeoutMs));
    EXPECT_EQ(program.exitCode(), 0);
}

// The desktop ties the window to the installed entry by its class and shows the window's icon.
TEST_F(ProgramOnScreen, WindowCarriesTheEntrysClassAndAnIcon)
{
    QFile entry(QStringLiteral(MKESTRA_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QByteArray entryClass;
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("StartupWMClass="))
            entryClass = line.mid(int(qstrlen("StartupWMClass=")));
    ASSERT_FALSE(entryClass.isEmpty());
    start({});

    const QByteArray windowClass = display.windowProperty("^mKestra_V4 - ", "WM_CLASS");
    EXPECT_TRUE(windowClass.endsWith(", \"" + entryClass + '"'))
        << windowClass.toStdString() << display.failure().toStdString();
    const QByteArray icon = display.windowProperty("^mKestra_V4 - ", "_NET_WM_ICON");
    EXPECT_TRUE(icon.startsWith("_NET_WM_ICON(CARDINAL) ="))
        << icon.toStdString() << display.failure().toStdString();
}

} // namespace
