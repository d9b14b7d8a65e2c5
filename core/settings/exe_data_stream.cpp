/*
 * Reads and writes a block of data behind the bytes of an executable, found again through a
 * trailer at the end of the file. Opening a stream locates the program's length FExeSize, and from
 * then on positions count from there, so callers see the payload as a file of its own. Writable
 * streams first cut off the old payload and trailer, collect the new bytes without a trailer, and
 * add one in Close(). For the running program, Close() then swaps the finished copy in and
 * restarts. FPosition is shared by reading, writing and seeking.
 */
#include "core/settings/exe_data_stream.h"

#include "core/platform/debug_output.h"
#include "core/platform/environment.h"
#include "core/text/file_paths.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace {

// The program is copied in pieces of this many bytes, so memory use does not grow with its size.
constexpr qint64 kCopyBlock = 1048576;
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

std::string text(const QString& message)
{
    return message.toStdString();
}

// The static is built on first use, so it is ready however early a caller installs a hook. The
// reference lets installProgramRestart exchange the stored function in place.
TProgramRestart& installedRestart()
{
    static TProgramRestart restart;
    return restart;
}

// An installed hook replaces the whole default, including the request to quit. The default quits
// only after the new instance has started.
void restartProgram(const QString& programPath)
{
    if (const TProgramRestart& restart = installedRestart()) {
        restart(programPath);
        return;
    }
    if (!QProcess::startDetached(programPath, {kDeleteExeBackupSwitch})) {
        // The new payload is in place; this instance carries on with what it holds.
        DebugOutput(
            DebugArea::Settings,
            QStringLiteral("Cannot restart %1 after writing its settings").arg(programPath));
        return;
    }
    // Queued, so the quit is handled by the event loop after the caller of Close() has returned,
    // not in the middle of it.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Writes each UTF-16 unit low byte first whatever the byte order of the machine: "Zq" gives 5A 00
// 71 00.
QByteArray signatureBytes(const QString& signature)
{
    QByteArray bytes(signature.size() * 2, '\0');
    for (qsizetype i = 0; i < signature.size(); ++i)
        qToLittleEndian<quint16>(signature[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

// a + b without overflow, cut to the range of qint64.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? kInt64Max : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

qint64 ExeTrailerLength(const QString& signature)
{
    return 16 + 2 * qint64(signature.size());
}

// Worked example with the 15 characters of kExeDataSignature: the trailer has 16 + 30 = 46 bytes.
// A file of 1246 bytes whose trailer names 1000 program bytes yields {1000, 1246 - 46 - 1000} =
// {1000, 200}. The tail may be longer than the trailer; only its last bytes are looked at.
TExePayloadRange FindExePayload(QByteArrayView tail, qint64 fileSize, const QString& signature)
{
    const qint64 length = ExeTrailerLength(signature);
    const TExePayloadRange bare{fileSize, 0};
    if (fileSize < length || tail.size() < length)
        return bare;
    const char* trailer = tail.data() + (tail.size() - length);
    const qint64 complement = qFromLittleEndian<qint64>(trailer);
    const qint64 exeSize = qFromLittleEndian<qint64>(trailer + 8);
    // The size and its complement must agree and the signature must match, so ordinary program
    // bytes at the end of a file are hardly taken for a trailer.
    if (complement != ~exeSize ||
        QByteArrayView(trailer + 16, length - 16) != QByteArrayView(signatureBytes(signature)))
        return bare;
    // A trailer that points outside the file is no trailer.
    if (exeSize < 0 || exeSize > fileSize - length)
        return bare;
    return {exeSize, fileSize - length - exeSize};
}

QByteArray ExeTrailer(qint64 exeSize, const QString& signature)
{
    QByteArray trailer(16, '\0');
    qToLittleEndian<qint64>(~exeSize, trailer.data());
    qToLittleEndian<qint64>(exeSize, trailer.data() + 8);
    return trailer + signatureBytes(signature);
}

QString ExeBackupPath(const QString& programPath)
{
    return programPath + QStringLiteral(".bak");
}

TProgramRestart installProgramRestart(TProgramRestart restart)
{
    return std::exchange(installedRestart(), std::move(restart));
}

bool DeleteExeBackupAfterRestart(const QStringList& arguments, const QString& programPath,
                                 int attempts)
{
    if (arguments.size() < 2 || arguments[1] != kDeleteExeBackupSwitch)
        return false;
    const QString backup = ExeBackupPath(programPath);
    // With the default of 200 attempts and 50 ms between them, this waits about ten seconds at
    // most. A backup that does not exist counts as deleted.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!QFile::exists(backup) || QFile::remove(backup))
            return true;
        // The old instance may still run from it.
        QThread::msleep(50);
    }
    DebugOutput(DebugArea::Settings, QStringLiteral("Cannot delete %1").arg(backup));
    // Checked once more, since the file may have gone after the last attempt.
    return !QFile::exists(backup);
}

TZqExeDataStream::TZqExeDataStream(bool OpenReadOnly, const QString& SignatureValue)
    : FSignature(SignatureValue), FReadOnly(OpenReadOnly), FProgramPath(environment().programPath())
{
    if (FReadOnly)
        openProgramReadOnly();
    else
        makeTemporaryCopy();
}

// findExeSize must run before the cut, because it needs the old trailer to learn where the program
// ends. A file without a trailer counts as all program, so the cut leaves its length unchanged.
TZqExeDataStream::TZqExeDataStream(const QString& FileName, const QString& SignatureValue)
    : FSignature(SignatureValue), FReadOnly(false), FExternalExe(true), FProgramPath(FileName)
{
    FFile.setFileName(FileName);
    if (!FFile.open(QIODevice::ReadWrite))
        throw EExeDataStreamError(text(
            QStringLiteral("Cannot open %1 for writing: %2").arg(FileName, FFile.errorString())));
    findExeSize();
    if (!FFile.resize(FExeSize))
        throw EExeDataStreamError(
            text(QStringLiteral("Cannot cut %1: %2").arg(FileName, FFile.errorString())));
}

// Only a named file is finished here. For the running program, an unclosed copy is dropped with
// its QTemporaryFile, which deletes it. Errors are logged, as an exception must not leave a
// destructor.
TZqExeDataStream::~TZqExeDataStream()
{
    if (FExternalExe && !FClosed) {
        try {
            Close();
        } catch (const EExeDataStreamError& e) {
            DebugOutput(DebugArea::Settings, QString::fromStdString(e.what()));
        }
    }
}

void TZqExeDataStream::openProgramReadOnly()
{
    FFile.setFileName(FProgramPath);
    if (!FFile.open(QIODevice::ReadOnly))
        throw EExeDataStreamError(text(QStringLiteral("Cannot open the program file %1: %2")
                                           .arg(FProgramPath, FFile.errorString())));
    findExeSize();
    FPosition = 0;
}

void TZqExeDataStream::makeTemporaryCopy()
{
    // In the program's folder, so that Close() renames it into place instead of copying.
    const QString folder = ExtractFileDir(FProgramPath);
    FCopy = std::make_unique<QTemporaryFile>(
        PathJoin(folder, QStringLiteral(".eds-%1-XXXXXX").arg(ExtractFileName(FProgramPath))));
    // Opened before the program is read, so a folder without write access fails at once.
    if (!FCopy->open())
        throw EExeDataStreamError(
            text(QStringLiteral("The settings cannot be written into the program file: its "
                                "folder %1 is not writable (%2)")
                     .arg(folder, FCopy->errorString())));
    QFile program(FProgramPath);
    if (!program.open(QIODevice::ReadOnly))
        throw EExeDataStreamError(text(QStringLiteral("Cannot open the program file %1: %2")
                                           .arg(FProgramPath, program.errorString())));
    while (!program.atEnd()) {
        const QByteArray block = program.read(kCopyBlock);
        if (block.isEmpty() && program.error() != QFileDevice::NoError)
            throw EExeDataStreamError(text(QStringLiteral("Cannot read the program file %1: %2")
                                               .arg(FProgramPath, program.errorString())));
        if (FCopy->write(block) != block.size())
            throw EExeDataStreamError(
                text(QStringLiteral("Cannot copy the program file: %1").arg(FCopy->errorString())));
    }
    // FCopy is set by now, so this looks at the copy, which still ends with the old payload and
    // trailer. In the example of 1246 bytes, the cut below leaves the 1000 program bytes.
    findExeSize();
    if (!FCopy->resize(FExeSize))
        throw EExeDataStreamError(
            text(QStringLiteral("Cannot cut the copy: %1").arg(FCopy->errorString())));
    FPosition = 0;
}

// FCopy decides which file the stream works on: the copy when there is one, otherwise FFile. The
// cast gives both branches the common base type.
QFileDevice& TZqExeDataStream::handle()
{
    return FCopy ? static_cast<QFileDevice&>(*FCopy) : FFile;
}

const QFileDevice& TZqExeDataStream::handle() const
{
    return FCopy ? static_cast<const QFileDevice&>(*FCopy) : FFile;
}

qint64 TZqExeDataStream::fileSize() const
{
    return handle().size();
}

// Reads at most a trailer's length from the end. A file shorter than that gives a short tail,
// which FindExePayload answers with "all program". FPayloadSize is the length found now and does
// not follow later writes.
void TZqExeDataStream::findExeSize()
{
    const qint64 size = fileSize();
    const qint64 tailLength = std::min(size, ExeTrailerLength(FSignature));
    QByteArray tail;
    if (handle().seek(size - tailLength))
        tail = handle().read(tailLength);
    const TExePayloadRange range = FindExePayload(tail, size, FSignature);
    FExeSize = range.ExeSize;
    FPayloadSize = range.PayloadSize;
}

void TZqExeDataStream::seekFile(qint64 position)
{
    if (!handle().seek(FExeSize + position))
        throw EExeDataStreamError(text(
            QStringLiteral("Cannot seek in %1: %2").arg(FProgramPath, handle().errorString())));
}

// Switching drops what the stream held: a copy is deleted together with the payload written to it,
// without replacing the program file. FCopy has to go before reopening read-only, since handle()
// prefers it.
void TZqExeDataStream::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    if (FExternalExe)
        throw EExeDataStreamError("A stream on a named file stays writable");
    FCopy.reset();
    FFile.close();
    FReadOnly = value;
    if (FReadOnly)
        openProgramReadOnly();
    else
        makeTemporaryCopy();
}

qint64 TZqExeDataStream::Read(char* buffer, qint64 count)
{
    // In a read-only file the trailer follows the payload and must not be read as data: with 200
    // payload bytes and position 190, a request for 50 is cut to 10. A writable file has no
    // trailer yet, so its end is the payload's end.
    if (FReadOnly)
        count = std::min(count, FPayloadSize - FPosition);
    if (count <= 0)
        return 0;
    seekFile(FPosition);
    const qint64 read = handle().read(buffer, count);
    if (read <= 0)
        return 0;
    FPosition += read;
    return read;
}

QByteArray TZqExeDataStream::ReadAll()
{
    // A writable stream may stand beyond its end, where the difference is negative; the result is
    // then empty.
    QByteArray bytes(std::max<qint64>(Size() - FPosition, 0), '\0');
    bytes.resize(Read(bytes.data(), bytes.size()));
    return bytes;
}

// Writes all bytes or throws; FPosition moves only after success.
qint64 TZqExeDataStream::Write(const char* buffer, qint64 count)
{
    if (FReadOnly || FClosed)
        throw EExeDataStreamError("The payload stream is not open for writing");
    if (count <= 0)
        return 0;
    seekFile(FPosition);
    if (handle().write(buffer, count) != count)
        throw EExeDataStreamError(
            text(QStringLiteral("Cannot write the payload: %1").arg(handle().errorString())));
    FPosition += count;
    return count;
}

// Out-of-range targets are clamped, not refused. From position 10, soCurrent with -50 gives 0;
// with a size of 200, soEnd with -30 gives 170, and a positive offset from soEnd stays at 200.
qint64 TZqExeDataStream::Seek(qint64 offset, TSeekOrigin origin)
{
    const qint64 size = Size();
    qint64 position = 0;
    switch (origin) {
    case soBeginning:
        position = offset;
        break;
    case soCurrent:
        position = saturatingAdd(FPosition, offset);
        break;
    case soEnd:
        position = offset >= 0 ? size : saturatingAdd(size, offset);
        break;
    }
    position = std::max<qint64>(position, 0);
    // Writable streams keep a position beyond the end, so a later Write can extend the payload
    // from there.
    if (FReadOnly)
        position = std::min(position, size);
    FPosition = position;
    return FPosition;
}

// While writing, the payload is whatever lies behind the program bytes, so the size follows each
// write and resize.
qint64 TZqExeDataStream::Size() const
{
    return FReadOnly ? FPayloadSize : fileSize() - FExeSize;
}

void TZqExeDataStream::SetSize(qint64 size)
{
    if (FReadOnly || FClosed)
        throw EExeDataStreamError("The payload stream is not open for writing");
    size = std::max<qint64>(size, 0);
    if (!handle().resize(FExeSize + size))
        throw EExeDataStreamError(
            text(QStringLiteral("Cannot resize the payload: %1").arg(handle().errorString())));
    // Shrinking pulls the position back to the new end; growing leaves it where it is.
    FPosition = std::min(FPosition, size);
}

QString TZqExeDataStream::ReadString()
{
    char countBytes[4];
    if (Read(countBytes, 4) != 4)
        throw EExeDataStreamError("A text runs past the end of the payload");
    const qint32 count = qFromLittleEndian<qint32>(countBytes);
    // A count of zero or below reads as an empty text, with only the four count bytes consumed.
    if (count <= 0)
        return QString();
    const qint64 bytes = 2 * qint64(count);
    // Checked before the buffer is allocated, so a damaged count cannot request gigabytes. The
    // doubling is done in 64 bits, where the largest 32-bit count cannot overflow.
    if (bytes > Size() - FPosition)
        throw EExeDataStreamError("A text runs past the end of the payload");
    QByteArray units(bytes, '\0');
    if (Read(units.data(), bytes) != bytes)
        throw EExeDataStreamError("A text runs past the end of the payload");
    QString result(count, Qt::Uninitialized);
    for (qint32 i = 0; i < count; ++i)
        result[i] = QChar(qFromLittleEndian<quint16>(units.constData() + 2 * qsizetype(i)));
    return result;
}

// "Ab" becomes 02 00 00 00 41 00 62 00. An empty text is stored as four zero bytes, and a null one
// reads back the same way.
void TZqExeDataStream::WriteString(const QString& value)
{
    if (value.size() > std::numeric_limits<qint32>::max())
        throw EExeDataStreamError("A text is too long for the payload");
    QByteArray bytes(4 + 2 * value.size(), '\0');
    qToLittleEndian<qint32>(qint32(value.size()), bytes.data());
    for (qsizetype i = 0; i < value.size(); ++i)
        qToLittleEndian<quint16>(value[i].unicode(), bytes.data() + 4 + 2 * i);
    Write(bytes);
}

void TZqExeDataStream::writeTrailer()
{
    if (Size() <= 0)
        return;
    const QByteArray trailer = ExeTrailer(FExeSize, FSignature);
    // The trailer goes to the end of the file wherever FPosition stands. Flushing brings out write
    // errors before the program file is replaced.
    if (!handle().seek(fileSize()) || handle().write(trailer) != trailer.size() ||
        !handle().flush())
        throw EExeDataStreamError(
            text(QStringLiteral("Cannot close the payload: %1").arg(handle().errorString())));
}

void TZqExeDataStream::Close()
{
    if (FClosed)
        return;
    if (!FReadOnly) {
        writeTrailer();
        // Done for an empty payload too; otherwise an emptied payload would leave the old one in
        // the program file.
        if (!FExternalExe)
            replaceProgramFile();
    }
    // The handles are released and the stream marked closed before the restart, so the new
    // instance does not meet a file still held open here.
    FCopy.reset();
    FFile.close();
    FClosed = true;
    if (!FReadOnly && !FExternalExe)
        restartProgram(FProgramPath);
}

void TZqExeDataStream::replaceProgramFile()
{
    const QString backup = ExeBackupPath(FProgramPath);
    // Temporary files are created with access for their owner only, so the program's permissions,
    // with the right to execute, are carried over.
    if (!FCopy->flush() || !FCopy->setPermissions(QFile::permissions(FProgramPath)))
        throw EExeDataStreamError(text(
            QStringLiteral("Cannot finish the new program file: %1").arg(FCopy->errorString())));
    // QFile::rename does not overwrite, so a backup from an earlier run would block the next step.
    QFile::remove(backup);
    if (!QFile::rename(FProgramPath, backup))
        throw EExeDataStreamError(text(
            QStringLiteral("Cannot move the program file %1 to %2").arg(FProgramPath, backup)));
    // Once renamed, the copy is the program file and must outlive its handle.
    FCopy->setAutoRemove(false);
    if (!FCopy->rename(FProgramPath)) {
        FCopy->setAutoRemove(true);
        const QString reason = FCopy->errorString();
        // Puts the original back under its own name, so a failed swap still leaves a program to
        // start.
        QFile::rename(backup, FProgramPath);
        throw EExeDataStreamError(text(
            QStringLiteral("Cannot replace the program file %1: %2").arg(FProgramPath, reason)));
    }
}
