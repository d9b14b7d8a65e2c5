/*
 * Checks the INI and the registry settings store through their common interface, and the INI text
 * kept inside the program file. A manager is first pointed at a section with InitWriteLocation or
 * InitReadLocation, and the value calls after it refer to that section; SaveToFile ends the
 * writing. Failed reads are compared through the message templates handed in, which the managers
 * fill with the missing names. Files, registry and program path come from the SettingsSandbox
 * fixture.
 */
#include "core/settings/access_managers.h"
#include "core/text/datetime.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <memory>

namespace {

// The placeholder takes the section name; in the value template the section comes first, then the
// value.
const QString kSectionTemplate = QStringLiteral("no section %s");
const QString kValueTemplate = QStringLiteral("no value %s / %s");

// Returns a fixed text when nothing is thrown, so a missing exception fails the comparison with a
// readable result. Other exception types pass through.
class AccessManagersTest : public SettingsSandbox
{
public:
    // The message of the ELoadConfigException that `read` raises.
    template <typename Read> static QString loadError(Read&& read)
    {
        try {
            read();
        } catch (const ELoadConfigException& e) {
            return e.Message();
        }
        return QStringLiteral("(no ELoadConfigException)");
    }
};

} // namespace

TEST_F(AccessManagersTest, BothKindsKeepTypedValues)
{
    const TDateTime stamp = EncodeDateTime({2025, 3, 1, 10, 15, 0, 0});
    // Both kinds run through the same body; `make` builds a fresh manager for writing or reading.
    struct Store
    {
        const char* name;
        std::function<std::unique_ptr<TCustomAccessManager>(bool readMode)> make;
    };
    const QString ini = path("typed.ini");
    // The INI manager has no use for the read mode and ignores it; the registry manager passes it
    // on.
    const Store stores[] = {
        {"INI", [&](bool) { return std::make_unique<TINIAccessManager>(ini, false); }},
        {"registry",
         [](bool readMode) {
             return std::make_unique<TRegAccessManager>(RegistryRoot::CurrentUser,
                                                        "Software\\QUELT\\Test", readMode);
         }},
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.name);
        {
            // The writer is destroyed at the end of this scope, so the reader below sees only what
            // was really stored.
            auto writer = store.make(false);
            EXPECT_TRUE(writer->InitWriteLocation("Directories", kSectionTemplate));
            writer->WriteString("Text", QString::fromUtf8("Größe"));
            writer->WriteInteger("Number", -42);
            writer->WriteBool("Yes", true);
            writer->WriteBool("No", false);
            writer->WriteFloat("Float", 0.25);
            writer->WriteDateTime("Stamp", stamp);
            writer->WriteDate("Day", EncodeDate(2025, 3, 1));
            // 1899-12-30 is day zero of the TDateTime count, so this value is a time of day alone:
            // 10:15 is about 0.427 of a day.
            writer->WriteTime("Time", EncodeDateTime({1899, 12, 30, 10, 15, 0, 0}));
            // The registry writer is handed the INI path too, and must leave that file alone: the
            // check after the loop still finds the INI text there.
            writer->SaveToFile(ini, false);
        }
        auto reader = store.make(true);
        EXPECT_TRUE(reader->InitReadLocation("Directories", kSectionTemplate));
        EXPECT_EQ(reader->ReadString("Text", kValueTemplate), QString::fromUtf8("Größe"));
        EXPECT_EQ(reader->ReadInteger("Number", kValueTemplate), -42);
        EXPECT_TRUE(reader->ReadBool("Yes", kValueTemplate));
        EXPECT_FALSE(reader->ReadBool("No", kValueTemplate));
        EXPECT_EQ(reader->ReadFloat("Float", kValueTemplate), 0.25);
        EXPECT_EQ(reader->ReadDateTime("Stamp", kValueTemplate), stamp);
        EXPECT_EQ(reader->ReadDate("Day", kValueTemplate), EncodeDate(2025, 3, 1));
        EXPECT_EQ(reader->ReadTime("Time", kValueTemplate),
                  EncodeDateTime({1899, 12, 30, 10, 15, 0, 0}));
    }
    // The INI file holds Booleans as 1 and 0.
    const QByteArray text = readFile(ini);
    // The line ends are part of the expectation: the file is written with CR LF.
    EXPECT_TRUE(text.contains("Yes=1\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("No=0\r\n"));
}

TEST_F(AccessManagersTest, MissingSectionsAndValuesNameWhatIsMissing)
{
    writeFile(path("store.ini"), "[Directories]\r\nNumber=abc\r\n");
    TINIAccessManager ini(path("store.ini"), false);
    EXPECT_EQ(loadError([&] { ini.InitReadLocation("Other", kSectionTemplate); }),
              "no section Other");
    // The file spells the section "Directories", so the lookup ignores case. The message below
    // repeats the name as it was asked for, not as it is stored.
    ASSERT_TRUE(ini.InitReadLocation("directories", kSectionTemplate));
    // A value that does not convert reads as the default.
    EXPECT_EQ(ini.ReadInteger("Number", kValueTemplate), 0);
    EXPECT_EQ(loadError([&] { ini.ReadString("Missing", kValueTemplate); }),
              "no value directories / Missing");

    Registry writer(RegistryRoot::CurrentUser);
    // The key is made directly, with a leading backslash; the manager names the same key without
    // one and finds it.
    ASSERT_TRUE(writer.OpenKey("\\Software\\QUELT\\Test\\Directories", true));
    writer.WriteString("Text", "x");
    TRegAccessManager reg(RegistryRoot::CurrentUser, "Software\\QUELT\\Test", true);
    // The registry manager reports the full key path, where the INI manager reports just the
    // section.
    EXPECT_EQ(loadError([&] { reg.InitReadLocation("Other", kSectionTemplate); }),
              "no section Software\\QUELT\\Test\\Other");
    ASSERT_TRUE(reg.InitReadLocation("Directories", kSectionTemplate));
    EXPECT_EQ(loadError([&] { reg.ReadInteger("Missing", kValueTemplate); }),
              "no value Software\\QUELT\\Test\\Directories / Missing");
    // A value of another type is the registry's own error.
    EXPECT_THROW(reg.ReadInteger("Text", kValueTemplate), ERegistryException);
    // Read mode cannot create a key for writing.
    EXPECT_THROW(reg.InitWriteLocation("New", kSectionTemplate), ESaveConfigException);
}

TEST_F(AccessManagersTest, ThePayloadIsINITextInTheSystemCodePage)
{
    struct Case
    {
        const char* name;
        QByteArray payload;
    };
    // The UTF-16 text holds zero bytes, so its length has to be given: mark 1, "[S]" 3, line end
    // 2, "Name=" 5, "Müller" 6 and line end 2 make 19 units, or 38 bytes.
    const Case cases[] = {
        {"Windows-1252", "[S]\r\nName=M\xfcller\r\n"},
        {"UTF-8 with a mark", "\xef\xbb\xbf[S]\r\nName=M\xc3\xbcller\r\n"},
        {"UTF-16 with a mark",
         QByteArray(reinterpret_cast<const char*>(u"\ufeff[S]\r\nName=M\u00fcller\r\n"), 38)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a fresh program file, so no payload of the round before is left
        // in it.
        writeFile(programPath(), programBytes());
        {
            // The scope ends the stream before the manager opens the same file.
            TZqExeDataStream stream(programPath(), kExeDataSignature);
            stream.Write(c.payload);
        }
        TINIAccessManager ini(programPath(), true);
        ASSERT_TRUE(ini.InitReadLocation("S", kSectionTemplate));
        EXPECT_EQ(ini.ReadString("Name", kValueTemplate), QString::fromUtf8("Müller"));
    }
    // Saving writes the whole text back as Windows-1252 and restarts the program.
    TINIAccessManager ini(programPath(), true);
    // The program file still carries the UTF-16 payload of the last case, so the single-byte
    // umlauts expected below show that the old text is converted along with the new value.
    ini.InitWriteLocation("S", kSectionTemplate);
    ini.WriteString("Ort", QString::fromUtf8("Köln"));
    ini.SaveToFile(programPath(), true);
    EXPECT_EQ(restarts_.size(), 1);
    TZqExeDataStream stream(true, kExeDataSignature);
    EXPECT_EQ(stream.ReadAll(), "[S]\r\nName=M\xfcller\r\nOrt=K\xf6ln\r\n");
}
