#pragma once
// The names the file dialogs propose and the extensions they insist on, built from the
// instrument and the data. Plain functions, apart from the dialogs that show them.

#include "core/model/records.h"
#include "core/text/datetime.h"

#include <QString>
#include <cstdint>

// A component name split into its letters and its number ("DIN 1" -> "DIN", 1); without a match
// Letters is empty and Numbers -1.
struct TSplitComponentName
{
    QString Letters;
    std::int32_t Numbers = -1;
};
TSplitComponentName SplitComponentName(const QString& name);

// Blanks and the characters " * , . / : < > ? \ | become "_".
QString SanitizeProposal(const QString& name);
// A time stamp as in proposed names: 20240115T093000.
QString ProposalTimeStamp(TDateTime value);
// The name with "." and the extension appended unless it ends with them already.
QString EnsureExtension(const QString& fileName, const QString& extension);

// A component template's extension: the letters of the component's name, "." and "tovrcc"
// ("DIN.tovrcc"; ".tovrcc" for a name without letters and number).
QString ComponentTemplateExtension(const TTOVR_Configuration& config, int componentIndex);
// <module>-<component>-<display name>-<device generation>.
QString ComponentTemplateProposal(const TTOVR_Configuration& config, int componentIndex,
                                  const QString& displayName);
// <module>-<serial number>-conf-<today>.
QString ConfigurationProposal(const TTOVR_Configuration& config, TDateTime today);
// <module>-<serial number>--<first time stamp>--<last time stamp> of the first track (today
// for both without a track), or for a data set that ended with an error
// <module>-<serial number>--error-<code>--<today>.
QString DataFileProposal(const TTOVR_FileContent& data, TDateTime today);
// <instrument>-values-<today>.
QString CsvProposal(const QString& instrumentName, TDateTime today);
