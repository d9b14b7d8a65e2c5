#pragma once
// A file written under a temporary name beside its target that takes the target's name only once
// every byte reached the disk, so that a full disk or a failing writer never leaves a partial
// file under that name nor costs the file that was there. Every write, the sync and the rename
// are checked; a failure gives the system's reason. A file not committed is removed.

#include <QIODevice>
#include <QString>
#include <QTemporaryFile>
#include <functional>

class TReplacingFile
{
public:
    explicit TReplacingFile(const QString& target);

    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Creates the temporary file with the permissions of an existing target (else read and
    // write for the owner, read for the rest); false with the reason.
    bool open(QString& reason);
    // Takes the contents while the file is open. Each write reaches the system at once; one that
    // fails (also in part) returns -1 and leaves the reason in writeError().
    QIODevice& device() { return writer_; }
    // The system's reason of the first failed write; empty while none failed.
    QString writeError() const { return writeError_; }
    void setPermissions(QFileDevice::Permissions permissions) { file_.setPermissions(permissions); }
    // Syncs and closes the temporary file, runs `beforeRename` and gives the file the target's
    // name. False with the reason: the target is then as it was (unless `beforeRename` changed
    // it) and the temporary file is removed.
    bool commit(QString& reason, const std::function<void()>& beforeRename = {});

private:
    // Writes straight to the descriptor: a file device reports a block written in part as
    // written and loses the system's reason.
    class Writer : public QIODevice
    {
    public:
        explicit Writer(TReplacingFile& owner) : owner_(owner) {}
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override;

    private:
        TReplacingFile& owner_;
    };

    QString target_;
    QTemporaryFile file_;
    Writer writer_{*this};
    QString writeError_;
};

// Replaces `target` with `bytes` through a TReplacingFile; false with the system's reason, and the
// target is then as it was.
bool ReplaceFileContents(const QString& target, const QByteArray& bytes, QString& reason);
