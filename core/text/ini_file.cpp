/*
 * Turns typed reads and writes of INI values into text operations on an IniDocument, held in
 * memory by one class and mirrored to a disk file by the other. A typed read fetches the text
 * through the virtual ReadString and converts it, and a typed write formats the value and hands it
 * to WriteString, so the conversions are shared by both classes. The disk-backed class checks time
 * stamp and size before it reads. Its writes run through one routine that rereads the file, edits
 * a copy, replaces the file and only then adopts the copy.
 */
#include "core/text/ini_file.h"

#include "core/text/cp1252.h"
#include "core/text/datetime_parse.h"
#include "core/text/datetime_text.h"
#include "core/text/float_text.h"
#include "core/text/number_parse.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

int CustomIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // A missing key comes back as an empty string, which does not convert, so absent and malformed
    // values both end in defaultValue.
    return StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

void CustomIniFile::WriteInteger(const QString& section, const QString& key, std::int64_t value)
{
    WriteString(section, key, QString::number(value));
}

bool CustomIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default travels as 1 or 0 through the integer conversion. A stored "2" gives true, while
    // a stored "true" is no integer and gives the default.
    return StrToIntDef(ReadString(section, key, QString()), defaultValue ? 1 : 0) != 0;
}

void CustomIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double CustomIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue,
                                const TFormatSettings& settings) const
{
    // Reader and writer need the same decimal separator: "3,5" read with settings that use a point
    // does not convert and gives the default.
    return StrToFloatDef(ReadString(section, key, QString()), defaultValue, settings);
}

void CustomIniFile::WriteFloat(const QString& section, const QString& key, double value,
                               const TFormatSettings& settings)
{
    WriteString(section, key, FloatToStr(value, settings));
}

TDateTime CustomIniFile::ReadDate(const QString& section, const QString& key,
                                  TDateTime defaultValue, const TFormatSettings& settings) const
{
    // The initial 0 never reaches the caller, since value is returned only when the conversion
    // succeeds.
    TDateTime value = 0;
    return TryStrToDate(ReadString(section, key, QString()), value, settings) ? value
                                                                              : defaultValue;
}

TDateTime CustomIniFile::ReadTime(const QString& section, const QString& key,
                                  TDateTime defaultValue, const TFormatSettings& settings) const
{
    TDateTime value = 0;
    return TryStrToTime(ReadString(section, key, QString()), value, settings) ? value
                                                                              : defaultValue;
}

TDateTime CustomIniFile::ReadDateTime(const QString& section, const QString& key,
                                      TDateTime defaultValue, const TFormatSettings& settings) const
{
    TDateTime value = 0;
    return TryStrToDateTime(ReadString(section, key, QString()), value, settings) ? value
                                                                                  : defaultValue;
}

void CustomIniFile::WriteDate(const QString& section, const QString& key, TDateTime value,
                              const TFormatSettings& settings)
{
    WriteString(section, key, DateToStr(value, settings));
}

void CustomIniFile::WriteTime(const QString& section, const QString& key, TDateTime value,
                              const TFormatSettings& settings)
{
    WriteString(section, key, TimeToStr(value, settings));
}

void CustomIniFile::WriteDateTime(const QString& section, const QString& key, TDateTime value,
                                  const TFormatSettings& settings)
{
    WriteString(section, key, DateTimeToStr(value, settings));
}

QString MemIniFile::ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const
{
    // The default stands in for a missing key only; a key stored with nothing after the "="
    // returns its empty value.
    return doc_.find(section, key).value_or(defaultValue);
}

void MemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    doc_.WriteString(section, key, value);
}

QString DecodeIniBytes(const QByteArray& bytes)
{
    // The mark stays in the text: the INI reader drops it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Stateless decoding makes a sequence cut off at the end of the bytes count as an error
    // instead of being held back for a next call. One bad sequence decides for the whole file: a
    // lone byte E9 sends all of it to Windows-1252, where that byte is "é".
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Read as Windows-1252 the three mark bytes would become three visible characters at the start
    // of the first line. They are cut off and replaced by the single mark character that
    // IniDocument::fromText drops.
    static const QByteArray mark("\xEF\xBB\xBF");
    if (bytes.startsWith(mark))
        return QChar(0xFEFF) + Cp1252ToString(bytes.mid(mark.size()));
    return Cp1252ToString(bytes);
}

IniFile::IniFile(const QString& fileName) : fileName_(fileName)
{
    // A missing file is no error here: the document just starts empty, and the first effective
    // change creates the file.
    reload();
}

void IniFile::reload() const
{
    // The stamps are taken before the content is read. If another program writes in between, the
    // stored stamps are older than the content and the next current() reads again; taken
    // afterwards, they could hide that write.
    const QFileInfo info(fileName_);
    loadedModified_ = info.lastModified();
    // A size of -1 tells a missing file from an existing empty one, whose size is 0.
    loadedSize_ = info.exists() ? info.size() : -1;
    unreadable_ = false;
    if (!info.exists()) {
        doc_.clear();
        return;
    }
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        doc_.clear();
        // The document is as empty as for a missing file, so this flag is what lets change() tell
        // the two apart.
        unreadable_ = true;
        return;
    }
    doc_ = IniDocument::fromText(DecodeIniBytes(file.readAll()));
}

const IniDocument& IniFile::current() const
{
    // Const reads can therefore replace the cached document and stamps. The size is compared too
    // because two writes close together may carry the same time. The reference returned is to doc_
    // itself, so its content changes with the next reload; the readers use it at once.
    const QFileInfo info(fileName_);
    if (info.lastModified() != loadedModified_ || (info.exists() ? info.size() : -1) != loadedSize_)
        reload();
    return doc_;
}

// All edits go through here. As a template defined in this source file it can be used only by the
// methods below it.
template <typename Change> void IniFile::change(Change&& apply)
{
    // Reloads without looking at the stamps, so the edit is applied to what the file holds now and
    // keeps keys that other programs have written.
    reload();
    if (unreadable_)
        throw EIniFileException("Cannot read the INI file \"" + fileName_.toStdString() +
                                "\"; it is left unchanged");
    // The edit works on a copy: if apply throws on an invalid name, or the write fails, doc_ still
    // matches the file.
    IniDocument changed = doc_;
    apply(changed);
    // Writing a value that is already stored, or deleting a key that does not exist, leaves the
    // file and its time stamp untouched.
    if (changed.toText() == doc_.toText())
        return;

    // Unbuffered, so that a write the disk takes only in part (a full disk) is seen here: the
    // temporary file must then be dropped, not put in place of the old one.
    QSaveFile file(fileName_);
    // The conditions run in order and stop at the first failure. Without a successful commit() the
    // QSaveFile discards its temporary file when it goes out of scope, and the old file stays.
    const QByteArray bytes = changed.toText().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw EIniFileException("Cannot write the INI file \"" + fileName_.toStdString() +
                                "\": " + file.errorString().toStdString());
    // Adopted only after the commit. The stamps are then taken from the new file, so that the next
    // read does not load again what was just written.
    doc_ = std::move(changed);
    const QFileInfo info(fileName_);
    loadedModified_ = info.lastModified();
    loadedSize_ = info.size();
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    return current().find(section, key).value_or(defaultValue);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // The lambda may hold references to the arguments because change() calls it before returning.
    change([&](IniDocument& doc) { doc.WriteString(section, key, value); });
}

void IniFile::EraseSection(const QString& section)
{
    change([&](IniDocument& doc) { doc.EraseSection(section); });
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    change([&](IniDocument& doc) { doc.DeleteKey(section, key); });
}
