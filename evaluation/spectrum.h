#pragma once
// One raw spectrum of a spectrometer's data record, the format word that says how it is stored,
// and the conversions between stored channel, ADC channel, pulse height (mV) and energy (keV)
// that the evaluation modes, the regions of interest and the spectrum views share.
//
// Channel sums are whole numbers summed in 64 bits; every division is in floating point.

#include "core/model/codec.h"
#include "evaluation/spectrometer_configuration.h"

#include <QString>
#include <array>
#include <cstdint>

constexpr int kMaxSpectrumChannels = 16384;
constexpr int kClipBoardCount = 6;
using TChannelArray = std::array<std::int32_t, kMaxSpectrumChannels>;

// 64 KiB: keep it on the heap or in a long-lived object, not in a tight loop's frame.
struct TSpectrum
{
    std::int32_t SampleTime = 0; // s
    double LifeTime = 0;         // s: SampleTime minus the dead time
    std::int32_t TotalCountsAlpha = 0;
    std::int32_t TotalCountsBeta = 0;
    TChannelArray Channel{};                               // index 0 is stored channel 0
    std::array<std::int32_t, kClipBoardCount> ClipBoard{}; // auxiliary sums of the instrument
};

struct TSpectrumFormat
{
    std::uint16_t ChannelCount = 0; // ADC channels
    std::int32_t StoredLength = 0;  // channels stored in the record
    double RefVoltage = 0;          // mV
};

std::uint16_t ChannelCountFromCode(std::uint8_t code);
std::int32_t StoredLengthFromCode(std::uint8_t code);
double RefVoltageFromCode(std::uint8_t code);
// Bits 0-7 channel-count code, 8-15 stored-length code, 16-23 reference-voltage code.
TSpectrumFormat DecodeSpectrumFormat(std::uint64_t formatWord);
// The format word of a spectrometer slot's records: fixed for the first software version, else
// the slot's capability.
std::uint64_t SpectrumFormatWord(const TTOVR_ModuleID& module,
                                 const TComponentInformation& component);
// The channels a spectrum shows: the ADC's channels, at most those stored, within the array.
std::int32_t ShownChannelCount(const TSpectrometerConfiguration& configuration,
                               const TSpectrumFormat& format);

// Bytes a spectrum of `storedLength` channels takes: times, totals, channels, auxiliary sums.
std::size_t SpectrumByteLength(std::int32_t storedLength);

// Reads the spectrum at the start of `data` (the component's bytes of one data record); channels
// past the stored length become 0. Returns false, leaving `spectrum` unchanged, when the channels
// and auxiliary sums do not fit in `data`.
bool DecodeSpectrum(ConstBytes data, std::uint32_t byteOrder, std::uint64_t formatWord,
                    TSpectrum& spectrum);

// Channel and count are taken as 16-bit unsigned values; 0 when the count is 0.
double ChannelToVoltage(std::int32_t channel, std::int32_t channelCount, double refVoltage,
                        bool upperEdge);
// Pulse height in mV of an energy in keV; -1 when the calibration gives none.
double EnergyToVoltage(std::uint32_t revision, double energy,
                       const TSpectrometerConfiguration& configuration);
// Energy in keV of a pulse height in mV. From revision 6 a bisection of exactly 15 steps.
double VoltageToEnergy(std::uint32_t revision, double refVoltage, double voltage,
                       const TSpectrometerConfiguration& configuration);
// The stored channel of an energy, or -1.
std::int32_t EnergyToSpectrumChannel(double energy, std::uint32_t revision,
                                     const TSpectrometerConfiguration& configuration,
                                     const TSpectrumFormat& format);

struct TROI
{
    QString RoiLabel;
    double E_Min = 0; // keV: the requested window
    double E_Max = 0;
    double V_MinAdjusted = 0; // mV: pulse heights of the channel edges used
    double V_MaxAdjusted = 0;
    std::int32_t AdcChannelLo = 0;
    std::int32_t AdcChannelHi = 0;
    std::int32_t SpecChannelLo = 0; // stored channels
    std::int32_t SpecChannelHi = 0;
    double E_MinAdjusted = 0; // keV of the adjusted edges
    double E_MaxAdjusted = 0;
};

constexpr int kMaxRois = 16;
struct TROIList
{
    std::uint8_t RoiCount = 0;
    std::array<TROI, kMaxRois> List{};
};

// Fills one region from its energy window; returns 0. A zero reference voltage or channel count
// leaves the dependent fields unset. Throws EInvalidOp when the calibration gives a pulse height
// that is not a number.
int FillROI(double eMin, double eMax, const QString& label, std::uint32_t revision,
            const TSpectrometerConfiguration& configuration, std::uint64_t formatWord, TROI& roi);

// Sum of the channels first..last, both inclusive; 0 when first is outside 0..16383, last is
// outside 1..16383 or first > last.
std::int64_t SumChannels(std::int32_t first, std::int32_t last, const TSpectrum& spectrum);
