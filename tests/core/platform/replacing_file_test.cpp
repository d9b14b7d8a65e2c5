#include "core/platform/replacing_file.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A file written in one piece either has all its bytes under the target's name or the target is
// as it was: a write cut short by a full disk is a failure with the system's reason.
TEST(ReplaceFileContents, WritesAllOrKeepsTheOldFileAndSaysWhy)
{
    struct Case
    {
        const char* name;
        const char* target;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    };
    const Case cases[] = {
        {"written", "old.bin", 0, ""},
        {"disk full part-way", "old.bin", 4096, "File too large"},
        {"missing folder", "missing/new.bin", 0, "No such file or directory"},
    };
    const QByteArray bytes(6000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QString::fromLatin1(c.target));
        QFile old(dir.filePath(QStringLiteral("old.bin")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        const QByteArray before = Contents(target);

        QString reason;
        bool written = false;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            written = ReplaceFileContents(target, bytes, reason);
        }
        EXPECT_EQ(written, QByteArray(c.reason).isEmpty());
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.reason))) << reason.toStdString();
        EXPECT_EQ(Contents(target), written ? bytes : before);
        // Nothing is left beside the target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bin")});
    }
}
