/*
 * Checks a registry of keys and typed values that is kept in folders on disk, with backslash paths
 * as in the Windows registry. The fixture directs both roots into a temporary folder, so each test
 * starts with an empty store and leaves the user's settings alone. A Registry object first opens a
 * key and then reads or writes values in it. Several objects on one root see each other's changes,
 * which the tests use to read back through a second object what the first one wrote.
 */
#include "core/platform/registry.h"
#include "core/text/datetime.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/fake_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every registry root lies in a temporary folder.
class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes the framework skip the test body, so no test runs
        // without its temporary folder.
        ASSERT_TRUE(dir_.isValid());
        fake_.setVariable("MKESTRA_REGISTRY_DIR", dir_.path());
    }

    // Members are destroyed in reverse order, so the fake environment goes first and the folder it
    // names is removed after it.
    QTemporaryDir dir_;
    FakeEnvironment fake_;
};

} // namespace

TEST_F(RegistryTest, RootsFollowTheEnvironment)
{
    EXPECT_EQ(RegistryRootFolder(RegistryRoot::CurrentUser), dir_.path() + "/HKCU");
    EXPECT_EQ(RegistryRootFolder(RegistryRoot::LocalMachine), dir_.path() + "/HKLM");
    // Without the override the user's root follows the configuration folder, while the machine
    // root is a fixed path.
    fake_.unsetVariable("MKESTRA_REGISTRY_DIR");
    fake_.setVariable("XDG_CONFIG_HOME", "/x/config");
    EXPECT_EQ(RegistryRootFolder(RegistryRoot::CurrentUser), "/x/config/QUELT/registry");
    EXPECT_EQ(RegistryRootFolder(RegistryRoot::LocalMachine), "/etc/QUELT/registry");
    fake_.unsetVariable("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryRootFolder(RegistryRoot::CurrentUser), "");
    // With neither variable nor home folder the root is empty, and opening fails even though
    // creation is requested.
    Registry nowhere(RegistryRoot::CurrentUser);
    EXPECT_FALSE(nowhere.OpenKey("Software\\QUELT", true));
}

TEST_F(RegistryTest, StoresStringsAndIntegersPerKey)
{
    Registry reg(RegistryRoot::CurrentUser);
    EXPECT_FALSE(reg.OpenKey("Software\\QUELT\\mKestra\\8\\Connectivity", false));
    // The leading backslash makes the path start at the root; CurrentPath reports it without that
    // backslash.
    ASSERT_TRUE(reg.OpenKey("\\Software\\QUELT\\mKestra\\8\\Connectivity", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\QUELT\\mKestra\\8\\Connectivity");
    reg.WriteString("Host", "127.0.0.1");
    reg.WriteInteger("Port", 8080);
    reg.WriteInteger("Negative", -5);
    // The empty name is a value of its own, the key's default value.
    reg.WriteString("", "default value");
    reg.WriteString("Empty", "");
    reg.WriteString("Exact", " \"as typed\" ");

    Registry other(RegistryRoot::CurrentUser);
    // Key and value names are found regardless of case.
    ASSERT_TRUE(other.OpenKeyReadOnly("software\\quelt\\MKESTRA\\8\\connectivity"));
    EXPECT_EQ(other.ReadString("host"), "127.0.0.1");
    EXPECT_EQ(other.ReadInteger("PORT"), 8080);
    EXPECT_EQ(other.ReadInteger("Negative"), -5);
    EXPECT_EQ(other.ReadString(""), "default value");
    EXPECT_TRUE(other.ValueExists("Empty"));
    EXPECT_EQ(other.ReadString("Empty"), "");
    EXPECT_EQ(other.ReadString("Exact"), " \"as typed\" ");
    EXPECT_EQ(other.ReadString("Missing"), "");
    EXPECT_FALSE(other.ValueExists("Missing"));
    // Strings come before integers, each group in the order of writing, so Port follows Exact
    // although it was written earlier.
    EXPECT_EQ(other.GetValueNames(),
              QStringList({"Host", "", "Empty", "Exact", "Port", "Negative"}));
    EXPECT_THROW(other.ReadInteger("Host"), ERegistryException);
    EXPECT_THROW(other.ReadString("Port"), ERegistryException);
    EXPECT_THROW(other.ReadInteger("Missing"), ERegistryException);
    // On a key opened read-only a write throws, but a deletion just returns false.
    EXPECT_THROW(other.WriteString("Host", "x"), ERegistryException);
    EXPECT_FALSE(other.DeleteValue("Host"));

    // A value changes its type when written with the other one.
    reg.WriteString("Port", "auto");
    EXPECT_EQ(other.ReadString("Port"), "auto");
    EXPECT_TRUE(reg.DeleteValue("Port"));
    EXPECT_FALSE(reg.DeleteValue("Port"));
    EXPECT_FALSE(other.ValueExists("Port"));
}

TEST_F(RegistryTest, KeepsFloatsAndDateTimesAsTheirBytes)
{
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("Software\\QUELT\\Typed", true));
    // 0.1 has no exact binary form; storing the eight bytes of the double instead of a decimal
    // text lets the exact comparison below hold.
    reg.WriteFloat("Factor", 0.1);
    reg.WriteDateTime("Stamp", EncodeDateTime({2024, 1, 5, 9, 3, 7, 45}));
    reg.WriteBool("Flag", true);
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // text at once.
    reg.WriteBinaryData("Raw", QByteArray("\x00\xff\x10", 3));

    Registry other(RegistryRoot::CurrentUser);
    ASSERT_TRUE(other.OpenKeyReadOnly("Software\\QUELT\\Typed"));
    EXPECT_EQ(other.ReadFloat("Factor"), 0.1);
    EXPECT_EQ(other.ReadBinaryData("Factor").size(), 8);
    EXPECT_EQ(DecodeDateTime(other.ReadDateTime("Stamp")),
              (DateTimeParts{2024, 1, 5, 9, 3, 7, 45}));
    EXPECT_TRUE(other.ReadBool("Flag"));
    // A bool is stored as an integer, so true can also be read as 1.
    EXPECT_EQ(other.ReadInteger("Flag"), 1);
    EXPECT_EQ(other.ReadBinaryData("Raw"), QByteArray("\x00\xff\x10", 3));
    // Three bytes cannot be a double, so the size counts as well as the type.
    EXPECT_THROW(other.ReadFloat("Raw"), ERegistryException);
    EXPECT_THROW(other.ReadFloat("Flag"), ERegistryException);
    EXPECT_THROW(other.ReadString("Factor"), ERegistryException);
    EXPECT_THROW(other.ReadBool("Missing"), ERegistryException);
    // A text that would break the value file is refused, and the old value stays.
    reg.WriteString("Text", "one line");
    EXPECT_THROW(reg.WriteString("Text", "two\nlines"), ERegistryException);
    EXPECT_EQ(other.ReadString("Text"), "one line");
}

TEST_F(RegistryTest, OpensRelativeKeysAndListsSubkeys)
{
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("Software\\QUELT", true));
    // Without a leading backslash the path continues from the open key, here Software\QUELT.
    ASSERT_TRUE(reg.OpenKey("mKestra\\8", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\QUELT\\mKestra\\8");
    ASSERT_TRUE(reg.OpenKey("\\Software\\QUELT\\Other", true));
    ASSERT_TRUE(reg.OpenKey("\\Software\\QUELT", false));
    // The list holds direct subkeys, so the 8 below mKestra is absent. The order is not that of
    // creation: Other was made after mKestra.
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Other", "mKestra"}));
    EXPECT_TRUE(reg.KeyExists("MKESTRA\\8"));
    EXPECT_TRUE(reg.KeyExists("\\Software"));
    EXPECT_FALSE(reg.KeyExists("mKestra\\9"));
    // A differently spelt path opens the existing key instead of a second one.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\quelt\\MKESTRA", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\QUELT\\mKestra");
    // On a file system that respects case, a second spelling would show up here as another folder
    // beside Software.
    EXPECT_EQ(QDir(dir_.path() + "/HKCU").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Software"});
}

TEST_F(RegistryTest, DeletesKeysWithEverythingBelow)
{
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software\\QUELT\\mKestra\\8", true));
    reg.WriteString("Workspace", "/w");
    // Moving up to the parent makes "mKestra" a relative path and keeps the open key outside the
    // part being deleted.
    ASSERT_TRUE(reg.OpenKey("\\Software\\QUELT", false));
    EXPECT_TRUE(reg.DeleteKey("mKestra"));
    EXPECT_FALSE(reg.KeyExists("mKestra"));
    EXPECT_TRUE(reg.HasCurrentKey());
    EXPECT_FALSE(reg.DeleteKey("mKestra"));
    // Deleting the open key closes it.
    EXPECT_TRUE(reg.DeleteKey("\\Software\\QUELT"));
    EXPECT_FALSE(reg.HasCurrentKey());
    // The root itself cannot be deleted.
    EXPECT_FALSE(reg.DeleteKey("\\"));
}

TEST_F(RegistryTest, KeyPathsStayInsideTheRoot)
{
    Registry reg(RegistryRoot::CurrentUser);
    // Dot parts are refused even when creation is requested. From the HKCU folder two steps up
    // would end beside the temporary folder, which is where the last check looks.
    EXPECT_FALSE(reg.OpenKey("..\\..\\escape", true));
    EXPECT_FALSE(reg.OpenKey("Software\\.\\x", true));
    EXPECT_FALSE(reg.DeleteKey(".."));
    EXPECT_FALSE(QDir(dir_.path() + "/../escape").exists());
}

TEST_F(RegistryTest, ReadOnlyRegistryCreatesAndChangesNothing)
{
    Registry writer(RegistryRoot::LocalMachine);
    ASSERT_TRUE(writer.OpenKey("Software\\QUELT", true));
    writer.WriteInteger("Installed", 1);

    Registry reader(RegistryRoot::LocalMachine, true);
    // A read-only registry ignores the wish to create: a missing key fails to open, while an
    // existing one opens as usual.
    EXPECT_FALSE(reader.OpenKey("Software\\QUELT\\New", true));
    ASSERT_TRUE(reader.OpenKey("Software\\QUELT", true));
    EXPECT_EQ(reader.ReadInteger("Installed"), 1);
    EXPECT_THROW(reader.WriteInteger("Installed", 2), ERegistryException);
    EXPECT_FALSE(reader.DeleteKey("\\Software"));
    EXPECT_FALSE(QDir(dir_.path() + "/HKLM/Software/QUELT/New").exists());
    // Work on the machine root does not create the user's root folder.
    EXPECT_FALSE(QDir(dir_.path() + "/HKCU").exists());
}

TEST_F(RegistryTest, WritesWithoutAnOpenKeyAreRefused)
{
    Registry reg(RegistryRoot::CurrentUser);
    // Without an open key a write has no place to go and throws, whereas reading and listing
    // return empty results.
    EXPECT_THROW(reg.WriteString("A", "1"), ERegistryException);
    EXPECT_EQ(reg.ReadString("A"), "");
    EXPECT_TRUE(reg.GetValueNames().isEmpty());
    EXPECT_TRUE(reg.GetKeyNames().isEmpty());
}
