/*
 * Checks ini reading and writing at two levels: MemIniFile on text held in memory, and IniFile on
 * real files in temporary folders. The in-memory tests compare the full text after changes, so
 * order, spelling and line ends count as much as the values. The file tests mostly open a fresh
 * IniFile for each check, so that the answer comes from disk and not from the object that wrote
 * it. Tests of failing writes run their body in a forked child through RunRestricted, and the
 * parent then looks at what is left in the folder.
 */
#include "core/text/ini_file.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected content fails in both cases.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when `file` goes out of scope, so the bytes have been handed over before the
// test opens the path again.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion returns from this helper only, which is why the helper is void; the
    // calling test is marked as failed but goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What keeps a child process from writing as it wants.
enum class Restriction {
    // Files cannot grow beyond a few bytes, as on a full disk.
    FileSizeLimit,
    // File permissions apply: a child of root runs as "nobody".
    Unprivileged,
};

// Changes the calling process for good: neither the lowered limit nor the dropped user can be
// taken back by an unprivileged process. Call it only in a child.
bool Restrict(Restriction restriction)
{
    if (restriction == Restriction::FileSizeLimit) {
        // A write past the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 4 bytes. The text "[S]\r\nK=new\r\n" has 12 bytes, so
        // writing it starts and then fails part of the way.
        const rlimit limit{4, 4};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // A user other than root is already bound by file permissions, so there is nothing to drop.
    if (geteuid() != 0)
        return true;
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    // The group must go first: once setuid has given up root, setgid would be refused and the
    // child would keep root's group.
    return setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs `body` in a child process under the restriction; true when the child could be
// restricted and `body` returned true there. Restrictions that hold for the whole process stay
// out of the test program, and a test run as root still meets the permissions it tests.
bool RunRestricted(Restriction restriction, const std::function<bool()>& body)
{
    // Output still in the stdio buffers would be copied by fork and could then be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The code stays 2 when something throws, 1 means that the restriction failed or `body`
        // returned false, and 0 is success. The parent treats 1 and 2 alike.
        int code = 2;
        try {
            // `body` does not run when the restriction could not be set. It has to report through
            // its return value, because a failed expectation would be recorded only in the child's
            // copy of the test program.
            code = Restrict(restriction) && body() ? 0 : 1;
        } catch (...) {
        }
        // No exit handlers or leak check in the copy of the test program.
        std::_Exit(code);
    }
    int status = 0;
    // A child ended by a signal has no exit code, so WIFEXITED must hold before WEXITSTATUS means
    // anything; such a child counts as a failure.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lets everyone into the test's folder (temporary folders are the owner's only).
void OpenToAll(const QString& folder)
{
    // The child may run as another user after Restrict. It needs the execute right to reach files
    // inside the folder and the write right to create or rename them there.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);
}

// One text with many irregularities: a byte order mark, LF and CRLF mixed, a blank after a value,
// a key and a section repeated in other case, and a line without "=".
const char* const kSample = "\xEF\xBB\xBF; settings\n"
                            "[Directories]\n"
                            "WorkDirectory = /home/op/work \n"
                            "SelectedDirectory=20\r\n"
                            "workdirectory=/ignored\n"
                            "\n"
                            "[View]\n"
                            "Scale=1.5\n"
                            "Broken line\n"
                            "[directories]\n"
                            "Extra=1\n";

} // namespace

TEST(IniDocument, ReadsProfileTextCaseInsensitively)
{
    const MemIniFile ini(QString::fromUtf8(kSample));
    // The blank at the end of the value is dropped, and the first of the two keys that differ only
    // in case wins over "/ignored".
    EXPECT_EQ(ini.ReadString("DIRECTORIES", "workDirectory", "x"), "/home/op/work");
    EXPECT_EQ(ini.ReadInteger("Directories", "SelectedDirectory", 0), 20);
    EXPECT_EQ(ini.ReadFloat("view", "scale", 0), 1.5);
    // A line without "=" is no key, so asking for it gives the default.
    EXPECT_EQ(ini.ReadString("View", "Broken line", "default"), "default");
    // The first of two sections with the same name counts.
    EXPECT_FALSE(ini.ValueExists("Directories", "Extra"));
    EXPECT_TRUE(ini.SectionExists("VIEW"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Directories", "View"}));
    // The repeated "workdirectory" is listed once, in the spelling of its first line, and "Extra"
    // from the second section is left out.
    EXPECT_EQ(ini.ReadSection("directories"), QStringList({"WorkDirectory", "SelectedDirectory"}));
    EXPECT_EQ(ini.ReadSectionValues("Directories"),
              QStringList({"WorkDirectory=/home/op/work", "SelectedDirectory=20"}));
    EXPECT_TRUE(ini.ReadSection("Missing").isEmpty());
}

TEST(IniDocument, WritesInPlaceKeepingOrderCommentsAndSpelling)
{
    MemIniFile ini(QString::fromUtf8(kSample));
    // Only the first matching line changes. It keeps the file's spelling "WorkDirectory", not the
    // one passed here, and the repeated key stays as it is.
    ini.WriteString("DIRECTORIES", "WORKDIRECTORY", "/new");
    // A new key goes behind the last line of its section but before the empty line that separates
    // it from the next one.
    ini.WriteInteger("directories", "History", 5);
    // A new section is added at the end with an empty line in front, and a true flag is stored as
    // 1.
    ini.WriteBool("New Section", "Flag", true);
    ini.DeleteKey("View", "SCALE");
    EXPECT_EQ(ini.text(), "; settings\r\n"
                          "[Directories]\r\n"
                          "WorkDirectory=/new\r\n"
                          "SelectedDirectory=20\r\n"
                          "workdirectory=/ignored\r\n"
                          "History=5\r\n"
                          "\r\n"
                          "[View]\r\n"
                          "Broken line\r\n"
                          "[directories]\r\n"
                          "Extra=1\r\n"
                          "\r\n"
                          "[New Section]\r\n"
                          "Flag=1\r\n");
    // Both sections of this name must go. If only the first were erased, the second would take its
    // place and SectionExists would find it.
    ini.EraseSection("directories");
    EXPECT_FALSE(ini.SectionExists("Directories"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"View", "New Section"}));
}

TEST(IniDocument, DropsOnePairOfQuotesOnReading)
{
    // A pair is dropped only when the value begins and ends with the same quote character and
    // these are two separate characters. So D, four quotes, keeps two; E, a single quote, stays
    // whole; and F, with two different quotes, is untouched.
    const MemIniFile ini("[S]\nA=\"quoted text\"\nB='x'\nC=\"open\nD=\"\"\"\"\nE=\"\nF='mixed\"\n");
    EXPECT_EQ(ini.ReadString("S", "A", ""), "quoted text");
    EXPECT_EQ(ini.ReadString("S", "B", ""), "x");
    EXPECT_EQ(ini.ReadString("S", "C", ""), "\"open");
    EXPECT_EQ(ini.ReadString("S", "D", ""), "\"\"");
    EXPECT_EQ(ini.ReadString("S", "E", ""), "\"");
    EXPECT_EQ(ini.ReadString("S", "F", ""), "'mixed\"");
    // Listing a section gives the values as they stand in the text, quotes included; only
    // ReadString drops them.
    EXPECT_EQ(ini.ReadSectionValues("S").first(), "A=\"quoted text\"");
}

TEST(IniDocument, TypedValuesFallBackToTheDefault)
{
    MemIniFile ini("[S]\nText=abc\nHex=$10\nZero=0\nTwo=2\nEmpty=\nComma=1,5\n");
    EXPECT_EQ(ini.ReadInteger("S", "Text", 0), 0);
    EXPECT_EQ(ini.ReadInteger("S", "Text", 7), 7);
    // The "$" prefix marks a hexadecimal number, so "$10" is 16.
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 16);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", -3), -3);
    // Flags are read as numbers: 0 is false, another number such as 2 is true, and text that is no
    // number gives the default.
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_TRUE(ini.ReadBool("S", "Text", true));
    EXPECT_FALSE(ini.ReadBool("S", "Empty", false));
    // A key with an empty value exists, so ReadString returns the empty text instead of the
    // default "d".
    EXPECT_TRUE(ini.ValueExists("S", "Empty"));
    EXPECT_EQ(ini.ReadString("S", "Empty", "d"), "");
    // The default settings do not take a comma as decimal separator, so "1,5" is no number here;
    // with the German settings below, the same text gives 1.5.
    EXPECT_EQ(ini.ReadFloat("S", "Comma", -1), -1);
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(ini.ReadFloat("S", "Comma", -1, german), 1.5);

    ini.WriteFloat("S", "F", 0.1);
    ini.WriteBool("S", "B", false);
    // This value does not fit into 32 bits, so the writer has to carry 64 bits all the way to the
    // text.
    ini.WriteInteger("S", "I", -9000000000LL);
    EXPECT_EQ(ini.ReadString("S", "F", ""), "0.1");
    EXPECT_EQ(ini.ReadString("S", "B", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "I", ""), "-9000000000");
}

TEST(IniDocument, DatesAndTimesRoundTripThroughTheirTexts)
{
    TFormatSettings s;
    s.DateSeparator = QLatin1Char('.');
    // The "/" in the pattern stands for DateSeparator, so the dates come out with dots, as in
    // 05.01.2024.
    s.ShortDateFormat = "dd/mm/yyyy";
    MemIniFile ini;
    const TDateTime stamp = EncodeDateTime({2024, 1, 5, 9, 3, 7, 0});
    ini.WriteDateTime("S", "Stamp", stamp, s);
    // All three writers get the same moment; WriteDate and WriteTime each store only their part of
    // it.
    ini.WriteDate("S", "Day", stamp, s);
    ini.WriteTime("S", "Time", stamp, s);
    EXPECT_EQ(ini.text(),
              "[S]\r\nStamp=05.01.2024 09:03:07\r\nDay=05.01.2024\r\nTime=09:03:07\r\n");
    EXPECT_EQ(ini.ReadDateTime("S", "Stamp", 0, s), stamp);
    EXPECT_EQ(ini.ReadDate("S", "Day", 0, s), EncodeDate(2024, 1, 5));
    // A time without a date lies on day zero of TDateTime, which is 30 December 1899.
    EXPECT_EQ(DecodeDateTime(ini.ReadTime("S", "Time", 0, s)),
              (DateTimeParts{1899, 12, 30, 9, 3, 7, 0}));
    // "09:03:07" is no date, so the default comes back instead of a partly read value.
    EXPECT_EQ(ini.ReadDate("S", "Time", -1, s), -1);
    EXPECT_EQ(ini.ReadDateTime("S", "Missing", -1, s), -1);
}

TEST(IniDocument, RefusesWhatWouldBreakTheLineStructure)
{
    MemIniFile ini("[S]\nA=1\n");
    // Taken from text() and not from the literal, because text() turns the LF line ends into CRLF.
    const QString before = ini.text();
    // Written as it is, this value would end its line and start a new section named "Injected".
    EXPECT_THROW(ini.WriteString("S", "A", "1\r\n[Injected]"), EIniFileException);
    // The line would read "B=C=1", and since a key ends at the first "=", it would come back as
    // key "B" with value "C=1".
    EXPECT_THROW(ini.WriteString("S", "B=C", "1"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S", "", "1"), EIniFileException);
    // A line that starts with "[" would be taken for a section header instead of a key.
    EXPECT_THROW(ini.WriteString("S", "[K", "1"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S]x", "K", "1"), EIniFileException);
    EXPECT_THROW(ini.WriteString(" ", "K", "1"), EIniFileException);
    // A refused write must leave no trace, so the text is compared after all six attempts.
    EXPECT_EQ(ini.text(), before);
    // An "=" in a value is fine: the key ends at the first one.
    ini.WriteString("S", "Url", "a=b");
    EXPECT_EQ(MemIniFile(ini.text()).ReadString("S", "Url", ""), "a=b");
}

TEST(IniDocument, LinesEndWithCrLfLfOrCr)
{
    // The second text has no line end after its last line, and the fourth mixes all three kinds.
    // If CRLF counted as two line ends, text() would show additional empty lines.
    for (const char* text :
         {"[S]\r\nA=1\r\nB=2\r\n", "[S]\nA=1\nB=2", "[S]\rA=1\rB=2\r", "[S]\rA=1\r\nB=2\n"}) {
        SCOPED_TRACE(text);
        const MemIniFile ini(QString::fromLatin1(text));
        EXPECT_EQ(ini.ReadSectionValues("S"), QStringList({"A=1", "B=2"}));
        EXPECT_EQ(ini.text(), "[S]\r\nA=1\r\nB=2\r\n");
    }
}

// Only the first mark is dropped. A second one stays as a character before "[S]", so that line is
// no section header and K is not found. Writing must preserve this: if the file were saved with
// just the remaining mark, the next read would drop it and [S] would suddenly count.
TEST(IniFile, DropsExactlyOneByteOrderMarkAndKeepsTheMeaningWhenWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("marks.ini");
    struct Case
    {
        QByteArray bytes;
        bool sectionRead; // whether [S] counts
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF[S]\r\nK=1\r\n", true},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nK=1\r\n", false},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nK=1\r\n", false},
        // Not UTF-8 behind the mark: the rest is Windows-1252.
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nK=\xFC\r\n", false},
    };
    for (const Case& c : cases) {
        // The bytes are traced as hex because byte order marks are invisible in printed text.
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        writeAll(path, c.bytes);
        EXPECT_EQ(IniFile(path).ValueExists("S", "K"), c.sectionRead);
        // The change goes to another section, but the whole file is written again, so the check of
        // K is repeated afterwards.
        IniFile(path).WriteString("Other", "X", "1");
        EXPECT_EQ(IniFile(path).ValueExists("S", "K"), c.sectionRead);
        EXPECT_EQ(IniFile(path).ReadString("Other", "X", ""), "1");
    }
}

TEST(IniFile, WritesEveryChangeAtOnceAsUtf8WithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("user.ini");
    IniFile ini(path);
    // Opening a file that does not exist is no error; reads give their defaults.
    EXPECT_EQ(ini.ReadString("S", "K", "none"), "none");
    ini.WriteString("Settings", "Culture", QString::fromUtf8("de-DE ä"));
    // The new file gets no byte order mark, and "ä" is stored as the UTF-8 bytes C3 A4.
    EXPECT_EQ(readAll(path), QByteArray("[Settings]\r\nCulture=de-DE \xC3\xA4\r\n"));
    ini.WriteInteger("Settings", "SelectedDirectory", 10);
    // A second object reads the value while `ini` is still alive, so the write cannot have waited
    // for its destructor.
    EXPECT_EQ(IniFile(path).ReadInteger("settings", "selecteddirectory", 0), 10);
    // Nothing but the ini file: the temporary file was renamed over it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"user.ini"});
}

TEST(IniFile, SeesChangesMadeByOthers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.ini");
    // Both objects are created before the file exists, so neither can have its later content from
    // the start.
    IniFile first(path);
    IniFile second(path);
    first.WriteString("S", "A", "1");
    EXPECT_EQ(second.ReadString("S", "A", ""), "1");
    second.WriteString("S", "B", "2");
    // `first` has not read the file since `second` added B. It must take in the present content
    // before writing, or B would be lost.
    first.WriteString("S", "C", "3");
    EXPECT_EQ(IniFile(path).ReadSectionValues("S"), QStringList({"A=1", "B=2", "C=3"}));
}

TEST(IniFile, ReadsWindowsFilesWithMarkOrCodePage)
{
    QTemporaryDir dir;
    const QString bom = dir.filePath("bom.ini");
    writeAll(bom, "\xEF\xBB\xBF[S]\r\nK=\xC3\xA4\r\n");
    EXPECT_EQ(IniFile(bom).ReadString("S", "K", ""), QString::fromUtf8("ä"));
    const QString ansi = dir.filePath("ansi.ini");
    // FC, DF and 80 do not form valid UTF-8 here, so the file is read as Windows-1252. There 80 is
    // the euro sign, which tells this code page from Latin-1.
    writeAll(ansi, "[S]\r\nK=Gr\xFC\xDF \x80\r\n");
    EXPECT_EQ(IniFile(ansi).ReadString("S", "K", ""), QString::fromUtf8("Grüß €"));
}

TEST(IniFile, ReplacesTheFileInsteadOfWritingIntoIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeAll(path, "[S]\r\nK=old\r\n");
    // A second name for the old content: writing in place would change it too.
    const QString link = dir.filePath("old-link");
    // A hard link gives the same file content a second name. The "::" is needed because the local
    // variable `link` hides the function.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    IniFile(path).WriteString("S", "K", "new");
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nK=new\r\n"));
    // The link still shows the old content, so the new text went into another file that took over
    // the name.
    EXPECT_EQ(readAll(link), QByteArray("[S]\r\nK=old\r\n"));
}

TEST(IniFile, FailedWritesKeepThePreviousFile)
{
    const std::pair<const char*, Restriction> cases[] = {
        {"folder not writable", Restriction::Unprivileged},
        {"disk full half-way", Restriction::FileSizeLimit},
    };
    for (const auto& [name, restriction] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        // Temporary folders are closed to other users; without this, the unprivileged child could
        // not even reach "locked" inside it.
        OpenToAll(dir.path());
        const QString folder = dir.filePath("locked");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/a.ini";
        writeAll(path, "[S]\r\nK=old\r\n");
        // The folder can be listed and entered but not written, so no new file can be created or
        // renamed in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // Here the folder must not be the obstacle, so that the write gets as far as the size
        // limit.
        if (restriction == Restriction::FileSizeLimit)
            OpenToAll(folder);
        // The child reports success only if the write throws and a read through the same object
        // still gives the old value.
        EXPECT_TRUE(RunRestricted(restriction, [&] {
            IniFile ini(path);
            try {
                ini.WriteString("S", "K", "new");
                return false;
            } catch (const EIniFileException&) {
                return ini.ReadString("S", "K", "") == "old";
            }
        }));
        // Write access is needed again so that the temporary folder can be removed at the end.
        OpenToAll(folder);
        EXPECT_EQ(readAll(path), QByteArray("[S]\r\nK=old\r\n"));
        // Nothing half-written is left beside it.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});
    }
}

TEST(IniFile, AnUnreadableFileIsNeverReplaced)
{
    QTemporaryDir dir;
    // The folder is open to everyone, so that only the unreadable file can keep the write back.
    OpenToAll(dir.path());
    const QString path = dir.filePath("secret.ini");
    writeAll(path, "[S]\r\nK=kept\r\n");
    // Nobody has the read right now, not even the owner. Taking the file for an empty one and
    // renaming a new file over it would be possible in this open folder, and K would be lost.
    QFile::setPermissions(path, QFile::WriteOwner);
    EXPECT_TRUE(RunRestricted(Restriction::Unprivileged, [&] {
        IniFile ini(path);
        // Reading does not throw: a file that cannot be read gives defaults, just as a missing one
        // does.
        if (ini.ReadString("S", "K", "default") != "default")
            return false;
        try {
            ini.WriteString("S", "Other", "1");
            return false;
        } catch (const EIniFileException&) {
            return true;
        }
    }));
    // The read right is given back so that readAll can see the content.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nK=kept\r\n"));
}

TEST(IniFile, WhatCannotBeReadOrWrittenIsReported)
{
    QTemporaryDir dir;
    // A folder in place of the file cannot be read: reads give defaults, writes are refused.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    IniFile unreadable(folder);
    EXPECT_EQ(unreadable.ReadString("S", "K", "default"), "default");
    EXPECT_THROW(unreadable.WriteString("S", "K", "1"), EIniFileException);
    // The refused write has not replaced the folder by a file.
    EXPECT_TRUE(QFileInfo(folder).isDir());

    IniFile nowhere(dir.filePath("missing/folder/a.ini"));
    try {
        nowhere.WriteString("S", "K", "1");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        // The message must contain the path, so that a user can tell which file could not be
        // written.
        EXPECT_NE(std::string(e.what()).find("missing/folder/a.ini"), std::string::npos)
            << e.what();
    }
}

TEST(IniFile, ChangesThatChangeNothingCreateNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("none.ini");
    IniFile ini(path);
    // Removing a section or key that is not there leaves the text as it was, so nothing is written
    // and no empty file appears.
    ini.EraseSection("S");
    ini.DeleteKey("S", "K");
    EXPECT_FALSE(QFile::exists(path));
}
