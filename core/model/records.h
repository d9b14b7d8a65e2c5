#pragma once
// The records of one instrument (identification, module information, 62 component slots with
// their raw configuration blocks) and of one measurement data set (tracks of time-stamped values).
// They are plain values; the few operations on them live in records.cpp.
//
// Who owns what: a data set's tracks live in one TTrackList behind a shared_ptr that every copy of
// a TTOVR_FileContent shares (lists, cards and diagrams show the same tracks without copying them),
// and a track's values are a vector in time order. The 0.5 MB configuration is held on the heap
// and shared the same way.

#include "core/model/program_version.h"
#include "core/text/datetime.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Component types (TComponentInformation::ComponentType).
enum TComponentTypeCode : std::uint32_t {
    ctAnalogue8Bit = 1,
    ctAnalogue12Bit = 2,
    ctStatusInputs = 3,
    ctCounter = 4,
    ctVoltageComparator = 5,
    ctSpectrometer = 6,
    ctSwitchOutputs = 7,
    ctRegulator = 8,
    ctAnalogueOutput = 9,
    ctInternalSensor = 10,
    ctSpectrometer256 = 11,
    ctTransmitter = 12,
    ctPulser = 13,
    ctI2cSensor = 14,
    ctCalculator = 15,
};

// One frame payload as sent to or received from an instrument.
constexpr int kMsgDataSize = 128;
using TMsgData = std::array<std::uint8_t, kMsgDataSize>;

struct TMsgResponse
{
    TMsgData Data{};
    std::int32_t Lenght = 0; // number of valid bytes in Data

    // Counts from 1; index 0 or past Data throws std::out_of_range.
    std::uint8_t getResponseByte(std::uint8_t index) const;
};

struct TRealTime
{
    std::uint16_t Sec = 0;
    std::uint16_t Min = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Day = 0;
    std::uint16_t Month = 0;
    std::uint16_t Year = 0;

    bool operator==(const TRealTime&) const = default;
};

struct TLocalApplication
{
    QString App;
    QString Host;
    QString User;
};

struct TDateRecord
{
    std::uint8_t Day = 0;
    std::uint8_t Month = 0;
    std::int32_t Year = 0;
};

struct TTOVR_ModuleID
{
    std::uint32_t DeviceType = 0;
    std::uint32_t DeviceNumber = 0; // 16 bits in the block, widened with their sign
    std::uint32_t SoftwareVersion = 0;
    std::uint32_t Language = 0;
    std::uint32_t ByteOrder = 0; // 1 little-endian (device type 4), 0 big-endian
    TDateRecord DateOfManufacturing;
    TDateRecord DateOfLastFirmwareUpdate;
    std::uint32_t ModuleInformationBlockSize = 0;
    std::uint32_t ModuleAvailability = 0;
    std::uint32_t ComponentInformationBlockSize = 0;
    std::uint32_t ComponentCount = 0;
    std::uint32_t NumberOfBitControlledComponents = 0;
    std::uint32_t ComponentAvailabilityBitControl = 0;
    std::uint32_t ComponentAvailabilityValueControl = 0;
    std::uint64_t ComponentAvailability = 0;
    std::uint32_t CycleInformationBlockSize = 0;
    std::uint32_t CycleCountLimit = 0;
    std::uint32_t StepCountLimit = 0;
    std::uint32_t MaxNumberOfAlerts = 0;
};

struct TTOVR_ModuleInfo
{
    std::uint8_t Address = 0;
    QString ModuleName;
    QString ConfigurationName;
    TDateRecord LastConfigurationChange;
};

constexpr int kComponentConfigurationSize = 4096;
using TComponentConfiguration = std::array<std::uint8_t, kComponentConfigurationSize>;

// Bit 7 of a device type 1-3 slot's availability: an extended configuration block follows.
constexpr std::uint64_t kExtendedConfigurationFlag = 0x80;

struct TComponentInformation
{
    std::uint32_t ComponentIndex = 0;
    std::uint32_t ComponentRevision = 0;
    std::uint32_t ComponentType = 0;
    std::uint64_t ComponentAvailability = 0;
    std::uint32_t ComponentControlFormat = 0;
    QString ComponentName; // at most 9 characters
    std::uint32_t ComponentConfigurationBlockSize = 0;
    std::int64_t ComponentDataRecordSize = 0; // only its magnitude is used
    std::uint64_t HardwareCapability = 0;
    std::uint32_t NumberOfDataTracks = 0;
    TComponentConfiguration ComponentConfiguration{};
    TComponentConfiguration ExtComponentConfiguration{};
};
using PComponentInformation = TComponentInformation*;

constexpr int kComponentSlots = 62;
using TTOVR_Components = std::array<TComponentInformation, kComponentSlots>;

// Half a megabyte: allocate with std::make_shared / make_unique, never keep copies on the stack.
struct TTOVR_Configuration
{
    TTOVR_ModuleID TOVR_ModuleID;
    TTOVR_ModuleInfo TOVR_ModuleInfo;
    TTOVR_Components TOVR_Components;
};
using PTOVR_Configuration = TTOVR_Configuration*;

struct TCurrentLoopSettings
{
    std::uint8_t OutputRange = 0;
    std::int8_t SourceComponent = 0;
    std::uint8_t ResultIndex = 0;
    std::uint8_t ResultItem = 0;
    double MinValue = 0;
    double MaxValue = 0;
};

struct TModuleSettings
{
    std::uint8_t SynchronStartMin = 0;
    std::uint8_t SynchronStartHour = 0;
    std::uint8_t EnableSynchronStart = 0;
    std::uint8_t ClockSwitchOnMin = 0;
    std::uint8_t ClockSwitchOnHour = 0;
    std::uint8_t ClockSwitchOffMin = 0;
    std::uint8_t ClockSwitchOffHour = 0;
    std::int32_t ClockSwitchDelay = 0;
    std::int32_t ClockSwitchOnTime = 0;
    std::int32_t ClockSwitchOffTime = 0;
    std::uint8_t ClockSwitchMode = 0;
    std::uint8_t DisplayOffTime = 0;
    std::uint8_t ModuleBusAddress = 0;
    std::uint8_t SerialProtocolCOM1 = 0;
    std::uint8_t SerialProtocolCOM2 = 0;
    TCurrentLoopSettings CurrentLoop1;
    TCurrentLoopSettings CurrentLoop2;
    std::int32_t ControlFlags = 0;
};

struct TWiFiAccess
{
    QString SSID;
    QString Password;
    QString IP_ServerName;
    std::int32_t Port = 0;
};

struct TCycleInformation
{
    std::uint8_t Valid = 0;
    QString Name;
    std::int32_t CycleInterval = 0;
    std::int32_t NumberOfRepeatations = 0;
    std::uint8_t NumberOfSteps = 0;
};

constexpr int kCycleListSize = 17;
struct TTOVR_CycleInformationList
{
    std::uint16_t NumberOfItems = 0;
    std::array<TCycleInformation, kCycleListSize> List{};
};

// GPS_Status: 1 position valid, 255 instrument without GPS, anything else no position.
constexpr std::uint8_t kGpsValid = 1;
constexpr std::uint8_t kGpsNotFitted = 255;

struct TGlobalPosition
{
    std::uint8_t GPS_Status = 0;
    double Lattitude = 0; // degrees, south negative
    QChar NS_Indicator;
    double Longitude = 0; // degrees, west negative
    QChar EW_Indicator;
    double Altitude = 0;
    QChar Unit_Indicator;
    double Deviation = 0;
};

// TResult::Specifier values.
constexpr std::int32_t kSpecPlain = 0;
constexpr std::int32_t kSpecWithUncertainty = 1;
constexpr std::int32_t kSpecBelowLimit = 2;
constexpr std::int32_t kSpecAboveLimit = 3;
constexpr std::int32_t kSpecUraniumDose = 4;
constexpr std::int32_t kSpecDoseRate = 5;
constexpr std::int32_t kSpecCountRate = 6;
constexpr std::int32_t kSpecNoResult = 65535;

// A NaN or infinite mean, minimum or maximum is stored in a track as this value, and the
// value's NotComputed names which of the three it replaced.
constexpr double kNonFiniteTrackValue = -5.0;
constexpr std::uint8_t kNotComputedMean = 1;
constexpr std::uint8_t kNotComputedMinimum = 2;
constexpr std::uint8_t kNotComputedMaximum = 4;

struct TResult
{
    double MeanValue = 0;
    double Deviation = 0; // relative to MeanValue; fraction or percentage by producer
    double Minimum = 0;
    double Maximum = 0;
    std::int32_t Specifier = kSpecPlain;
};

inline constexpr TResult kNoValidResult{0, 0, 0, 0, kSpecNoResult};

// The raw bytes of one value (the component's bytes of the data record, at most 32 KiB). The
// values of one record share one immutable copy: five results of a spectrum hold its 16 KiB once.
constexpr int kBasicDataCapacity = 32768;
struct TBasicData
{
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes; // empty for values without raw data

    std::span<const std::uint8_t> Buffer() const
    {
        return Bytes ? std::span<const std::uint8_t>(*Bytes) : std::span<const std::uint8_t>();
    }
    std::size_t Size() const { return Bytes ? Bytes->size() : 0; }
};
// One shared copy of the first kBasicDataCapacity bytes of `bytes`.
TBasicData MakeBasicData(std::span<const std::uint8_t> bytes);

struct TTrackValue
{
    TDateTime TimeStamp = 0;
    TGlobalPosition GlobalPosition;
    TResult Result;
    TBasicData BasicData;
    std::uint8_t NotComputed = 0; // kNotComputed* bits: results that are kNonFiniteTrackValue
};
using PTrackValue = TTrackValue*;

// TTrackStyle::LineStyle values.
constexpr std::uint8_t kLineStyleLine = 0;
constexpr std::uint8_t kLineStyleMarks = 1;
constexpr std::uint8_t kLineStyleErrorBars = 2;
constexpr std::uint8_t kLineStyleMinMax = 3;

struct TTrackStyle
{
    bool Valid = false;
    std::int32_t LineColor = 0; // BGR
    std::uint8_t LineWidth = 0;
    std::uint8_t LineStyle = kLineStyleLine;
    std::uint8_t YAxisPosition = 0;
    bool AutoScale = false;
    double ScaleMinimum = 0;
    double ScaleMaximum = 0;
    bool Visible = false;
    std::int32_t SmoothRange = 0;
    bool CalculateIntegral = false;
};

struct TTrack
{
    std::uint16_t TrackIndex = 0;
    bool BasicData = false;
    bool Visible = false;
    bool Grid = false;
    TTrackStyle Style;
    double TotalMaximum = 0;
    double TotalMinimum = 0;
    TDateTime FirstTimeStamp = 0;
    TDateTime LastTimeStamp = 0;
    std::uint8_t ComponentIndex = 0;
    std::uint8_t ComponentSubIndex = 0;
    QString TrackOrigin;
    QString TrackValue;
    QString TrackUnit;
    double ConfidenceInterval = 1.0;
    std::vector<TTrackValue> Values; // time order of the file; appended at the back
};
using PTrack = TTrack*;

// The tracks of one data set in creation order. unique_ptr keeps every track's address stable
// while the list grows (track holders and diagram panels keep PTrack).
using TTrackList = std::vector<std::unique_ptr<TTrack>>;
using PTrackList = std::shared_ptr<TTrackList>;

enum TFileSourceType { fstNone = 0, fstDisk = 1, fstDevice = 2 };

struct TTOVR_FileContent
{
    QString ShortID;
    std::uint8_t Error = 0;
    std::shared_ptr<TTOVR_Configuration> ModuleConfiguration;
    PTrackList Tracks; // shared by every copy of this content
    QString filename;
    TFileSourceType Source = fstNone;
    QString ErrorMessage;
    QString ErrorType; // class name of the exception that stopped loading

    // First track, or nullptr for a data set without tracks.
    PTrack RootTrack() const;
    QString getFileNameSuggestion() const;
};

struct TTOVR_ComponentResult
{
    bool Valid = false;
    std::uint8_t NumberOfResults = 0;
    QString NameString;
    QString ValueString;
    QString ResultString;
    QString TimeString;
    QString DateString;
    QString GpsString;
};

enum TIEEE754Category { fcNormal, fcInfinity, fcNaN, fcZero, fcSubnormal };

struct TIEEE754Components
{
    std::uint8_t Sign = 0;
    std::uint8_t Exponent = 0;
    std::uint32_t Mantisse = 0; // 23 bits
    TIEEE754Category Category = fcZero;
};

// "Major.Minor.Build" of the program version.
QString ProgramVersionText();

QString DeviceGenerationName(std::uint8_t deviceType);
QString ComponentTypeName(std::uint8_t componentType);
bool IsValidComponentType(std::uint8_t componentType);
// Types whose data records yield results (and so tracks).
bool ComponentTypeHasResults(std::uint32_t componentType);

// A fresh content with its own zero-filled configuration and an empty track list.
TTOVR_FileContent NewFileContent();
