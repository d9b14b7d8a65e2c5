/*
 * Gives typed reading and writing of settings over two kinds of store, INI text and a registry key
 * path. A caller first selects a location with InitReadLocation or InitWriteLocation and then
 * passes value names alone, because the selected section or open key is kept as state between
 * calls. Every read checks that the value exists before fetching it, so a missing value raises an
 * exception instead of turning into a default. Writes go straight to the store; only INI text held
 * in memory needs SaveToFile afterwards to reach the program file.
 */
#include "core/settings/access_managers.h"

#include "core/settings/exe_data_stream.h"
#include "core/text/cp1252.h"
#include "core/text/format.h"

#include <QStringConverter>
#include <QStringDecoder>

// Decodes payload bytes in whichever encoding they announce. Bytes EF BB BF at the start select
// UTF-8, for example, while a payload without a mark takes the Windows-1252 path, which is also
// what SaveToFile writes.
QString ExePayloadIniText(const QByteArray& payload)
{
    if (const std::optional<QStringConverter::Encoding> encoding =
            QStringConverter::encodingForData(payload)) {
        // With its default flags the decoder drops the byte-order mark, so it does not end up in
        // front of the first section header.
        QStringDecoder decoder(*encoding);
        return decoder.decode(payload);
    }
    return Cp1252ToString(payload);
}

TINIAccessManager::TINIAccessManager(const QString& AFileName, bool AExeStream)
{
    // For a plain file the constructor ends here with FPayloadIni still null, which is how
    // SaveToFile later recognises that there is nothing to write back.
    if (!AExeStream) {
        FCurrentIni = std::make_unique<IniFile>(AFileName);
        return;
    }
    TZqExeDataStream stream(true, kExeDataSignature);
    auto payload = std::make_unique<MemIniFile>(ExePayloadIniText(stream.ReadAll()));
    // The raw pointer has to be taken before the move, which empties the local payload. It owns
    // nothing and stays valid as long as FCurrentIni holds the same object. It is kept because
    // SaveToFile needs text() of the MemIniFile.
    FPayloadIni = payload.get();
    FCurrentIni = std::move(payload);
}

void TINIAccessManager::SaveToFile(const QString& /*AFileName*/, bool AExeStream)
{
    // A file store was written value by value already.
    if (!AExeStream || !FPayloadIni)
        return;
    // The whole INI text replaces the payload in one write. It goes out as Windows-1252 without a
    // byte-order mark, which ExePayloadIniText reads back through its fallback.
    TZqExeDataStream stream(false, kExeDataSignature);
    stream.Write(StringToCp1252(FPayloadIni->text()));
    stream.Close();
}

bool TINIAccessManager::InitReadLocation(const QString& ALocation, const QString& AErrorMessage)
{
    // The check comes before the assignment, so after a failed call the previously selected
    // section is still the current one.
    if (!FCurrentIni->SectionExists(ALocation))
        throw ELoadConfigException(Format(AErrorMessage, {ALocation}));
    FCurrentIniSection = ALocation;
    return true;
}

// Fills the template with the section first and the value name second, so templates passed to the
// read methods must have their placeholders in that order.
void TINIAccessManager::requireValue(const QString& AName, const QString& AErrorMessage) const
{
    if (!FCurrentIni->ValueExists(FCurrentIniSection, AName))
        throw ELoadConfigException(Format(AErrorMessage, {FCurrentIniSection, AName}));
}

QString TINIAccessManager::ReadString(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    // The empty default only completes the call: a missing value has already thrown in
    // requireValue. The same holds for the zero and false defaults of the other typed reads.
    return FCurrentIni->ReadString(FCurrentIniSection, AName, QString());
}

std::int32_t TINIAccessManager::ReadInteger(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentIni->ReadInteger(FCurrentIniSection, AName, 0);
}

bool TINIAccessManager::ReadBool(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentIni->ReadBool(FCurrentIniSection, AName, false);
}

double TINIAccessManager::ReadFloat(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentIni->ReadFloat(FCurrentIniSection, AName, 0.0);
}

TDateTime TINIAccessManager::ReadDate(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentIni->ReadDate(FCurrentIniSection, AName, 0.0);
}

TDateTime TINIAccessManager::ReadTime(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentIni->ReadTime(FCurrentIniSection, AName, 0.0);
}

TDateTime TINIAccessManager::ReadDateTime(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentIni->ReadDateTime(FCurrentIniSection, AName, 0.0);
}

// Unlike the read variant this accepts a section that does not exist yet, so a first save into an
// empty store works. The message is unused because nothing here can fail on a missing section.
bool TINIAccessManager::InitWriteLocation(const QString& ALocation,
                                          const QString& /*AErrorMessage*/)
{
    FCurrentIniSection = ALocation;
    return true;
}

void TINIAccessManager::WriteString(const QString& AName, const QString& AValue)
{
    FCurrentIni->WriteString(FCurrentIniSection, AName, AValue);
}

void TINIAccessManager::WriteInteger(const QString& AName, std::int32_t AValue)
{
    FCurrentIni->WriteInteger(FCurrentIniSection, AName, AValue);
}

void TINIAccessManager::WriteBool(const QString& AName, bool AValue)
{
    FCurrentIni->WriteBool(FCurrentIniSection, AName, AValue);
}

void TINIAccessManager::WriteFloat(const QString& AName, double AValue)
{
    FCurrentIni->WriteFloat(FCurrentIniSection, AName, AValue);
}

void TINIAccessManager::WriteDate(const QString& AName, TDateTime AValue)
{
    FCurrentIni->WriteDate(FCurrentIniSection, AName, AValue);
}

void TINIAccessManager::WriteTime(const QString& AName, TDateTime AValue)
{
    FCurrentIni->WriteTime(FCurrentIniSection, AName, AValue);
}

void TINIAccessManager::WriteDateTime(const QString& AName, TDateTime AValue)
{
    FCurrentIni->WriteDateTime(FCurrentIniSection, AName, AValue);
}

TRegAccessManager::TRegAccessManager(RegistryRoot ARootKey, const QString& AParentPath,
                                     bool AReadMode)
    : FCurrentReg(ARootKey, AReadMode), FParentPath(AParentPath)
{
}

void TRegAccessManager::SaveToFile(const QString& /*AFileName*/, bool /*AExeStream*/)
{
    // Every value went into the registry as it was written.
}

// Joins the parent path and location with one backslash: "Software\App" and "Main" give
// "Software\App\Main". The result has no leading backslash; the open calls add it, while error
// messages show the path without it.
QString TRegAccessManager::keyPath(const QString& ALocation) const
{
    return FParentPath + QLatin1Char('\\') + ALocation;
}

bool TRegAccessManager::InitReadLocation(const QString& ALocation, const QString& AErrorMessage)
{
    // The key of the earlier location is closed before the new one is opened. After a failed open
    // the old location is therefore no longer selected, in contrast to the INI variant.
    FCurrentReg.CloseKey();
    if (!FCurrentReg.OpenKeyReadOnly(QLatin1Char('\\') + keyPath(ALocation)))
        throw ELoadConfigException(Format(AErrorMessage, {keyPath(ALocation)}));
    return true;
}

// Reports the path of the currently open key in place of the section name, keeping the same
// placeholder order as the INI variant.
void TRegAccessManager::requireValue(const QString& AName, const QString& AErrorMessage) const
{
    if (!FCurrentReg.ValueExists(AName))
        throw ELoadConfigException(Format(AErrorMessage, {FCurrentReg.CurrentPath(), AName}));
}

QString TRegAccessManager::ReadString(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentReg.ReadString(AName);
}

std::int32_t TRegAccessManager::ReadInteger(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentReg.ReadInteger(AName);
}

bool TRegAccessManager::ReadBool(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentReg.ReadBool(AName);
}

double TRegAccessManager::ReadFloat(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentReg.ReadFloat(AName);
}

TDateTime TRegAccessManager::ReadDate(const QString& AName, const QString& AErrorMessage)
{
    // Dates and times share one stored form here, matching WriteDate and WriteTime, which both
    // write a date-time. No part of the value is cut off, so a caller gets back whatever was
    // stored, including a time part in a date.
    return ReadDateTime(AName, AErrorMessage);
}

TDateTime TRegAccessManager::ReadTime(const QString& AName, const QString& AErrorMessage)
{
    return ReadDateTime(AName, AErrorMessage);
}

TDateTime TRegAccessManager::ReadDateTime(const QString& AName, const QString& AErrorMessage)
{
    requireValue(AName, AErrorMessage);
    return FCurrentReg.ReadDateTime(AName);
}

bool TRegAccessManager::InitWriteLocation(const QString& ALocation, const QString& AErrorMessage)
{
    FCurrentReg.CloseKey();
    // The true argument asks for the key to be created when it is missing. A failure raises
    // ESaveConfigException rather than the load exception, so callers can tell a failed save from
    // a failed load.
    if (!FCurrentReg.OpenKey(QLatin1Char('\\') + keyPath(ALocation), true))
        throw ESaveConfigException(Format(AErrorMessage, {keyPath(ALocation)}));
    return true;
}

void TRegAccessManager::WriteString(const QString& AName, const QString& AValue)
{
    FCurrentReg.WriteString(AName, AValue);
}

void TRegAccessManager::WriteInteger(const QString& AName, std::int32_t AValue)
{
    FCurrentReg.WriteInteger(AName, AValue);
}

void TRegAccessManager::WriteBool(const QString& AName, bool AValue)
{
    FCurrentReg.WriteBool(AName, AValue);
}

void TRegAccessManager::WriteFloat(const QString& AName, double AValue)
{
    FCurrentReg.WriteFloat(AName, AValue);
}

void TRegAccessManager::WriteDate(const QString& AName, TDateTime AValue)
{
    FCurrentReg.WriteDateTime(AName, AValue);
}

void TRegAccessManager::WriteTime(const QString& AName, TDateTime AValue)
{
    FCurrentReg.WriteDateTime(AName, AValue);
}

void TRegAccessManager::WriteDateTime(const QString& AName, TDateTime AValue)
{
    FCurrentReg.WriteDateTime(AName, AValue);
}
