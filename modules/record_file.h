#pragma once
// Files that hold exactly one fixed-size record ("*.i2c", "*.calc"): read the record's bytes, or
// write them through a temporary file that replaces the old one only when complete, so a failed
// save keeps the previous file. Bytes after the record are ignored.

#include "core/model/codec.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class TRecordFileError { None, CannotOpen, TooShort, CannotWrite };

// The first `size` bytes of the file; on failure `bytes` keeps its content.
TRecordFileError LoadRecordFile(const QString& path, int size, QByteArray& bytes);
TRecordFileError SaveRecordFile(const QString& path, const QByteArray& bytes);

// The first record of a file through its decoder; on failure `record` keeps its content.
template <typename Record>
TRecordFileError LoadRecordFile(const QString& path, int size,
                                std::optional<Record> (*decode)(const QByteArray&), Record& record)
{
    QByteArray bytes;
    const TRecordFileError error = LoadRecordFile(path, size, bytes);
    if (error == TRecordFileError::None)
        record = *decode(bytes);
    return error;
}

// Asks for the file to open or save with the dialog service; no value when the user cancelled.
// `filter` is "description|pattern".
std::optional<QString> AskRecordFileName(bool save, const QString& caption, const QString& filter,
                                         const QString& suffix);

// The message for the user, empty for None: "I/O Error, file could not be opened" or "... saved",
// and a separate one for a file shorter than a record.
QString RecordFileErrorText(TRecordFileError error);

// A text field of 256 bytes: a length byte, then up to 255 characters in Windows-1252 (a longer
// text is cut); the bytes behind the text are zero. Reading takes at most the length byte's
// characters; both check the field against the buffer.
constexpr int kShortStringSize = 256;
void PutShortString(MutableBytes buffer, int position, const QString& text);
QString GetShortString(ConstBytes buffer, int position);

// One byte, checked against the buffer.
std::uint8_t GetRecordByte(ConstBytes buffer, int position);
void PutRecordByte(MutableBytes buffer, int position, std::uint8_t value);

ConstBytes BytesOf(const QByteArray& bytes);
MutableBytes BytesOf(QByteArray& bytes);
