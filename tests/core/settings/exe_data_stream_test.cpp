/*
 * Checks the stream that keeps a payload behind the program's own code in the executable file,
 * marked by a trailer at the very end. A read-only stream sees just the payload, while a writable
 * one works on a copy that replaces the program file at Close(), leaves a backup and asks for a
 * restart. A stream opened by path writes to the named file without a restart, which the tests use
 * to prepare payloads. The later tests cover the text format, the removal of the backup after a
 * restart and an independent reader.
 */
#include "core/settings/exe_data_stream.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/settings/settings_sandbox.h"

#include <QDir>
#include <QProcess>
#include <QtEndian>

namespace {

class ExeDataStreamTest : public SettingsSandbox
{
protected:
    // The program file with this payload appended, written through a stream on the file.
    void appendPayload(const QByteArray& payload)
    {
        TZqExeDataStream stream(programPath(), kExeDataSignature);
        stream.Write(payload);
        stream.Close();
    }

    // Opens the program's own file by the environment's path, so it reads what a restarted program
    // would find.
    QByteArray storedPayload()
    {
        TZqExeDataStream stream(true, kExeDataSignature);
        return stream.ReadAll();
    }

    // What is left in the program's folder besides the program.
    QStringList programFolder() const { return tree("opt/bin"); }
};

QByteArray trailer(qint64 exeSize)
{
    return ExeTrailer(exeSize, kExeDataSignature);
}

} // namespace

TEST_F(ExeDataStreamTest, TheTrailerFollowsTheLayout)
{
    // Five different bytes, more than 32 bits hold, so that a wrong byte order or a cut to 32 bits
    // shows.
    const QByteArray t = trailer(0x0102030405);
    // 8 bytes of complement, 8 bytes of program size and 15 UTF-16 code units of signature: 8 + 8
    // + 30 = 46.
    ASSERT_EQ(t.size(), 46);
    EXPECT_EQ(ExeTrailerLength(kExeDataSignature), 46);
    EXPECT_EQ(qFromLittleEndian<qint64>(t.constData()), ~qint64(0x0102030405));
    EXPECT_EQ(qFromLittleEndian<qint64>(t.constData() + 8), 0x0102030405);
    EXPECT_EQ(t.mid(16), QByteArray("Z\0q\0E\0x\0e\0D\0a\0t\0a\0A\0p\0p\0e\0n\0d\0", 30));
}

TEST_F(ExeDataStreamTest, OnlyAValidTrailerMakesAPayload)
{
    const QByteArray program = programBytes();
    const qint64 n = program.size();
    QByteArray wrongSignature = trailer(n);
    // Byte 20 is the low byte of the third signature character: the signature starts at 16 and
    // each character takes two bytes.
    wrongSignature[20] = 'X';
    QByteArray wrongComplement = trailer(n);
    wrongComplement[0] = char(wrongComplement[0] ^ 1);
    struct Case
    {
        const char* name;
        QByteArray file;
        qint64 payloadSize;
    };
    // "[A]\r\n" has 5 bytes, so the trailer starts at n + 5 and a recorded start of n + 6 lies one
    // byte beyond it. A start of -1 has a matching complement, so only a range check can reject
    // it. A file without a valid trailer is no error; it reads as an empty payload.
    const Case cases[] = {
        {"bare program", program, 0},
        {"payload", program + "[A]\r\n" + trailer(n), 5},
        {"empty payload with a trailer", program + trailer(n), 0},
        {"complement wrong", program + "[A]\r\n" + wrongComplement, 0},
        {"signature wrong", program + "[A]\r\n" + wrongSignature, 0},
        {"start past the trailer", program + "[A]\r\n" + trailer(n + 6), 0},
        {"negative start", program + trailer(-1), 0},
        {"shorter than a trailer", trailer(0).left(45), 0},
        {"empty file", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(programPath(), c.file);
        TZqExeDataStream stream(true, kExeDataSignature);
        EXPECT_EQ(stream.Size(), c.payloadSize);
        char byte = 0;
        EXPECT_EQ(stream.Read(&byte, 1), c.payloadSize > 0 ? 1 : 0);
        // The search on bytes in memory must agree with the stream for every case.
        EXPECT_EQ(FindExePayload(c.file, c.file.size(), kExeDataSignature).PayloadSize,
                  c.payloadSize);
    }
}

TEST_F(ExeDataStreamTest, ReadOnlySeeksStayInsideThePayload)
{
    appendPayload("0123456789");
    TZqExeDataStream stream(true, kExeDataSignature);
    const qint64 p = 10;
    ASSERT_EQ(stream.Size(), p);
    struct Case
    {
        qint64 offset;
        TSeekOrigin origin;
        qint64 position;
    };
    // The cases run in this order on one stream, and those from soCurrent build on the position
    // before them: 3 beyond the end stays at 10, -4 gives 6, and -100 stops at 0. The two extreme
    // offsets must stop at the ends as well.
    const Case cases[] = {
        {-1, soBeginning, 0},
        {4, soBeginning, 4},
        {p + 10, soBeginning, p},
        {3, soCurrent, p},
        {-4, soCurrent, p - 4},
        {-100, soCurrent, 0},
        {5, soEnd, p},
        {0, soEnd, p},
        {-3, soEnd, p - 3},
        {-(p + 10), soEnd, 0},
        {INT64_MAX, soCurrent, p},
        {INT64_MIN, soEnd, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.position)
            << c.offset << " from " << int(c.origin);
    // From position 6 only 4 of the 10 bytes are left, so a request for 32 is cut to 4. The next
    // read returns 0 instead of throwing.
    stream.Seek(6, soBeginning);
    char buffer[32] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "6789");
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);
    EXPECT_THROW(stream.Write("x", 1), EExeDataStreamError);
}

TEST_F(ExeDataStreamTest, WritingReplacesTheProgramFileAndRestarts)
{
    // Longer than the new payload, so that any rest of it would show behind "short".
    appendPayload("an older and much longer payload than the next one");
    const QByteArray before = readFile(programPath());
    {
        TZqExeDataStream stream(false, kExeDataSignature);
        EXPECT_EQ(stream.Size(), 0); // the old payload is gone from the copy
        stream.Write(QByteArray("short"));
        // Writing goes to the copy; the program file is exchanged and the restart requested only
        // at Close().
        EXPECT_TRUE(restarts_.isEmpty());
        stream.Close();
    }
    const QByteArray program = programBytes();
    EXPECT_EQ(readFile(programPath()), program + "short" + trailer(program.size()));
    // The backup is the whole former file, including its old payload.
    EXPECT_EQ(readFile(ExeBackupPath(programPath())), before);
    EXPECT_EQ(restarts_, QStringList({programPath()}));
    EXPECT_EQ(storedPayload(), "short");
    EXPECT_EQ(programFolder(), QStringList({"mKestra_V4", "mKestra_V4.bak"}));
    EXPECT_EQ(QFile::permissions(programPath()), QFile::permissions(ExeBackupPath(programPath())));
}

TEST_F(ExeDataStreamTest, AnEmptiedPayloadLeavesTheBareProgram)
{
    appendPayload("[Directories]\r\nx=1\r\n");
    // The first pass empties a payload it has written, the second writes nothing at all. In both,
    // Close() must leave no trailer behind, and it asks for a restart each time, even though the
    // second pass starts from a bare program.
    for (const bool setSize : {true, false}) {
        TZqExeDataStream stream(false, kExeDataSignature);
        if (setSize) {
            stream.Write(QByteArray("to be dropped"));
            stream.SetSize(0);
            EXPECT_EQ(stream.Position(), 0);
        }
        stream.Close();
        EXPECT_EQ(readFile(programPath()), programBytes());
    }
    EXPECT_EQ(restarts_.size(), 2);
}

TEST_F(ExeDataStreamTest, AStreamThatIsNotClosedChangesNothing)
{
    appendPayload("kept");
    const QByteArray before = readFile(programPath());
    {
        // Going out of scope without Close() discards the copy, so neither a backup nor a
        // temporary file may be left in the folder.
        TZqExeDataStream stream(false, kExeDataSignature);
        stream.Write(QByteArray("half written"));
    }
    EXPECT_EQ(readFile(programPath()), before);
    EXPECT_EQ(programFolder(), QStringList({"mKestra_V4"}));
    EXPECT_TRUE(restarts_.isEmpty());
}

TEST_F(ExeDataStreamTest, AProgramFolderThatCannotBeWrittenFailsBeforeAnythingChanges)
{
    // /proc/self cannot take a new file, not even for root.
    env_.setProgramPath("/proc/self/exe");
    try {
        TZqExeDataStream stream(false, kExeDataSignature);
        FAIL() << "opened a writable stream in /proc/self";
    } catch (const EExeDataStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("/proc/self is not writable"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(restarts_.isEmpty());
    // Reading needs an existing program file; a missing one throws instead of giving an empty
    // payload.
    env_.setProgramPath(path("opt/missing/mKestra_V4"));
    EXPECT_THROW(TZqExeDataStream(true, kExeDataSignature), EExeDataStreamError);
}

TEST_F(ExeDataStreamTest, SwitchingTheModeReopensAtTheStart)
{
    appendPayload("abc");
    TZqExeDataStream stream(true, kExeDataSignature);
    stream.Seek(2, soBeginning);
    // The writable copy starts without the old payload, hence position and size 0 although the
    // stream stood at 2 in "abc".
    stream.SetReadOnly(false);
    EXPECT_FALSE(stream.ReadOnly());
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Size(), 0);
    stream.Write(QByteArray("xyz!"));
    stream.SetReadOnly(true); // the copy is dropped unwritten
    EXPECT_EQ(stream.ReadAll(), "abc");
    EXPECT_TRUE(restarts_.isEmpty());
    // A stream opened by path has a fixed mode, so switching it throws.
    TZqExeDataStream named(programPath(), kExeDataSignature);
    EXPECT_THROW(named.SetReadOnly(true), EExeDataStreamError);
}

TEST_F(ExeDataStreamTest, TextsCarryTheirCountOfCodeUnits)
{
    {
        // No Close() here: a stream opened by path keeps its payload when it goes out of scope,
        // and an empty text still takes the 4 bytes of its count.
        TZqExeDataStream stream(programPath(), kExeDataSignature);
        stream.WriteString("");
        EXPECT_EQ(stream.Size(), 4);
        // Counts 14 code units for 13 characters, because the last one needs a surrogate pair.
        stream.WriteString(QString::fromUtf8("Größe µSv/h 𝛼"));
        // Little-endian -2. It reads as an empty text and uses up just its 4 bytes, so the next
        // count is found.
        stream.Write(QByteArray("\xfe\xff\xff\xff", 4)); // a negative count
        // Announces 16 code units, but only 2 bytes follow. The literal is split because "ab"
        // would otherwise be read as further digits of the hex escape.
        stream.Write(QByteArray("\x10\x00\x00\x00"
                                "ab",
                                6)); // more than is left
    }
    TZqExeDataStream stream(true, kExeDataSignature);
    EXPECT_EQ(stream.ReadString(), "");
    EXPECT_EQ(stream.ReadString(), QString::fromUtf8("Größe µSv/h 𝛼"));
    EXPECT_EQ(stream.ReadString(), "");
    EXPECT_THROW(stream.ReadString(), EExeDataStreamError);
    // At the end not even a count is left, which throws too.
    stream.Seek(0, soEnd);
    EXPECT_THROW(stream.ReadString(), EExeDataStreamError);
}

TEST_F(ExeDataStreamTest, TheBackupGoesOnlyAfterTheExactSwitchInFirstPlace)
{
    const QString program = programPath();
    const QString backup = ExeBackupPath(program);
    EXPECT_EQ(backup, path("opt/bin/mKestra_V4.bak"));
    struct Case
    {
        QStringList arguments;
        bool cleaned;
    };
    // The switch must be the first argument after the program and match in case; otherwise the
    // backup stays.
    const Case cases[] = {
        {{program, "/deledsbak"}, true},
        {{program, "/DELEDSBAK"}, false},
        {{program, "file.mkb", "/deledsbak"}, false},
        {{program}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        writeFile(backup, "old program");
        EXPECT_EQ(DeleteExeBackupAfterRestart(c.arguments, program), c.cleaned);
        EXPECT_EQ(QFile::exists(backup), !c.cleaned);
    }
    // Nothing to delete: done at once.
    EXPECT_TRUE(DeleteExeBackupAfterRestart({program, "/deledsbak"}, program));
    // A backup that never goes does not keep the program waiting for ever.
    QFile::remove(backup);
    // Turns the backup path into a folder with a file in it, which cannot be deleted as a file.
    // The last argument, 3, keeps the waiting short.
    writeFile(backup + "/blocking", "x");
    EXPECT_FALSE(DeleteExeBackupAfterRestart({program, "/deledsbak"}, program, 3));
}

TEST_F(ExeDataStreamTest, PythonReadsThePayloadByTheTrailerLayout)
{
    // The byte E4 before the line end is not valid UTF-8, so a reader that decodes the payload as
    // text would fail or change it.
    const QByteArray payload("[Directories]\r\nBaseDirectory=QUELT\r\nDatei=\xe4\r\n");
    appendPayload(payload);
    // Finds the payload from the end of the file: the last 46 bytes give the program size, and the
    // payload lies between that offset and the trailer. A failed assert ends in a nonzero exit
    // code.
    const QString script = QStringLiteral(R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
signature = 'ZqExeDataAppend'.encode('utf-16-le')
tail = data[-(16 + len(signature)):]
complement, exe_size = struct.unpack('<qq', tail[:16])
assert complement == ~exe_size and tail[16:] == signature
sys.stdout.buffer.write(data[exe_size:len(data) - len(tail)])
)");
    QProcess python;
    python.start("python3", {"-c", script, programPath()});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput(), payload);
}
