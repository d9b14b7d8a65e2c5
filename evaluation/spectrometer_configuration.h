#pragma once
// Configuration of a spectrometer (component type 6): name, ADC, energy calibration, the
// calculation mode that decides how its spectra are evaluated, sixteen calibration constants (or
// six NaI peak definitions), alarms, detector data and, in the extended block, the peak list.
//
// The constants keep their exact bits between block and record: some modes pack energies and
// names into them, and a subnormal is a legitimate value. No float of the block goes through the
// plausibility check.

#include "core/model/records.h"
#include "spectrometry/peak_list.h"

#include <QString>
#include <array>
#include <cstdint>

constexpr int kCalibrationConstantCount = 16;
using TCalibrationConstants = std::array<float, kCalibrationConstantCount>;

constexpr int kNaIPeakDefCount = 6;
constexpr int kNaIPeakNameLength = 5;

struct TNaIPeakDefEntry
{
    QString Name;             // at most 5 characters
    std::uint16_t Energy = 0; // keV; 0 = not in use
    std::uint8_t Width = 0;   // per mille of the energy
    std::uint8_t Factor1 = 0; // percent
    std::uint8_t Factor2 = 0; // percent

    bool operator==(const TNaIPeakDefEntry&) const = default;
};

struct TNaIPeakDefs
{
    float ReferenceEfficiency = 0;
    std::array<TNaIPeakDefEntry, kNaIPeakDefCount> PeakDef{};

    bool operator==(const TNaIPeakDefs&) const = default;
};

// Calculation modes (TSpectrometerConfiguration::CalculationMode).
enum TSpectrometerMode : std::uint8_t {
    smRadonThoron = 0,
    smRadonProgeny = 1,
    smLonglivedAerosols = 2,
    smNetPeakArea = 3,
    smUnattached = 4,
    smNaIIdea = 5,
    smNaITrapez = 6,
    smRadioactiveAerosols = 7,
    smGammaQuantifier = 8,
    smThoriumTherapy = 9,
    smActiniumTherapy = 10,
    smCoreGammaLog = 11,
};
constexpr std::uint8_t kUnitSchemeUS = 1;

struct TSpectrometerConfiguration
{
    QString SpectrometerName;
    std::uint8_t ADCResolution = 0; // channel-count code
    std::uint16_t WindowOffset = 0; // first ADC channel of the stored spectrum
    std::uint16_t TimeToPeak = 0;
    float EnergyGain = 0;
    float EnergyOffset = 0;
    float PeakThreshold = 0;
    std::uint8_t CalculationMode = 0;
    std::uint8_t UnitScheme = 0;
    TCalibrationConstants CalibrationConstants{};
    std::uint8_t Alert1SourceIndex = 0;
    std::uint8_t Alert2SourceIndex = 0;
    std::int8_t AlarmOutputIndex = 0;
    float Alarm1Level = 0;
    float Alarm2Level = 0;
    std::uint16_t BetaThreshold = 0;
    std::uint8_t CalibrationType = 0; // revisions below 6: 1 = quadratic
    float ECal2 = 0;
    float Ecal3 = 0;
    TNaIPeakDefs NaIPeakDefs;
    std::uint8_t DetectorType = 0;
    std::uint8_t DoseRateCal = 0; // percent
    TTOVRPeakList PeakList;
    std::uint8_t AlertFlags = 0;

    bool operator==(const TSpectrometerConfiguration&) const = default;
};

// Fields the block does not carry for the component's revision keep their values: pass an
// initialised record. Constants are read only outside the NaI modes 5 and 6, the NaI peak
// definitions only in them; the peak list only when the extended block is announced.
void DecodeSpectrometerConfiguration(const TComponentInformation& component,
                                     TSpectrometerConfiguration& configuration,
                                     std::uint32_t language, std::uint32_t byteOrder);
// Bytes the layout does not name keep their values.
void EncodeSpectrometerConfiguration(const TSpectrometerConfiguration& configuration,
                                     TComponentInformation& component, std::uint32_t language,
                                     std::uint32_t byteOrder);

struct TCalculationModi
{
    std::int32_t ID = 0;
    QString Text;

    QString getTranslated() const;
};
// The row of a mode 0..11; any other value gives the "Invalid" row with ID 255.
const TCalculationModi& GetCalculationMode(std::uint8_t mode);
constexpr std::int32_t kInvalidCalculationModeID = 255;

QString GetChannelCountText(std::uint8_t code);
QString GetUnitSchemeText(std::uint8_t scheme);
// `text` keeps its value for an index outside 0..9.
void GetActivityUnitText(std::uint8_t index, QString& text);
// Position in the untranslated list, case-sensitive; 0 when not in it.
int GetActivityUnitIndex(const QString& text);
// `text` keeps its value for a code outside 0..4; not translated.
void GetDetectorTypeText(std::uint8_t code, QString& text);
