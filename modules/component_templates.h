#pragma once
// Component template files: INI files that carry one component's settings from one instrument
// to another. They are written as the INI writer of core/text lays them out, in Windows-1252,
// to a temporary file beside the target that then replaces it, so a failed save never leaves a
// half-written template; saving over a template updates it in place. The section "@TOVR" names the
// instrument the template came from; it is written for reference and never read.

#include "core/model/records.h"
#include "core/text/ini_file.h"

#include <QString>
#include <functional>
#include <optional>

// How a template load went: Incomplete filled the missing entries with placeholders; Failed
// changed nothing.
enum class TTemplateLoad { Loaded, Incomplete, Failed };

// Writes the template `fileName`: the "@TOVR" section (device generation name, device type,
// language and byte order) and what `write` puts in. Over an existing file, the keys and sections
// that are not written stay as they are. False, with a message for the user, when an existing file
// cannot be read, a value cannot be kept in a template (a line break) or the file could not be
// written; the file is then as it was.
bool SaveTemplateFile(const QString& fileName, const TTOVR_ModuleID& module,
                      const std::function<void(CustomIniFile& ini)>& write, QString& error);
// No value, with a message for the user, when the file cannot be read.
std::optional<MemIniFile> ReadTemplateFile(const QString& fileName, QString& error);

// "The template \"%1\" lacks these entries: %2. They were filled with placeholders."
QString IncompleteTemplateText(const QString& fileName, const QStringList& missingKeys);
