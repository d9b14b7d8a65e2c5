/*
 * Checks access to variables, user, clock and program path through environment(), and the standard
 * folders derived from it. Constructing a FakeEnvironment makes it the current environment, and
 * its destruction brings the previous one back, so its scope decides what the code sees. The
 * system test works on the real process variables and has to put back what it changes.
 */
#include "core/platform/special_folders.h"
#include "core/text/datetime.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/fake_environment.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Environment, FakeReplacesTheSystemAndRestoresIt)
{
    const QString realHome = environment().homeFolder();
    {
        FakeEnvironment fake;
        EXPECT_EQ(&environment(), &fake);
        EXPECT_EQ(GetEnvironmentVariable("HOME"), "");
        // variable() tells an unset variable (nullopt) from one set to an empty text, while
        // GetEnvironmentVariable returns an empty string for an unset one.
        EXPECT_EQ(environment().variable("HOME"), std::nullopt);
        fake.setVariable("APPDATA", "");
        EXPECT_EQ(environment().variable("APPDATA"), QString(""));
        fake.setVariable("MKESTRABASE", "/data/base");
        EXPECT_EQ(GetEnvironmentVariable("MKESTRABASE"), "/data/base");
        fake.unsetVariable("MKESTRABASE");
        EXPECT_EQ(GetEnvironmentVariable("MKESTRABASE"), "");
        fake.setNow(EncodeDate(2024, 1, 5));
        EXPECT_EQ(environment().now(), EncodeDate(2024, 1, 5));
        EXPECT_EQ(ProgramFolder(), "/opt/mkestra/bin");
    }
    // The fake went out of scope at the brace above, so the system environment must be current
    // again.
    EXPECT_NE(dynamic_cast<SystemEnvironment*>(&environment()), nullptr);
    EXPECT_EQ(environment().homeFolder(), realHome);
}

TEST(Environment, SystemEnvironmentReadsTheProcess)
{
    SystemEnvironment system;
    system.setVariable("MKESTRA_TEST_VARIABLE", QString::fromUtf8("wert ä"));
    EXPECT_EQ(system.variable("MKESTRA_TEST_VARIABLE"), QString::fromUtf8("wert ä"));
    system.unsetVariable("MKESTRA_TEST_VARIABLE");
    EXPECT_EQ(system.variable("MKESTRA_TEST_VARIABLE"), std::nullopt);
    EXPECT_TRUE(QFileInfo(system.programPath()).isExecutable());
    EXPECT_FALSE(system.userName().isEmpty());
    // $USER names the user; without it the account the program runs as.
    const std::optional<QString> user = system.variable("USER");
    system.setVariable("USER", "messtechnik");
    EXPECT_EQ(system.userName(), "messtechnik");
    system.unsetVariable("USER");
    EXPECT_FALSE(system.userName().isEmpty());
    if (user)
        system.setVariable("USER", *user);
    // The clock is local time within the calendar.
    const DateTimeParts now = DecodeDateTime(system.now());
    EXPECT_GE(now.year, 2000);
}

TEST(SpecialFolders, FollowTheVariablesElseTheHomeFolder)
{
    FakeEnvironment fake;
    // Without a home folder the per-user folders are empty rather than paths relative to the
    // working directory; the shared and temporary folders have fixed defaults.
    EXPECT_EQ(LocalAppDataFolder(), "");
    EXPECT_EQ(RoamingAppDataFolder(), "");
    EXPECT_EQ(CacheFolder(), "");
    EXPECT_EQ(AllUsersAppDataFolder(), "/var/lib");
    EXPECT_EQ(TempFolder(), "/tmp");

    // A trailing slash is dropped before the rest is appended, so no double slash appears.
    fake.setVariable("HOME", "/home/op/");
    EXPECT_EQ(LocalAppDataFolder(), "/home/op/.local/share");
    EXPECT_EQ(RoamingAppDataFolder(), "/home/op/.config");
    EXPECT_EQ(CacheFolder(), "/home/op/.cache");

    // These variables win over HOME, which is still set, and lose their trailing slash too.
    fake.setVariable("XDG_DATA_HOME", "/x/data/");
    fake.setVariable("XDG_CONFIG_HOME", "/x/config");
    fake.setVariable("XDG_CACHE_HOME", "/x/cache/");
    fake.setVariable("ProgramData", "/x/all");
    fake.setVariable("TMPDIR", "/x/tmp/");
    EXPECT_EQ(LocalAppDataFolder(), "/x/data");
    EXPECT_EQ(RoamingAppDataFolder(), "/x/config");
    EXPECT_EQ(CacheFolder(), "/x/cache");
    EXPECT_EQ(AllUsersAppDataFolder(), "/x/all");
    EXPECT_EQ(TempFolder(), "/x/tmp");

    // An empty variable counts as not set.
    fake.setVariable("XDG_DATA_HOME", "");
    EXPECT_EQ(LocalAppDataFolder(), "/home/op/.local/share");
}
