/*
 * Writes new contents to a temporary file and renames it over the target once they are synced. A
 * caller goes through open, writes to the device and then commit. The first failed write is kept
 * in writeError_, which blocks further writes and makes commit refuse.
 */
#include "core/platform/replacing_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kNewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::ReadOther;

} // namespace

// The temporary name lies in the target's folder, so the rename stays within one file system.
TReplacingFile::TReplacingFile(const QString& target)
    : target_(target), file_(target + QStringLiteral(".XXXXXX"))
{
}

bool TReplacingFile::open(QString& reason)
{
    if (!file_.open()) {
        reason = file_.errorString();
        return false;
    }
    const QFileInfo existing(target_);
    // QTemporaryFile creates its file for the owner alone, so the permissions are set explicitly.
    file_.setPermissions(existing.isFile() ? existing.permissions() : kNewFilePermissions);
    writer_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

qint64 TReplacingFile::Writer::writeData(const char* data, qint64 size)
{
    // Writing on after a failure would leave a gap in the contents.
    if (!owner_.writeError_.isEmpty())
        return -1;
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(owner_.file_.handle(), data + written, size_t(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            owner_.writeError_ = qt_error_string(n < 0 ? errno : ENOSPC);
            setErrorString(owner_.writeError_);
            return -1;
        }
        written += n;
    }
    return written;
}

bool TReplacingFile::commit(QString& reason, const std::function<void()>& beforeRename)
{
    if (!writeError_.isEmpty()) {
        reason = writeError_;
        return false;
    }
    writer_.close();
    // A disk that is full or gone may only say so when the data is written out.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL) {
        reason = qt_error_string(errno);
        return false;
    }
    file_.close();
    if (beforeRename)
        beforeRename();
    if (std::rename(QFile::encodeName(file_.fileName()).constData(),
                    QFile::encodeName(target_).constData()) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    // The temporary name is gone after the rename, so nothing is left to remove.
    file_.setAutoRemove(false);
    return true;
}

bool ReplaceFileContents(const QString& target, const QByteArray& bytes, QString& reason)
{
    TReplacingFile file(target);
    if (!file.open(reason))
        return false;
    if (file.device().write(bytes) != bytes.size()) {
        reason = file.writeError();
        return false;
    }
    return file.commit(reason);
}
