/*
 * Holds the record operations that need more than field access: display names for device and
 * component types, creating and naming a data set, and copying raw value bytes. Names come from
 * fixed tables and pass through the translation catalogue. A data set from NewFileContent starts
 * with an empty track list, so RootTrack and the file name suggestion both handle the case without
 * tracks.
 */
#include "core/model/records.h"

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "core/model/device_generation.h"
#include "core/text/format.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Device generations and component types are looked up in the catalogue under this context.
const QString kNameContext = QStringLiteral("*");

// Also the exclusive upper limit in IsValidComponentType. A new type needs a name in the table
// along with a larger count, or its entry is a null pointer.
constexpr int kComponentTypeCount = 16;

// Entry 0 stays empty: no component type 0 exists.
const char* const kComponentTypeNames[kComponentTypeCount] = {
    "",
    "8 bit analogous inputs",
    "12 bit configurable analogous inputs",
    "Digital status inputs",
    "16 bit counters",
    "Voltage comparator input",
    "Spectrometer",
    "Switch outputs",
    "P-Regulator/analogous output",
    "Analogous voltage output",
    "Internal sensors",
    "256 channel spectrometer module",
    "Transmitter",
    "Pulser",
    "I2C Sensor",
    "Calculator",
};

} // namespace

std::uint8_t TMsgResponse::getResponseByte(std::uint8_t index) const
{
    if (index == 0 || index > Data.size())
        throw std::out_of_range("Response byte " + std::to_string(index) + " outside 1.." +
                                std::to_string(Data.size()));
    // Index 1 reads Data[0] and index 128 reads Data[127]; zero was rejected above, so the
    // subtraction cannot wrap.
    return Data[index - 1u];
}

QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(kProgramVersionMajor)
        .arg(kProgramVersionMinor)
        .arg(kProgramVersionBuild);
}

// Without a translation, type 2 gives "TOVR V" + "1.1" = "TOVR V1.1"; type 9 gets the unknown
// entry, whose version is empty.
QString DeviceGenerationName(std::uint8_t deviceType)
{
    const TDeviceGeneration& generation = DeviceGeneration(deviceType);
    return translate(kNameContext, QString::fromLatin1(generation.Name)) +
           QString::fromLatin1(generation.Version);
}

QString ComponentTypeName(std::uint8_t componentType)
{
    // The check must come before the table access, since a type of 16 or more would index past its
    // end.
    if (!IsValidComponentType(componentType))
        return QString();
    return translate(kNameContext, QString::fromLatin1(kComponentTypeNames[componentType]));
}

bool IsValidComponentType(std::uint8_t componentType)
{
    return componentType >= 1 && componentType < kComponentTypeCount;
}

// Takes the full 32-bit type, so 257 is not mistaken for type 1. Comparator, switch output,
// analogue output, 256-channel spectrometer and pulser types yield no results, and neither do
// unknown ones.
bool ComponentTypeHasResults(std::uint32_t componentType)
{
    switch (componentType) {
    case ctAnalogue8Bit:
    case ctAnalogue12Bit:
    case ctStatusInputs:
    case ctCounter:
    case ctSpectrometer:
    case ctRegulator:
    case ctInternalSensor:
    case ctTransmitter:
    case ctI2cSensor:
    case ctCalculator:
        return true;
    default:
        return false;
    }
}

TTOVR_FileContent NewFileContent()
{
    TTOVR_FileContent content;
    content.ModuleConfiguration = std::make_shared<TTOVR_Configuration>();
    content.Tracks = std::make_shared<TTrackList>();
    return content;
}

// The track list keeps ownership, so the pointer is valid only while that list holds the track.
PTrack TTOVR_FileContent::RootTrack() const
{
    if (!Tracks || Tracks->empty())
        return nullptr;
    return Tracks->front().get();
}

QString TTOVR_FileContent::getFileNameSuggestion() const
{
    QString moduleName;
    std::int32_t deviceNumber = 0;
    if (ModuleConfiguration) {
        moduleName = ModuleConfiguration->TOVR_ModuleInfo.ModuleName;
        // The serial number was widened with its sign; it is written as the signed value.
        deviceNumber = static_cast<std::int32_t>(ModuleConfiguration->TOVR_ModuleID.DeviceNumber);
    }
    // A data set without tracks has the period of day 0.
    const PTrack root = RootTrack();
    const TDateTime first = root ? root->FirstTimeStamp : 0;
    const TDateTime last = root ? root->LastTimeStamp : 0;
    // The finished name is sanitized as a whole, because the module name is free text from the
    // instrument. Module "Lab" with number -2 starts the name as "Lab_-2__", followed by the
    // period.
    return SanitizeFileName(
        Format(QStringLiteral("%0:s_%1:d__%2:sV%3:s"),
               {moduleName, deviceNumber, PeriodText(first, last), ProgramVersionText()}));
}

TBasicData MakeBasicData(std::span<const std::uint8_t> bytes)
{
    // Longer input is cut without an error: of 40000 bytes the first 32768 are kept. Empty input
    // gives an empty vector, not a null pointer.
    const std::size_t size = std::min<std::size_t>(bytes.size(), kBasicDataCapacity);
    return TBasicData{std::make_shared<const std::vector<std::uint8_t>>(
        bytes.begin(), bytes.begin() + std::ptrdiff_t(size))};
}
