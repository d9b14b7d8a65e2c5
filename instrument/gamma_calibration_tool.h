#pragma once
// The gamma detector tools without their window: one recorded gamma spectrum of a spectrometer
// component with the configuration being edited, the quantifier's per-peak details and result
// chain, and what each control of the window does to them. The window shows what this holds.

#include "core/model/records.h"
#include "core/text/format_settings.h"
#include "evaluation/component_result_types.h"
#include "evaluation/spectrometer_configuration.h"
#include "evaluation/spectrum.h"
#include "spectrometry/calibration_tool_math.h"
#include "spectrometry/curve_fit.h"
#include "spectrometry/detector_efficiency.h"
#include "spectrometry/gamma_quantifier_peak.h"

#include <QString>
#include <cstdint>
#include <memory>

// Whoever may calibrate types this; it unlocks the calibrations and the method choice.
bool IsAdministratorCode(const QString& text);

// The dose-rate calibration of a typed text: the rounded number when it lies in 0 < v <= 255,
// else (also for a text that is no number) 60 percent.
std::uint8_t DoseRateCalibrationOf(const QString& text, const TFormatSettings& settings);
// The stored calibration as the edit shows it: one decimal.
QString DoseRateCalibrationText(std::uint8_t percent, const TFormatSettings& settings);

class TGammaCalibrationTool
{
public:
    TGammaCalibrationTool();

    // Takes the spectrum record and decodes its configuration and spectrum; the result chain
    // starts empty. A value whose bytes hold no complete spectrum gives an empty spectrum.
    void Load(const QString& f_DeviceId, const TTOVR_ModuleID& ThisModuleInfo,
              const TComponentInformation& ThisComponentInfo, const TTrackValue& TrackValue);

    // Only spectra evaluated by the gamma quantifier have peak results.
    bool IsQuantifierSpectrum() const;
    // The energy calibration works on spectra of the modes that use one.
    bool OffersEnergyCalibration() const;

    // Evaluates the spectrum anew with the configuration as it is now.
    void Quantify();

    // The handlers' changes; each evaluates anew where the result depends on it.
    void SelectActivityUnit(int index);
    void SelectPeakMode(int index);
    void SelectDetectorType(int index);
    void SetDoseRateCalibration(std::uint8_t percent);
    void SetPeakList(const TTOVRPeakList& peakList);

    // The spectrum as the energy calibration takes it: at most the 4097 channels it holds;
    // `cut` tells whether the stored spectrum was longer.
    std::unique_ptr<TCalSpectrum> CalibrationSpectrum(bool& cut) const;
    // Takes the fitted voltage-vs-energy and sigma-vs-energy polynomials (missing higher terms
    // are 0) and evaluates anew. False, nothing changed, when either holds no coefficient.
    bool ApplyEnergyCalibration(const TFitVector& energy, const TFitVector& sigma);

    TEfficiencyCalibration Efficiency() const;
    void SetEfficiency(const TEfficiencyCalibration& calibration);

    // The stored component with the edited configuration in mode 8 and the peak list in its
    // extended block, for a copy of the data file.
    TComponentInformation ComponentForDataFile() const;

    const QString& DeviceId() const { return DeviceId_; }
    const TTOVR_ModuleID& ModuleInfo() const { return ModuleInfo_; }
    const TComponentInformation& ComponentInfo() const { return *ComponentInfo_; }
    const TSpectrometerConfiguration& SpectrometerConfiguration() const
    {
        return SpectrometerConfiguration_;
    }
    const TSpectrum& Spectrum() const { return *Spectrum_; }
    const TGammaQuantifierResultList& BasicResultList() const { return BasicResultList_; }
    const TComponentResultList& Results() const { return Results_; }

private:
    QString DeviceId_;
    TTOVR_ModuleID ModuleInfo_;
    std::unique_ptr<TComponentInformation> ComponentInfo_;
    TSpectrometerConfiguration SpectrometerConfiguration_;
    std::unique_ptr<TSpectrum> Spectrum_;
    TGammaQuantifierResultList BasicResultList_;
    TComponentResultList Results_;
};
