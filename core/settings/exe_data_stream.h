#pragma once
// The payload appended to the program file: a settings store that travels with the program
// when it is copied to a stick. Layout (N program bytes, P payload bytes, S signature chars):
//
//   0          N bytes   the program, unchanged
//   N          P bytes   payload
//   N+P        8 bytes   ~N, signed 64-bit little-endian
//   N+P+8      8 bytes   N, signed 64-bit little-endian
//   N+P+16     2*S bytes the signature in UTF-16LE, no length, no terminator
//
// A file holds a payload only when its last 16 + 2*S bytes form such a trailer; anything else is
// all program (P = 0), never an error. An empty payload gets no trailer, so an emptied payload
// leaves the bare program byte for byte.
//
// A running program cannot rewrite its own file in place: a writable stream works on a copy in
// the program's folder (so that the final rename stays on one file system) and Close() swaps it
// in: the old file becomes "<program>.bak", the copy takes its name, and the program restarts
// itself with "/deledsbak" so that the new instance can delete the backup. A program folder that
// cannot be written fails when the stream is opened, before the program file is touched.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <stdexcept>

class EExeDataStreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The signature every user of the payload in this program passes.
inline const QString kExeDataSignature = QStringLiteral("ZqExeDataAppend");
// The switch of the restarted program.
inline const QString kDeleteExeBackupSwitch = QStringLiteral("/deledsbak");

// 16 + 2 * S bytes.
qint64 ExeTrailerLength(const QString& signature);

struct TExePayloadRange
{
    qint64 ExeSize = 0;     // N: where the payload starts
    qint64 PayloadSize = 0; // P
};

// Where the payload of a file of `fileSize` bytes lies, given the file's last bytes (at least the
// trailer's length of them when the file is that long).
TExePayloadRange FindExePayload(QByteArrayView tail, qint64 fileSize, const QString& signature);
// The trailer that closes a payload appended to `exeSize` program bytes.
QByteArray ExeTrailer(qint64 exeSize, const QString& signature);
// The backup name of a program file: "<program>.bak".
QString ExeBackupPath(const QString& programPath);

// How the program restarts after its file was replaced: the default starts the program with
// "/deledsbak" and asks the running one to quit; tests install their own. Returns the previous
// one (empty for the default).
using TProgramRestart = std::function<void(const QString& programPath)>;
TProgramRestart installProgramRestart(TProgramRestart restart);

// The start-up step of the restarted program: when the first argument after the program name is
// "/deledsbak" (exactly), deletes the backup left by the previous instance, retrying every 50 ms
// while it still runs from it, at most `attempts` times. True when the step ran and the backup is
// gone.
bool DeleteExeBackupAfterRestart(const QStringList& arguments, const QString& programPath,
                                 int attempts = 200);

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TZqExeDataStream
{
public:
    // On the running program (environment().programPath()): read-only on the program file, or
    // writable on a fresh copy without the old payload. Position 0.
    TZqExeDataStream(bool OpenReadOnly, const QString& SignatureValue);
    // Writable on a named file: the old payload is cut off at once and writes go straight into
    // the file; closing adds the trailer and nothing else.
    TZqExeDataStream(const QString& FileName, const QString& SignatureValue);
    // A writable stream on the running program that was not closed leaves the program file as it
    // was; one on a named file gets its trailer (errors ignored).
    ~TZqExeDataStream();

    TZqExeDataStream(const TZqExeDataStream&) = delete;
    TZqExeDataStream& operator=(const TZqExeDataStream&) = delete;

    bool ReadOnly() const { return FReadOnly; }
    // Switches the mode on the running program (position 0 afterwards).
    void SetReadOnly(bool value);
    const QString& Signature() const { return FSignature; }
    qint64 ExeSize() const { return FExeSize; }

    qint64 Read(char* buffer, qint64 count);
    QByteArray ReadAll();
    qint64 Write(const char* buffer, qint64 count);
    qint64 Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    qint64 Seek(qint64 offset, TSeekOrigin origin);
    qint64 Position() const { return FPosition; }
    qint64 Size() const;
    void SetSize(qint64 size);

    // A signed 32-bit count of UTF-16 code units, then the code units (UTF-16LE).
    QString ReadString();
    void WriteString(const QString& text);

    // Writable streams: appends the trailer (when the payload is not empty); on the running
    // program then replaces the program file and restarts the program. Raises
    // EExeDataStreamError when the program file cannot be replaced; it is left as it was then.
    void Close();

private:
    void openProgramReadOnly();
    void makeTemporaryCopy();
    QFileDevice& handle();
    const QFileDevice& handle() const;
    qint64 fileSize() const;
    void findExeSize();
    void seekFile(qint64 position);
    void writeTrailer();
    void replaceProgramFile();

    QString FSignature;
    qint64 FExeSize = 0;
    bool FReadOnly = true;
    bool FExternalExe = false;
    bool FClosed = false;
    qint64 FPayloadSize = 0; // read-only: P as found at opening
    qint64 FPosition = 0;
    QString FProgramPath;
    QFile FFile;
    std::unique_ptr<QTemporaryFile> FCopy;
};
