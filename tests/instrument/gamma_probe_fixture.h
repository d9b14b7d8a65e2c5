#pragma once
// A recorded gamma spectrum as the tools receive it: a big-endian device type 2 instrument (the
// simulator's "probe" identity), a spectrometer component of revision 7 in mode 8 with a peak
// list of two lines in its extended block, 4096 channels at 1 keV per channel with two Gaussian
// lines on a flat background.

#include "evaluation/spectrometer_configuration.h"
#include "tests/support/mkb/mkb_builder.h"

#include <memory>
#include <vector>

namespace gamma_probe {

constexpr std::uint32_t kDeviceType = 2;
constexpr std::uint32_t kDeviceNumber = 512;
constexpr std::uint32_t kFirmware = 3;
constexpr std::uint32_t kByteOrder = 0;
constexpr std::uint32_t kRevision = 7;
constexpr std::uint8_t kChannelCode = 6; // 4096 channels
constexpr std::uint8_t kVoltageCode = 5; // 4096 mV: 1 mV per channel

inline TTOVR_ModuleID Module()
{
    TTOVR_ModuleID module;
    module.DeviceType = kDeviceType;
    module.DeviceNumber = kDeviceNumber;
    module.SoftwareVersion = kFirmware;
    module.ByteOrder = kByteOrder;
    return module;
}

inline TSpectrometerConfiguration Configuration(std::uint8_t mode = smGammaQuantifier,
                                                const QString& name = QStringLiteral("GAMMA"))
{
    TSpectrometerConfiguration c;
    c.SpectrometerName = name;
    c.ADCResolution = kChannelCode;
    c.EnergyGain = 1;
    c.CalculationMode = mode;
    c.UnitScheme = 2;
    c.CalibrationConstants[0] = 4;     // sigma 4 keV at every energy
    c.CalibrationConstants[3] = 0.01f; // A0
    c.CalibrationConstants[5] = 100;   // Ecut
    c.DetectorType = 1;
    c.DoseRateCal = 80;
    c.Alarm1Level = 12.5f;
    c.PeakList.Size = 2;
    c.PeakList.Peak[0] = {QStringLiteral("Cs137"), 662, 85.1f, 0};
    c.PeakList.Peak[1] = {QStringLiteral("K40"), 1461, 10.7f, 0};
    return c;
}

inline TComponentInformation Component(const TSpectrometerConfiguration& c,
                                       std::uint8_t storedCode = kChannelCode,
                                       std::uint32_t revision = kRevision)
{
    TComponentInformation component;
    component.ComponentType = ctSpectrometer;
    component.ComponentName = c.SpectrometerName;
    component.ComponentRevision = revision;
    component.ComponentAvailability = kExtendedConfigurationFlag;
    component.ComponentConfigurationBlockSize = kMkbSpectrometerBlockSize;
    component.HardwareCapability = MkbSpectrumFormat(kChannelCode, storedCode, kVoltageCode);
    EncodeSpectrometerConfiguration(c, component, 0, kByteOrder);
    return component;
}

inline TTrackValue Value(int storedChannels = 4096)
{
    MkbSpectrum raw;
    raw.SampleTime = 3600;
    raw.Channels = MkbGammaChannels(storedChannels, 1.0, 0, 20, {{662, 4, 2e5}, {1461, 4, 5e4}});
    TTrackValue value;
    value.BasicData = MakeBasicData(MkbSpectrumData(std::uint8_t(kByteOrder), raw));
    return value;
}

} // namespace gamma_probe
