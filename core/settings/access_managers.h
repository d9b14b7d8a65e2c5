#pragma once
// Typed readers and writers of one settings store, value by value inside one section (INI) or
// subkey (registry). A missing section, key or value raises ELoadConfigException (or, when a key
// cannot be created for writing, ESaveConfigException) with the caller's message template
// filled in; errors of the INI file or registry themselves reach the caller as they are.

#include "core/platform/registry.h"
#include "core/text/datetime.h"
#include "core/text/ini_file.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

class EConfigException : public std::runtime_error
{
public:
    explicit EConfigException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class ELoadConfigException : public EConfigException
{
public:
    using EConfigException::EConfigException;
};

class ESaveConfigException : public EConfigException
{
public:
    using EConfigException::EConfigException;
};

class TCustomAccessManager
{
public:
    virtual ~TCustomAccessManager() = default;

    // Finishes a save: the INI text of a payload store goes into the program file.
    virtual void SaveToFile(const QString& AFileName, bool AExeStream) = 0;

    virtual bool InitReadLocation(const QString& ALocation, const QString& AErrorMessage) = 0;
    virtual QString ReadString(const QString& AName, const QString& AErrorMessage) = 0;
    virtual std::int32_t ReadInteger(const QString& AName, const QString& AErrorMessage) = 0;
    virtual bool ReadBool(const QString& AName, const QString& AErrorMessage) = 0;
    virtual double ReadFloat(const QString& AName, const QString& AErrorMessage) = 0;
    virtual TDateTime ReadDate(const QString& AName, const QString& AErrorMessage) = 0;
    virtual TDateTime ReadTime(const QString& AName, const QString& AErrorMessage) = 0;
    virtual TDateTime ReadDateTime(const QString& AName, const QString& AErrorMessage) = 0;

    virtual bool InitWriteLocation(const QString& ALocation, const QString& AErrorMessage) = 0;
    virtual void WriteString(const QString& AName, const QString& AValue) = 0;
    virtual void WriteInteger(const QString& AName, std::int32_t AValue) = 0;
    virtual void WriteBool(const QString& AName, bool AValue) = 0;
    virtual void WriteFloat(const QString& AName, double AValue) = 0;
    virtual void WriteDate(const QString& AName, TDateTime AValue) = 0;
    virtual void WriteTime(const QString& AName, TDateTime AValue) = 0;
    virtual void WriteDateTime(const QString& AName, TDateTime AValue) = 0;
};

// Over an INI file that is written at every change, or (AExeStream) over INI text kept in memory
// and filled from the payload of the program file.
class TINIAccessManager : public TCustomAccessManager
{
public:
    TINIAccessManager(const QString& AFileName, bool AExeStream);

    CustomIniFile& CurrentIni() { return *FCurrentIni; }

    void SaveToFile(const QString& AFileName, bool AExeStream) override;

    bool InitReadLocation(const QString& ALocation, const QString& AErrorMessage) override;
    QString ReadString(const QString& AName, const QString& AErrorMessage) override;
    std::int32_t ReadInteger(const QString& AName, const QString& AErrorMessage) override;
    bool ReadBool(const QString& AName, const QString& AErrorMessage) override;
    double ReadFloat(const QString& AName, const QString& AErrorMessage) override;
    TDateTime ReadDate(const QString& AName, const QString& AErrorMessage) override;
    TDateTime ReadTime(const QString& AName, const QString& AErrorMessage) override;
    TDateTime ReadDateTime(const QString& AName, const QString& AErrorMessage) override;

    bool InitWriteLocation(const QString& ALocation, const QString& AErrorMessage) override;
    void WriteString(const QString& AName, const QString& AValue) override;
    void WriteInteger(const QString& AName, std::int32_t AValue) override;
    void WriteBool(const QString& AName, bool AValue) override;
    void WriteFloat(const QString& AName, double AValue) override;
    void WriteDate(const QString& AName, TDateTime AValue) override;
    void WriteTime(const QString& AName, TDateTime AValue) override;
    void WriteDateTime(const QString& AName, TDateTime AValue) override;

private:
    // Raises ELoadConfigException unless the value exists in the current section.
    void requireValue(const QString& AName, const QString& AErrorMessage) const;

    std::unique_ptr<CustomIniFile> FCurrentIni;
    MemIniFile* FPayloadIni = nullptr; // FCurrentIni when it holds the payload's text
    QString FCurrentIniSection;
};

// Over one key path below a registry root; read mode opens every key read-only.
class TRegAccessManager : public TCustomAccessManager
{
public:
    TRegAccessManager(RegistryRoot ARootKey, const QString& AParentPath, bool AReadMode);

    void SaveToFile(const QString& AFileName, bool AExeStream) override;

    bool InitReadLocation(const QString& ALocation, const QString& AErrorMessage) override;
    QString ReadString(const QString& AName, const QString& AErrorMessage) override;
    std::int32_t ReadInteger(const QString& AName, const QString& AErrorMessage) override;
    bool ReadBool(const QString& AName, const QString& AErrorMessage) override;
    double ReadFloat(const QString& AName, const QString& AErrorMessage) override;
    TDateTime ReadDate(const QString& AName, const QString& AErrorMessage) override;
    TDateTime ReadTime(const QString& AName, const QString& AErrorMessage) override;
    TDateTime ReadDateTime(const QString& AName, const QString& AErrorMessage) override;

    bool InitWriteLocation(const QString& ALocation, const QString& AErrorMessage) override;
    void WriteString(const QString& AName, const QString& AValue) override;
    void WriteInteger(const QString& AName, std::int32_t AValue) override;
    void WriteBool(const QString& AName, bool AValue) override;
    void WriteFloat(const QString& AName, double AValue) override;
    void WriteDate(const QString& AName, TDateTime AValue) override;
    void WriteTime(const QString& AName, TDateTime AValue) override;
    void WriteDateTime(const QString& AName, TDateTime AValue) override;

private:
    void requireValue(const QString& AName, const QString& AErrorMessage) const;
    QString keyPath(const QString& ALocation) const;

    Registry FCurrentReg;
    QString FParentPath;
};

// The INI text of a payload: a byte-order mark decides the encoding, else Windows-1252.
QString ExePayloadIniText(const QByteArray& payload);
