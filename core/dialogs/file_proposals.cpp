/*
 * Builds the proposed file names by filling a pattern whose parts are joined with "-" and passing
 * the result through SanitizeProposal, so blanks and forbidden characters in module, component or
 * display names end up as "_". No function reads the clock: the caller hands in today, which is
 * cut to midnight before it is printed. Component names such as "DIN 1" are split by a pattern,
 * and the letters give the template extension.
 */
#include "core/dialogs/file_proposals.h"

#include "core/text/datetime_text.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The serial number as the instrument shows it: its low 16 bits, never negative.
QString serialNumber(const TTOVR_Configuration& config)
{
    // A DeviceNumber of 0x12345 gives 0x2345, shown as "9029".
    return QString::number(config.TOVR_ModuleID.DeviceNumber & 0xFFFFu);
}

// A TDateTime counts days, with the time of day as the fraction: 45306.75 becomes 45306, which is
// printed with T000000.
TDateTime dateOnly(TDateTime value)
{
    return std::floor(value);
}

} // namespace

TSplitComponentName SplitComponentName(const QString& name)
{
    // Anchored at both ends: "DIN1" and " DIN 1 " both match, "DIN 1a" and "DIN" do not.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:\\s*)([A-Za-z]+)(?:\\s*)(\\d+)(?:\\s*)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return {};
    bool ok = false;
    const int number = match.captured(2).toInt(&ok);
    // Digits too large for an int leave -1 beside valid letters, so -1 alone does not mean that
    // the name failed to match.
    return {match.captured(1), ok ? number : -1};
}

QString SanitizeProposal(const QString& name)
{
    QString text = name;
    for (QChar& c : text)
        if (QStringLiteral(" \"*,./:<>?\\|").contains(c))
            c = u'_';
    return text;
}

QString ProposalTimeStamp(TDateTime value)
{
    return FormatDateTime(QStringLiteral("yyyymmdd'T'hhmmss"), value);
}

QString EnsureExtension(const QString& fileName, const QString& extension)
{
    // The extension comes without its dot, and case counts: "a.CSV" with "csv" becomes
    // "a.CSV.csv".
    const QString suffix = QStringLiteral(".") + extension;
    return fileName.endsWith(suffix) ? fileName : fileName + suffix;
}

QString ComponentTemplateExtension(const TTOVR_Configuration& config, int componentIndex)
{
    const QString name =
        config.TOVR_Components.at(static_cast<std::size_t>(componentIndex)).ComponentName;
    return SplitComponentName(name).Letters + QStringLiteral(".tovrcc");
}

QString ComponentTemplateProposal(const TTOVR_Configuration& config, int componentIndex,
                                  const QString& displayName)
{
    const QString component =
        config.TOVR_Components.at(static_cast<std::size_t>(componentIndex)).ComponentName;
    // One arg() call with all four values fills the markers in a single pass, so a "%1" inside a
    // display name stays text.
    return SanitizeProposal(
        QStringLiteral("%1-%2-%3-%4")
            .arg(config.TOVR_ModuleInfo.ModuleName, component, displayName,
                 DeviceGenerationName(static_cast<std::uint8_t>(config.TOVR_ModuleID.DeviceType))));
}

QString ConfigurationProposal(const TTOVR_Configuration& config, TDateTime today)
{
    return SanitizeProposal(QStringLiteral("%1-%2-conf-%3")
                                .arg(config.TOVR_ModuleInfo.ModuleName, serialNumber(config),
                                     ProposalTimeStamp(dateOnly(today))));
}

QString DataFileProposal(const TTOVR_FileContent& data, TDateTime today)
{
    // Without a module configuration a default one supplies the module name and serial number.
    static const TTOVR_Configuration none;
    const TTOVR_Configuration& config = data.ModuleConfiguration ? *data.ModuleConfiguration : none;
    const QString module = config.TOVR_ModuleInfo.ModuleName;
    const PTrack root = data.RootTrack();
    // The error code takes precedence: the time stamps of tracks read before the error are not
    // used.
    if (data.Error != 0)
        return SanitizeProposal(QStringLiteral("%1-%2--error-%3--%4")
                                    .arg(module, serialNumber(config))
                                    .arg(data.Error)
                                    .arg(ProposalTimeStamp(dateOnly(today))));
    // A data set without tracks has no time stamps: today's date stands for both.
    const TDateTime first = root ? root->FirstTimeStamp : dateOnly(today);
    const TDateTime last = root ? root->LastTimeStamp : dateOnly(today);
    return SanitizeProposal(
        QStringLiteral("%1-%2--%3--%4")
            .arg(module, serialNumber(config), ProposalTimeStamp(first), ProposalTimeStamp(last)));
}

QString CsvProposal(const QString& instrumentName, TDateTime today)
{
    return SanitizeProposal(
        QStringLiteral("%1-values-%2").arg(instrumentName, ProposalTimeStamp(dateOnly(today))));
}
