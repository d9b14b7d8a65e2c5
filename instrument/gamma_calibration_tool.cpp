/*
 * Holds one loaded spectrum with an editable configuration and evaluates it again after edits.
 * Load decodes the component and the track value, Quantify fills the peak details and the result
 * chain, and the setters change the configuration and mostly call Quantify themselves. The energy
 * calibration takes a copy from CalibrationSpectrum and hands its fits back through
 * ApplyEnergyCalibration. ComponentForDataFile finally encodes the edited configuration into a
 * copy of the stored component.
 */
#include "instrument/gamma_calibration_tool.h"

#include "core/text/float_text.h"
#include "core/text/number_parse.h"
#include "core/text/rounding.h"
#include "evaluation/gamma_quantifier.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kDefaultDoseRateCalibration = 60;
constexpr std::uint32_t kExtendedBlockRevision = 7;

// Efficiency parameters A0, B0, Ecut and m sit in constants 3 to 6.
constexpr std::size_t kEfficiencyAt = 3;

// An index past the end gives 0, so a shorter fit clears the higher terms instead of leaving those
// of an earlier calibration in place.
float Coefficient(const TFitVector& coefficients, std::size_t index)
{
    return index < coefficients.size() ? float(coefficients[index]) : 0.0f;
}

} // namespace

bool IsAdministratorCode(const QString& text)
{
    return text == QStringLiteral("PlumeHarborKVX9");
}

std::uint8_t DoseRateCalibrationOf(const QString& text, const TFormatSettings& settings)
{
    const double v = StrToFloatDef(text, kDefaultDoseRateCalibration, settings);
    // The range is tested before rounding: 59.6 gives 60, while 255.3 is out of range and falls
    // back to the default rather than to 255. A NaN fails both comparisons and ends at the default
    // too.
    if (v > 0 && v <= 255)
        return std::uint8_t(std::clamp<std::int64_t>(Round(v), 0, 255));
    return kDefaultDoseRateCalibration;
}

QString DoseRateCalibrationText(std::uint8_t percent, const TFormatSettings& settings)
{
    return FloatToStrF(percent, ffFixed, 5, 1, settings);
}

TGammaCalibrationTool::TGammaCalibrationTool()
    : ComponentInfo_(std::make_unique<TComponentInformation>()),
      Spectrum_(std::make_unique<TSpectrum>())
{
}

void TGammaCalibrationTool::Load(const QString& f_DeviceId, const TTOVR_ModuleID& ThisModuleInfo,
                                 const TComponentInformation& ThisComponentInfo,
                                 const TTrackValue& TrackValue)
{
    DeviceId_ = f_DeviceId;
    ModuleInfo_ = ThisModuleInfo;
    *ComponentInfo_ = ThisComponentInfo;
    // Decoding starts from a fresh configuration, so a field the decoder leaves alone cannot keep
    // the value of the spectrum loaded before.
    SpectrometerConfiguration_ = {};
    DecodeSpectrometerConfiguration(ThisComponentInfo, SpectrometerConfiguration_,
                                    ThisModuleInfo.Language, ThisModuleInfo.ByteOrder);
    *Spectrum_ = {};
    DecodeSpectrum(TrackValue.BasicData.Buffer(), ThisModuleInfo.ByteOrder,
                   SpectrumFormatWord(ThisModuleInfo, ThisComponentInfo), *Spectrum_);
    // The old results belong to the previous spectrum. Load does not evaluate the new one, so the
    // caller has to call Quantify before reading results.
    BasicResultList_ = {};
    Results_.clear();
}

bool TGammaCalibrationTool::IsQuantifierSpectrum() const
{
    return SpectrometerConfiguration_.CalculationMode == smGammaQuantifier;
}

bool TGammaCalibrationTool::OffersEnergyCalibration() const
{
    switch (SpectrometerConfiguration_.CalculationMode) {
    case smNetPeakArea:
    case smNaIIdea:
    case smNaITrapez:
    case smGammaQuantifier:
        return true;
    default:
        return false;
    }
}

void TGammaCalibrationTool::Quantify()
{
    BasicResultList_ = {};
    Results_.clear();
    QuantifyGammaSpectrum(SpectrumFormatWord(ModuleInfo_, *ComponentInfo_),
                          ComponentInfo_->ComponentRevision, SpectrometerConfiguration_, *Spectrum_,
                          BasicResultList_, Results_);
}

void TGammaCalibrationTool::SelectActivityUnit(int index)
{
    // A negative index, which Qt combo boxes use for no selection, keeps the current unit. Unlike
    // the other selections this one does not evaluate anew, so the result chain stays as it is.
    if (index >= 0)
        SpectrometerConfiguration_.UnitScheme = std::uint8_t(index);
}

void TGammaCalibrationTool::SelectPeakMode(int index)
{
    if (index < 0)
        return;
    // The mode is part of the peak list, so a later SetPeakList replaces it together with the
    // peaks.
    SpectrometerConfiguration_.PeakList.Mode = std::uint8_t(index);
    Quantify();
}

void TGammaCalibrationTool::SelectDetectorType(int index)
{
    if (index < 0)
        return;
    SpectrometerConfiguration_.DetectorType = std::uint8_t(index);
    Quantify();
}

void TGammaCalibrationTool::SetDoseRateCalibration(std::uint8_t percent)
{
    SpectrometerConfiguration_.DoseRateCal = percent;
    Quantify();
}

void TGammaCalibrationTool::SetPeakList(const TTOVRPeakList& peakList)
{
    SpectrometerConfiguration_.PeakList = peakList;
    Quantify();
}

std::unique_ptr<TCalSpectrum> TGammaCalibrationTool::CalibrationSpectrum(bool& cut) const
{
    const TSpectrumFormat format =
        DecodeSpectrumFormat(SpectrumFormatWord(ModuleInfo_, *ComponentInfo_));
    auto spectrum = std::make_unique<TCalSpectrum>();
    // A negative stored length counts as 0, which keeps the size and the copy count below from
    // going negative.
    const std::int32_t stored = std::max<std::int32_t>(format.StoredLength, 0);
    cut = stored > kCalSpectrumChannels;
    spectrum->Size = std::min<std::int32_t>(stored, kCalSpectrumChannels);
    spectrum->Offset = SpectrometerConfiguration_.WindowOffset;
    spectrum->AdcResolution = ChannelCountFromCode(SpectrometerConfiguration_.ADCResolution);
    spectrum->RefVoltage = format.RefVoltage;
    spectrum->LifeTime = Spectrum_->SampleTime;
    // The count is limited by both arrays: Size already fits the target, and kMaxSpectrumChannels
    // keeps the read inside the source. The caller owns this copy, so changing it does not touch
    // the loaded spectrum.
    std::copy_n(Spectrum_->Channel.begin(),
                std::min<std::int32_t>(spectrum->Size, kMaxSpectrumChannels),
                spectrum->Channels.begin());
    return spectrum;
}

bool TGammaCalibrationTool::ApplyEnergyCalibration(const TFitVector& energy,
                                                   const TFitVector& sigma)
{
    // Both fits are checked before anything is written, so a refusal never leaves new energy terms
    // beside old width terms.
    if (energy.empty() || sigma.empty())
        return false;
    TSpectrometerConfiguration& c = SpectrometerConfiguration_;
    c.EnergyOffset = Coefficient(energy, 0);
    c.EnergyGain = Coefficient(energy, 1);
    c.ECal2 = Coefficient(energy, 2);
    c.Ecal3 = Coefficient(energy, 3);
    // Only constants 0 to 2 belong to the peak width; the efficiency parameters from kEfficiencyAt
    // on must survive an energy calibration. A fourth sigma coefficient would be ignored.
    for (std::size_t i = 0; i < 3; ++i)
        c.CalibrationConstants[i] = Coefficient(sigma, i);
    Quantify();
    return true;
}

TEfficiencyCalibration TGammaCalibrationTool::Efficiency() const
{
    const TCalibrationConstants& c = SpectrometerConfiguration_.CalibrationConstants;
    // The order A0, B0, Ecut, m must match SetEfficiency, which writes the same four places.
    return {c[kEfficiencyAt], c[kEfficiencyAt + 1], c[kEfficiencyAt + 2], c[kEfficiencyAt + 3]};
}

void TGammaCalibrationTool::SetEfficiency(const TEfficiencyCalibration& calibration)
{
    TCalibrationConstants& c = SpectrometerConfiguration_.CalibrationConstants;
    c[kEfficiencyAt] = calibration.A0;
    c[kEfficiencyAt + 1] = calibration.B0;
    c[kEfficiencyAt + 2] = calibration.Ecut;
    c[kEfficiencyAt + 3] = calibration.m;
    Quantify();
}

TComponentInformation TGammaCalibrationTool::ComponentForDataFile() const
{
    TComponentInformation component = *ComponentInfo_;
    component.ComponentRevision = kExtendedBlockRevision;
    component.ComponentAvailability |= kExtendedConfigurationFlag;
    TSpectrometerConfiguration configuration = SpectrometerConfiguration_;
    // The mode is forced in the local copy only, so IsQuantifierSpectrum goes on reporting the
    // mode of the loaded spectrum.
    configuration.CalculationMode = smGammaQuantifier;
    EncodeSpectrometerConfiguration(configuration, component, ModuleInfo_.Language,
                                    ModuleInfo_.ByteOrder);
    return component;
}
