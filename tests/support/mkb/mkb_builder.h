#pragma once
// Writes data files ("*.mkb") from a plain description, for tests: the module identification,
// module information, record directory, component information and configuration records, then
// record headers and data records in the order they were added. Odd files for fault cases come
// from the raw hooks (addRawRecord, addRawBytes) or from editing leadingRecords() and joining
// them again with join().
//
// Typical use:
//     MkbBuilder mkb(4);  // device type
//     MkbComponent inputs;
//     inputs.Slot = 0;
//     inputs.Type = 3;
//     inputs.Name = QStringLiteral("DIN");
//     inputs.DataRecordSize = kMkbStatusInputDataSize;
//     inputs.Configuration = MkbStatusInputBlock("Door", "open", "closed", "opened");
//     mkb.addComponent(inputs);
//     mkb.addRecordHeaderForAllComponents();
//     MkbDataRecord record;
//     record.Time = {0, 30, 10, 2, 1, 2024};  // 2 January 2024 10:30:00
//     record.Bytes[0] = MkbStatusInputData(mkb.byteOrder(), 60, 0, 1);
//     mkb.addDataRecord(record);
//     mkb.writeFile(path);

#include "core/model/records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

using MkbRecord = std::array<std::uint8_t, 128>;
using MkbBytes = std::vector<std::uint8_t>;

struct MkbModule
{
    std::uint8_t DeviceType = 4;
    // Byte 29 of the identification block: the byte order of that block's own numbers.
    // Default: 1 for device type 4, 0 otherwise.
    std::optional<std::uint8_t> IdentificationByteOrder;
    std::uint8_t SoftwareVersion = 7;
    std::int16_t DeviceNumber = 1234;
    std::uint8_t Language = 0;
    std::uint8_t Address = 1;
    QString ModuleName = QStringLiteral("Cellar");
    QString ConfigurationName = QStringLiteral("Standard");
    TDateRecord LastConfigurationChange{1, 1, 2024};
    // Number of slots the instrument reports; default: the highest component slot + 1.
    std::optional<std::uint8_t> ComponentCount;
    std::uint8_t NumberOfBitControlledComponents = 32;
    std::uint8_t MaxNumberOfAlerts = 0;
    // Slots the record directory announces; default: every added component's slot.
    std::optional<std::uint64_t> DirectoryMask;
};

struct MkbComponent
{
    int Slot = 0;
    std::uint16_t Type = 0;
    std::uint16_t Revision = 0;
    QString Name;
    std::int32_t DataRecordSize = 0; // bytes in each data record; negative counts by magnitude
    // Device types 1 to 3: only the low byte is stored; bit 7 announces the extended block.
    std::uint64_t Availability = 1;
    std::uint8_t ControlFormat = 0; // device types 1 to 3 (type 4 keeps it in the availability)
    std::uint64_t HardwareCapability = 0;
    MkbBytes Configuration;    // the configuration block, zero-padded to the announced size
    MkbBytes ExtConfiguration; // device types 1 to 3, written when Availability has bit 7
    // Announced block size; default: Configuration.size().
    std::optional<std::uint32_t> ConfigurationBlockSize;
};

// A component in `slot` named "C<slot>", with the rest as the struct's defaults.
MkbComponent MkbSlotComponent(int slot, std::uint16_t type, std::int32_t dataRecordSize,
                              MkbBytes configuration);

struct MkbGps
{
    std::uint8_t Status = 0; // 1 = valid position
    float Latitude = 0;
    char NS = 'N';
    float Longitude = 0;
    char EW = 'E';
    float Altitude = 0;
    char Unit = 'M';
    float Deviation = 0;
};

struct MkbDataRecord
{
    TRealTime Time{0, 0, 12, 1, 1, 2024}; // Sec, Min, Hour, Day, Month, Year
    MkbGps Gps;                           // written for device types 2 to 4
    // The data of each component by slot; missing or short data is zero-filled, long data cut.
    std::map<int, MkbBytes> Bytes;
};

class MkbBuilder
{
public:
    explicit MkbBuilder(std::uint8_t deviceType);

    MkbModule& module() { return module_; }

    MkbBuilder& addComponent(MkbComponent component);

    // A record header selecting the slots of the mask (bit n = slot n); later data records are
    // laid out by it.
    MkbBuilder& addRecordHeader(std::uint64_t dataMask);
    MkbBuilder& addRecordHeaderForAllComponents();
    // One data record laid out by the last header: a 0x55 record and its 0xAA continuations.
    MkbBuilder& addDataRecord(const MkbDataRecord& record);
    // The given data-record bytes as a 0x55 record and continuations, however long.
    MkbBuilder& addDataRecordBytes(const MkbBytes& bytes);
    // One 128-byte record: the id and up to 127 payload bytes.
    MkbBuilder& addRawRecord(std::uint8_t id, const MkbBytes& payload = {});
    // Bytes appended as they are (for instance a trailing partial record).
    MkbBuilder& addRawBytes(const MkbBytes& bytes);

    // Time stamp, GPS block (device types 2 to 4), then the components of the last header.
    std::uint32_t dataRecordLength() const;
    // Byte order of the instrument's numbers: 1 (little-endian) for device type 4, else 0.
    std::uint8_t byteOrder() const;

    // The leading records: identification, information, directory, component information and
    // configuration records.
    std::vector<MkbRecord> leadingRecords() const;
    // The whole file.
    MkbBytes bytes() const;
    bool writeFile(const QString& path) const;

    static MkbBytes join(const std::vector<MkbRecord>& records);

private:
    std::uint8_t componentCount() const;
    std::uint64_t directoryMask() const;
    const MkbComponent* component(int slot) const;
    MkbRecord moduleIdRecord() const;
    MkbRecord moduleInfoRecord() const;
    MkbRecord directoryRecord() const;
    MkbRecord componentInfoRecord(const MkbComponent& component) const;
    void appendConfigurationRecords(const MkbComponent& component,
                                    std::vector<MkbRecord>& records) const;

    MkbModule module_;
    std::map<int, MkbComponent> components_;
    std::uint64_t headerMask_ = 0;
    std::uint32_t dataRecordCount_ = 0;
    MkbBytes body_;
};

// Configuration blocks and data of the common component types, in the instrument's byte order
// (flag 1 little-endian, else big-endian).
// Sensor (types 1, 2, 4, 10): T(x) = a1 x + a0 unless another transfer function is given.
MkbBytes MkbSensorBlock(std::uint8_t byteOrder, const QString& value, const QString& unit,
                        std::uint8_t inputConfiguration = 0, float a0 = 0, float a1 = 1,
                        std::uint8_t transferFunction = 0, float a2 = 0, float a3 = 0);
MkbBytes MkbSensorData(std::uint8_t byteOrder, std::int32_t sum, std::int32_t count,
                       std::uint16_t minimum, std::uint16_t maximum);
constexpr std::int32_t kMkbSensorDataSize = 14;

MkbBytes MkbStatusInputBlock(const QString& inputName, const QString& activeText,
                             const QString& inactiveText, const QString& transitionText);
MkbBytes MkbStatusInputData(std::uint8_t byteOrder, std::int32_t active, std::int32_t inactive,
                            std::int32_t transitions);
constexpr std::int32_t kMkbStatusInputDataSize = 12;

MkbBytes MkbTransmitterBlock(std::uint8_t byteOrder, const QString& value, const QString& unit,
                             float unitFactor);
MkbBytes MkbTransmitterData(std::uint8_t byteOrder, float sum, std::int32_t count, float minimum,
                            float maximum);
constexpr std::int32_t kMkbTransmitterDataSize = 20;

// Calculator: formula and its (slot, result index) sources and coefficients. Its slot's
// HardwareCapability must announce them: MkbCalculatorCapability(sources, coefficients).
MkbBytes MkbCalculatorBlock(std::uint8_t byteOrder, const QString& value, const QString& unit,
                            std::uint8_t formula,
                            const std::vector<std::pair<std::uint8_t, std::uint8_t>>& sources,
                            const std::vector<float>& coefficients);
std::uint64_t MkbCalculatorCapability(int sources, int coefficients);

// Spectrometer (type 6): the configuration block of 125 bytes as the instrument lays it out.
struct MkbNaIPeak
{
    QString Name; // up to 5 characters, byte for byte
    std::uint16_t Energy = 0;
    std::uint8_t Width = 0;
    std::uint8_t Factor1 = 0;
    std::uint8_t Factor2 = 0;
};

struct MkbSpectrometer
{
    QString Name = QStringLiteral("Alpha");
    std::uint8_t ADCResolution = 6; // 4096 channels
    std::uint16_t WindowOffset = 0;
    std::uint16_t TimeToPeak = 0;
    float EnergyGain = 0;
    float EnergyOffset = 0;
    float PeakThreshold = 0;
    std::uint8_t Mode = 0;
    std::uint8_t UnitScheme = 0;
    std::array<float, 16> Constants{}; // written outside modes 5 and 6
    float ReferenceEfficiency = 0;     // modes 5 and 6
    std::vector<MkbNaIPeak> NaIPeaks;  // modes 5 and 6, at most 6
    std::uint8_t Alert1SourceIndex = 0;
    std::uint8_t Alert2SourceIndex = 0;
    std::int8_t AlarmOutputIndex = 0;
    float Alarm1Level = 0;
    float Alarm2Level = 0;
    std::uint16_t BetaThreshold = 0;  // a float below revision 6
    std::uint8_t CalibrationType = 0; // below revision 6
    float ECal2 = 0;
    float Ecal3 = 0;               // revision 6 and later
    std::uint8_t DetectorType = 0; // revision 7 and later
    std::uint8_t DoseRateCal = 0;
    std::uint8_t AlertFlags = 0;
};
MkbBytes MkbSpectrometerBlock(std::uint8_t byteOrder, std::uint16_t revision,
                              const MkbSpectrometer& spectrometer);
constexpr std::size_t kMkbSpectrometerBlockSize = 125;

// The extended block of a spectrometer: the peak list; `size` is stored as given, at most seven
// entries follow.
struct MkbPeak
{
    QString Name;
    std::uint16_t Energy = 0;
    float Intensity = 0;
    float Reserved = 0;
};
MkbBytes MkbPeakListBlock(std::uint8_t byteOrder, std::uint8_t size, std::uint8_t mode,
                          const std::vector<MkbPeak>& peaks);

// A raw spectrum: times, totals, the stored channels and the six auxiliary sums.
struct MkbSpectrum
{
    std::int32_t SampleTime = 0; // s
    std::int32_t DeadTimeMs = 0;
    std::int32_t TotalCountsAlpha = 0;
    std::int32_t TotalCountsBeta = 0;
    std::vector<std::int32_t> Channels;
    std::array<std::int32_t, 6> Sums{};
};
MkbBytes MkbSpectrumData(std::uint8_t byteOrder, const MkbSpectrum& spectrum);
// Format word: channel-count code, stored-length code, reference-voltage code.
constexpr std::uint64_t MkbSpectrumFormat(std::uint8_t channels, std::uint8_t stored,
                                          std::uint8_t voltage)
{
    return std::uint64_t(channels) | (std::uint64_t(stored) << 8) | (std::uint64_t(voltage) << 16);
}

// Mode 3 keeps a peak window packed into one constant: bits 0-15 the energy in keV, 16-23 the
// width in per mille of the energy, 24-31 the background width in percent of the peak width.
float MkbPackedPeak(std::uint16_t energyKeV, std::uint8_t widthPerMille,
                    std::uint8_t backgroundPercent);
// A text of up to 8 characters packed into two constants, first character in the top byte.
std::array<float, 2> MkbPackedName(const QString& name);

// A gamma line: a Gaussian of the given centre, sigma (both keV) and area (counts).
struct MkbGammaLine
{
    double EnergyKeV = 0;
    double SigmaKeV = 1;
    double Area = 0;
};
// `count` channels, channel i holding the energies [firstKeV + i k, firstKeV + (i + 1) k) with
// k = keVPerChannel: a flat background per channel plus the lines binned exactly, rounded.
std::vector<std::int32_t> MkbGammaChannels(int count, double keVPerChannel, double firstKeV,
                                           double background,
                                           const std::vector<MkbGammaLine>& lines);
