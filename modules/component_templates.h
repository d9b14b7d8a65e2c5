#pragma once
// Component template files: INI files that carry one component's settings from one instrument
// to another. They are written as the INI writer of core/text lays them out, in Windows-1252,
// to a temporary file beside the target that then replaces it, so a failed save never leaves a
// half-written template. The section "@TOVR" names the instrument the template came from; it is
// written for reference and never read.

#include "core/model/records.h"
#include "core/text/ini_file.h"

#include <QString>
#include <optional>

// How a template load went: Incomplete filled the missing entries with placeholders; Failed
// changed nothing.
enum class TTemplateLoad { Loaded, Incomplete, Failed };

// The "@TOVR" section: device generation name, device type, language and byte order.
void WriteTemplateOrigin(MemIniFile& ini, const TTOVR_ModuleID& module);

// False, with a message for the user, when the file could not be written; the target is then
// as it was.
bool WriteTemplateFile(const QString& fileName, const MemIniFile& ini, QString& error);
// No value, with a message for the user, when the file cannot be read.
std::optional<MemIniFile> ReadTemplateFile(const QString& fileName, QString& error);

// "The template \"%1\" lacks these entries: %2. They were filled with placeholders."
QString IncompleteTemplateText(const QString& fileName, const QStringList& missingKeys);
