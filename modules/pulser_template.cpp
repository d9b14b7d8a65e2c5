/*
 * Saves a pulser's settings as an INI text and reads the five field texts back. Saving collects
 * everything in memory and hands the finished bytes to SaveRecordFile; loading turns each value
 * into text and judges none of them, so range checks are left to whoever receives the texts.
 */
#include "modules/pulser_template.h"

#include "core/text/cp1252.h"
#include "core/text/ini_file.h"
#include "core/text/integer_text.h"
#include "modules/record_file.h"

#include <QFile>

namespace {

const QString kModuleSection = QStringLiteral("@TOVR");
const QString kPulserSection = QStringLiteral("Pulser");
const QString kRawSection = QStringLiteral("~Pulser");
const QString kMissingText = QStringLiteral("-error-");
// Lies outside the 16-bit range of interval and on-time, so a missing number cannot pass for a
// stored one.
constexpr int kMissingNumber = -1;

} // namespace

bool SavePulserTemplate(const QString& path, const TTOVR_ModuleID& module,
                        const T_PULSER_Configuration& current)
{
    MemIniFile ini;
    ini.WriteString(kModuleSection, QStringLiteral("DeviceTypeText"),
                    DeviceGenerationName(std::uint8_t(module.DeviceType)));
    ini.WriteInteger(kModuleSection, QStringLiteral("DeviceType"), module.DeviceType);
    ini.WriteInteger(kModuleSection, QStringLiteral("Language"), module.Language);
    ini.WriteInteger(kModuleSection, QStringLiteral("ByteOrder"), module.ByteOrder);
    // The values are read before the file is touched, so an exception here leaves an older
    // template as it was.
    try {
        ini.WriteString(kPulserSection, QStringLiteral("Name"), current.PulserName());
        ini.WriteInteger(kPulserSection, QStringLiteral("Interval"), current.Interval());
        ini.WriteInteger(kPulserSection, QStringLiteral("TimeOn"), current.T_ON());
        ini.WriteString(kPulserSection, QStringLiteral("ActiveText"), current.ActiveText());
        ini.WriteString(kPulserSection, QStringLiteral("InactiveText"), current.InactiveText());
        ini.WriteString(kRawSection, QStringLiteral("RAW"), current.Hex());
    } catch (const std::exception&) {
        // A text with a line break, or a block too small for the pulser's fields.
        return false;
    }
    return SaveRecordFile(path, StringToCp1252(ini.text())) == TRecordFileError::None;
}

std::optional<TPulserFieldTexts> LoadPulserTemplate(const QString& path)
{
    QFile file(path);
    // Only a file that cannot be opened gives no result. An INI file without the pulser section
    // still returns five texts, all of them substitutes.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const MemIniFile ini(Cp1252ToString(file.readAll()));
    const auto text = [&](const char* key) {
        return ini.ReadString(kPulserSection, QString::fromLatin1(key), kMissingText);
    };
    // The value passes through an integer, so the field receives plain decimal digits, or "-1"
    // when the key is absent.
    const auto number = [&](const char* key) {
        return IntToStr(ini.ReadInteger(kPulserSection, QString::fromLatin1(key), kMissingNumber));
    };
    return TPulserFieldTexts{text("Name"), number("Interval"), number("TimeOn"), text("ActiveText"),
                             text("InactiveText")};
}
