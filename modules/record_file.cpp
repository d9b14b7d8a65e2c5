/*
 * Moves fixed-size records between files and memory, asks for file names, and reads or writes
 * single values inside a record's bytes. Positions count from 0, and the accessors call
 * RequireRange before they touch the buffer. A short string is one length byte followed by
 * Windows-1252 text, in a field of kShortStringSize bytes.
 */
#include "modules/record_file.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/platform/replacing_file.h"
#include "core/text/cp1252.h"

#include <QFile>
#include <algorithm>

TRecordFileError LoadRecordFile(const QString& path, int size, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TRecordFileError::CannotOpen;
    // At most size bytes are read, so a longer file is accepted and its tail ignored. The result
    // goes to bytes only when complete; after an error the caller's array is unchanged.
    const QByteArray read = file.read(size);
    if (read.size() < size)
        return TRecordFileError::TooShort;
    bytes = read;
    return TRecordFileError::None;
}

TRecordFileError SaveRecordFile(const QString& path, const QByteArray& bytes)
{
    // The detailed reason is dropped here; callers learn only that writing failed.
    QString reason;
    return ReplaceFileContents(path, bytes, reason) ? TRecordFileError::None
                                                    : TRecordFileError::CannotWrite;
}

std::optional<QString> AskRecordFileName(bool save, const QString& caption, const QString& filter,
                                         const QString& suffix)
{
    FileRequest request;
    request.kind = save ? FileDialogKind::Save : FileDialogKind::Open;
    request.caption = caption;
    request.filter = filter + QLatin1Char('|');
    request.defaultSuffix = suffix;
    return dialogService().askFileName(request);
}

QString RecordFileErrorText(TRecordFileError error)
{
    switch (error) {
    case TRecordFileError::None:
        return {};
    case TRecordFileError::CannotOpen:
        return translate(QStringLiteral("*"), "I/O Error, file could not be opened");
    case TRecordFileError::TooShort:
        return translate(QStringLiteral("*"), "The file is too short; nothing was loaded.");
    case TRecordFileError::CannotWrite:
        return translate(QStringLiteral("*"), "I/O Error, file could not be saved");
    }
    return {};
}

void PutShortString(MutableBytes buffer, int position, const QString& text)
{
    RequireRange(buffer.size(), position, kShortStringSize);
    // The cut follows the conversion because the length byte counts encoded bytes. One byte of the
    // field is reserved for that length.
    const QByteArray bytes = StringToCp1252(text).left(kShortStringSize - 1);
    const auto field = buffer.subspan(std::size_t(position), kShortStringSize);
    // Clearing first removes the rest of a longer old text: "AB" written over "PUMP" leaves 2, A,
    // B and then zeros.
    std::fill(field.begin(), field.end(), std::uint8_t(0));
    field[0] = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), field.begin() + 1);
}

QString GetShortString(ConstBytes buffer, int position)
{
    RequireRange(buffer.size(), position, kShortStringSize);
    const auto field = buffer.subspan(std::size_t(position), kShortStringSize);
    return Cp1252ToString(QByteArray(reinterpret_cast<const char*>(field.data()) + 1, field[0]));
}

std::uint8_t GetRecordByte(ConstBytes buffer, int position)
{
    RequireRange(buffer.size(), position, 1);
    return buffer[std::size_t(position)];
}

void PutRecordByte(MutableBytes buffer, int position, std::uint8_t value)
{
    RequireRange(buffer.size(), position, 1);
    buffer[std::size_t(position)] = value;
}

// The view borrows the array's memory, so it is valid only while the array lives and is not
// resized.
ConstBytes BytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// Calling data() on a non-const array first detaches it from copies sharing its memory, so writes
// through the view do not reach copies made earlier.
MutableBytes BytesOf(QByteArray& bytes)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}
