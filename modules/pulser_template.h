#pragma once
// Pulser templates: INI files in Windows-1252 that carry a pulser's settings from one instrument
// to another. "@TOVR" names the instrument they were saved from and "~Pulser" holds the whole
// edited block as hexadecimal text; both are written for reference and never read back. Only
// the "Pulser" section is loaded, into the editor's fields, so the editor's checks decide what
// is taken over.

#include "core/model/records.h"
#include "evaluation/pulser_configuration.h"

#include <QString>
#include <optional>

// The five field texts as the editor shows them.
struct TPulserFieldTexts
{
    QString Name;
    QString Interval;
    QString TimeOn;
    QString ActiveText;
    QString InactiveText;
};

// Writes the template through a temporary file that replaces an older one only when complete;
// false when it could not be written.
bool SavePulserTemplate(const QString& path, const TTOVR_ModuleID& module,
                        const T_PULSER_Configuration& current);
// The fields of a template; a missing text reads "-error-", a missing number "-1". Nothing when
// the file cannot be read.
std::optional<TPulserFieldTexts> LoadPulserTemplate(const QString& path);
