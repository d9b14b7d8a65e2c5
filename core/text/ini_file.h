#pragma once
// INI files compatible with Windows profile files. CustomIniFile is what callers hold;
// MemIniFile keeps the content in memory (for INI text carried elsewhere, e.g. appended to the
// program file), IniFile writes every change to its file at once, as the profile functions do.
//
// Typed values: integers in decimal ("$"/"0x" hexadecimal read too), Booleans "1"/"0" (any
// integer other than 0 reads as true), floats with the given settings' decimal separator, dates
// and times as DateToStr/TimeToStr/DateTimeToStr write them. A stored text that does not
// convert reads as the default.

#include "core/text/datetime.h"
#include "core/text/format_settings.h"
#include "core/text/ini_document.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

class CustomIniFile
{
public:
    virtual ~CustomIniFile() = default;

    virtual QString ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const = 0;
    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
    virtual QStringList ReadSections() const = 0;
    virtual QStringList ReadSection(const QString& section) const = 0;
    virtual QStringList ReadSectionValues(const QString& section) const = 0;
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& key) = 0;
    virtual bool SectionExists(const QString& section) const = 0;
    virtual bool ValueExists(const QString& section, const QString& key) const = 0;

    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, std::int64_t value);
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);
    double ReadFloat(const QString& section, const QString& key, double defaultValue,
                     const TFormatSettings& settings = DefaultFormatSettings()) const;
    void WriteFloat(const QString& section, const QString& key, double value,
                    const TFormatSettings& settings = DefaultFormatSettings());
    TDateTime ReadDate(const QString& section, const QString& key, TDateTime defaultValue,
                       const TFormatSettings& settings = DefaultFormatSettings()) const;
    TDateTime ReadTime(const QString& section, const QString& key, TDateTime defaultValue,
                       const TFormatSettings& settings = DefaultFormatSettings()) const;
    TDateTime ReadDateTime(const QString& section, const QString& key, TDateTime defaultValue,
                           const TFormatSettings& settings = DefaultFormatSettings()) const;
    void WriteDate(const QString& section, const QString& key, TDateTime value,
                   const TFormatSettings& settings = DefaultFormatSettings());
    void WriteTime(const QString& section, const QString& key, TDateTime value,
                   const TFormatSettings& settings = DefaultFormatSettings());
    void WriteDateTime(const QString& section, const QString& key, TDateTime value,
                       const TFormatSettings& settings = DefaultFormatSettings());
};

class MemIniFile : public CustomIniFile
{
public:
    MemIniFile() = default;
    explicit MemIniFile(const QString& text) : doc_(IniDocument::fromText(text)) {}

    void setText(const QString& text) { doc_ = IniDocument::fromText(text); }
    QString text() const { return doc_.toText(); }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    QStringList ReadSections() const override { return doc_.ReadSections(); }
    QStringList ReadSection(const QString& section) const override
    {
        return doc_.ReadSection(section);
    }
    QStringList ReadSectionValues(const QString& section) const override
    {
        return doc_.ReadSectionValues(section);
    }
    void EraseSection(const QString& section) override { doc_.EraseSection(section); }
    void DeleteKey(const QString& section, const QString& key) override
    {
        doc_.DeleteKey(section, key);
    }
    bool SectionExists(const QString& section) const override
    {
        return doc_.SectionExists(section);
    }
    bool ValueExists(const QString& section, const QString& key) const override
    {
        return doc_.ValueExists(section, key);
    }

private:
    IniDocument doc_;
};

// Reads the file again when it changed on disk; every change is written at once, through a
// temporary file in the same folder that then replaces the file, so that a crash or a full disk
// leaves the previous file intact. The file is read as UTF-8 (a byte-order mark is skipped);
// a file that is not valid UTF-8 is read as Windows-1252. It is written as UTF-8 without a mark.
// A failed write raises EIniFileException. A file that exists but cannot be read reads as empty
// and refuses every change, so that it is never replaced by a nearly empty one.
class IniFile : public CustomIniFile
{
public:
    explicit IniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    QStringList ReadSections() const override { return current().ReadSections(); }
    QStringList ReadSection(const QString& section) const override
    {
        return current().ReadSection(section);
    }
    QStringList ReadSectionValues(const QString& section) const override
    {
        return current().ReadSectionValues(section);
    }
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& key) override;
    bool SectionExists(const QString& section) const override
    {
        return current().SectionExists(section);
    }
    bool ValueExists(const QString& section, const QString& key) const override
    {
        return current().ValueExists(section, key);
    }

private:
    const IniDocument& current() const;
    void reload() const;
    template <typename Change> void change(Change&& apply);

    QString fileName_;
    mutable IniDocument doc_;
    mutable QDateTime loadedModified_;
    mutable qint64 loadedSize_ = -1;
    mutable bool unreadable_ = false;
};

// The text of INI bytes: UTF-8 (with or without a byte-order mark), else Windows-1252.
QString DecodeIniBytes(const QByteArray& bytes);
