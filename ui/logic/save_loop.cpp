/*
 * Copies a data set's file to a name the user picks, asking again until a copy succeeds or the
 * attempt ends. CopyToChosenTarget runs the dialog loop and leaves the file work to
 * ReplaceWithCopy, which fills a temporary file and commits it last. SaveDataSet and
 * OfferToKeepReadOutFile are the two ways into that loop, for a normal save and for a failed
 * read-out.
 */
#include "ui/logic/save_loop.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/platform/replacing_file.h"
#include "core/platform/trash.h"
#include "core/text/file_paths.h"
#include "core/text/format.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace {

// 1,048,576 bytes per read, which bounds the memory used: a file of 2.5 times that size takes
// three rounds.
constexpr qint64 kCopyChunk = 1 << 20;

const QString kContext = QStringLiteral("TV4Main");

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool Confirm(const QString& text, MessageButton defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.icon = MessageIcon::Question;
    request.buttons = MessageButton::Yes | MessageButton::No;
    request.defaultButton = defaultButton;
    // Any answer other than Yes counts as a refusal.
    return dialogService().showMessage(request) == MessageButton::Yes;
}

bool CopyContents(QFile& from, QIODevice& to, QString& reason)
{
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kCopyChunk);
        // An empty chunk alone is no failure; the file's error state decides.
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError) {
            reason = from.errorString();
            return false;
        }
        // A short write, as on a full disk, counts as a failure as well.
        if (to.write(chunk) != chunk.size()) {
            reason = to.errorString();
            return false;
        }
    }
    return true;
}

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code error;
    // With the error code overload a missing file does not throw; it gives false, so a new target
    // name goes on to the normal copy.
    return std::filesystem::equivalent(FsPath(a), FsPath(b), error) && !error;
}

bool ReplaceWithCopy(const QString& source, const QString& target, QString& reason)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        reason = from.errorString();
        return false;
    }
    TReplacingFile copy(target);
    if (!copy.open(reason) || !CopyContents(from, copy.device(), reason))
        return false;
    // Set before the commit, so the file already has the source's permissions when it takes the
    // target name.
    copy.setPermissions(from.permissions());
    // The user agreed to replace the target: where the desktop has no trash for it, the rename
    // replaces it all the same.
    return copy.commit(reason, [&target] {
        if (FileExists(target))
            MoveToTrash(target);
    });
}

QString CopyToChosenTarget(const QString& file, const TTOVR_FileContent& content,
                           const TSaveTargetDialog& askTarget)
{
    for (;;) {
        const QString target = askTarget(content);
        if (target.isEmpty())
            return QString();
        // Tested after the dialog on each round, because the temporary file can disappear while
        // the dialog is open.
        if (!FileExists(file)) {
            showMessageText(
                Format(translate(kContext, "Could not find temporary Datafile: %s"), {file}),
                MessageIcon::Error);
            return QString();
        }
        // Counts as saved without copying. It must precede the replace question, since a Yes there
        // would lead to trashing the source itself.
        if (IsSameFile(file, target))
            return target;
        if (FileExists(target) &&
            !Confirm(translate(kContext, "File already exists, delete and replace?"),
                     MessageButton::Yes))
            continue;
        QString reason;
        if (ReplaceWithCopy(file, target, reason))
            return target;
        showMessageText(
            Format(translate(kContext, "Could not write to File: %s (%s)"), {target, reason}),
            MessageIcon::Error);
    }
}

std::optional<TTOVR_FileContent> SaveDataSet(const TTOVR_FileContent& content,
                                             const TSaveTargetDialog& askTarget)
{
    const QString target = CopyToChosenTarget(content.filename, content, askTarget);
    if (target.isEmpty())
        return std::nullopt;
    // The caller's data set stays unchanged. The returned copy has source fstDisk, for which
    // TMainActionState::activeDataChanged enables Save Copy instead of Save.
    TTOVR_FileContent saved = content;
    saved.filename = target;
    saved.Source = fstDisk;
    return saved;
}

void OfferToKeepReadOutFile(const QString& file, const TTOVR_FileContent& content,
                            const TSaveTargetDialog& askTarget)
{
    const QString failed = translate(kContext, "Could not load Data due an unexpected error.");
    if (file.isEmpty() || !FileExists(file)) {
        showMessageText(failed, MessageIcon::Error);
        return;
    }
    // No is the default here, unlike the replace question. The result of the copy is not needed:
    // the loop reports its own failures, and a cancelled dialog leaves the read-out file where it
    // is.
    if (Confirm(failed + QStringLiteral("\n") + translate(kContext, "Save file anyways?") +
                    QStringLiteral("\n"),
                MessageButton::No))
        CopyToChosenTarget(file, content, askTarget);
}
