/*
 * Checks the helpers that describe the workstation and the running program: cleaned names, the
 * instance ID, the process start time, the user and host name, and the fixed shortcut table. The
 * instance ID joins a cleaned program name, a process ID and a start time with "_". The start time
 * is read from a procfs folder, which one test replaces by a temporary one with files of its own,
 * and the names come from a fake environment.
 */
#include "tests/support/fake_environment.h"
#include "ui/logic/shortcuts.h"
#include "ui/logic/workstation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(Workstation, RemovesExactlyTheUriReservedCharacters)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    // The first text puts one of the 18 reserved characters between each two of its 19 letters.
    // The percent sign is not among them and stays.
    const Case cases[] = {
        {QStringLiteral("a!b#c$d&e'f(g)h*i+j,k/l:m;n=o?p@q[r]s"),
         QStringLiteral("abcdefghijklmnopqrs")},
        {QStringLiteral("plain-text_v1.2~x"), QStringLiteral("plain-text_v1.2~x")},
        {QStringLiteral("caf\u00e9 \u20ac%"), QStringLiteral("caf\u00e9 \u20ac%")},
        {QStringLiteral("!#$&'()*+,/:;=?@[]"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RemoveUriReservedChars(c.text), c.expected);
    }
}

TEST(Workstation, InstanceIdHasTheFormTheServiceMatches)
{
    struct Case
    {
        QString name;
        std::int64_t pid, start;
        QString expected;
    };
    // The name also loses "-", "_" and blanks, so the "_" left in the ID are the two separators:
    // "My-App v2_x" becomes "MyAppv2x".
    const Case cases[] = {
        {QStringLiteral("My-App v2_x"), 4242, 1700000000,
         QStringLiteral("MyAppv2x_4242_1700000000")},
        {QStringLiteral("a_b-c d/e?"), 1, 0, QStringLiteral("abcde_1_0")},
        {QStringLiteral("Probe"), 7, -1, QStringLiteral("Probe_7_-1")},
    };
    const QRegularExpression pattern(QString::fromLatin1(kInstanceIdPattern));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString id = MakeInstanceId(c.name, c.pid, c.start);
        EXPECT_EQ(id, c.expected);
        // A start time of -1, the value for one that could not be read, still gives an ID, but its
        // minus sign keeps it from matching the pattern.
        EXPECT_EQ(pattern.match(id).hasMatch(), c.start >= 0);
    }
}

TEST(Workstation, InstanceIdWithoutANameNamesTheProgramFile)
{
    // The test program is test_ui_logic; its "_" goes, as any "_" of a program name would.
    const QString id = MakeInstanceId(QString(), 12, 34);
    EXPECT_EQ(id, QStringLiteral("testuilogic_12_34"));
    // Process ID and start time are those of the running test here, so just the name part can be
    // compared.
    EXPECT_TRUE(MakeInstanceId(QString()).startsWith(QStringLiteral("testuilogic_")));
}

TEST(Workstation, ProcessStartTimeComesFromProcfs)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const auto write = [&](const QString& path, const QByteArray& text) {
        QDir(proc.path()).mkpath(QFileInfo(proc.filePath(path)).path());
        QFile file(proc.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The start time in a stat file counts clock ticks since boot. Writing 250 * hz makes it 250
    // seconds on any system, and with btime 1700000000 the result is 1700000250.
    const long hz = sysconf(_SC_CLK_TCK);
    write(QStringLiteral("stat"), "cpu 1 2 3\nbtime 1700000000\nprocesses 9\n");
    // The command name holds blanks and a ")": fields count from the last one.
    const QByteArray fields = " S 1 1 1 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 " +
                              QByteArray::number(static_cast<qlonglong>(250 * hz)) + " 1000 50\n";
    // The command name here is "my prog) x"; counting from its first ")" would take the wrong
    // field for the start time.
    write(QStringLiteral("77/stat"), "77 (my prog) x)" + fields);
    write(QStringLiteral("78/stat"), "78 (short) S 1 1");
    write(QStringLiteral("79/stat"), "79 no parenthesis");

    struct Case
    {
        std::int64_t pid;
        std::int64_t expected;
    };
    // Too few fields, no parenthesis and no file at all, as for process 80, each end in -1 rather
    // than in a wrong time.
    const Case cases[] = {{77, 1700000250}, {78, -1}, {79, -1}, {80, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        EXPECT_EQ(GetProcessStartUnixTime(c.pid, proc.path()), c.expected);
    }

    // Overwrites the file without its btime line: ticks since boot cannot be turned into a date
    // then, not even for process 77.
    write(QStringLiteral("stat"), "cpu 1 2 3\n");
    EXPECT_EQ(GetProcessStartUnixTime(77, proc.path()), -1);
}

TEST(Workstation, OwnProcessStartedBeforeNowAndAfterBoot)
{
    const std::int64_t start = GetProcessStartUnixTime(getpid());
    // A time still counted from boot would fall far below this bound. The extra second above
    // allows for rounding, as boot time and current time are whole seconds.
    EXPECT_GT(start, 1500000000);
    EXPECT_LE(start, QDateTime::currentSecsSinceEpoch() + 1);
}

TEST(Workstation, UserAndHostNamesComeFromTheEnvironment)
{
    FakeEnvironment environment;
    environment.setUserName(QStringLiteral("Anna"));
    environment.setComputerName(QStringLiteral("messplatz-3.labor.example"));
    EXPECT_EQ(GetWindowsUserName(), QStringLiteral("Anna"));
    // The host name ends at the first dot; the domain is cut off.
    EXPECT_EQ(GetDnsHostName(), QStringLiteral("messplatz-3"));
    // A name the system does not tell is an error the caller reports, not an empty identity.
    environment.setUserName(QString());
    environment.setComputerName(QString());
    EXPECT_THROW(GetWindowsUserName(), std::system_error);
    EXPECT_THROW(GetDnsHostName(), std::system_error);
}

TEST(Workstation, ShortcutTableInItsFixedOrder)
{
    QStringList texts;
    // Joining the texts checks order, number and keys in one comparison; PortableText keeps them
    // independent of the system's language.
    for (const QKeyCombination keys : IO_Shortcuts())
        texts << QKeySequence(keys).toString(QKeySequence::PortableText);
    EXPECT_EQ(texts.join(QLatin1Char(' ')),
              QStringLiteral("Ctrl+O Ctrl+S Ctrl+Shift+S Ctrl+F Ctrl+P F1 F2 Ctrl+C Ctrl+X Ctrl+V "
                             "Ctrl+Z Ctrl+Y Ctrl+Tab Ctrl+Shift+Tab Ctrl+Right Ctrl+Left F10 F11 "
                             "F12 Ctrl+,"));
}
