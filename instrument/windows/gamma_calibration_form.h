#pragma once
// "Gamma Detector Tools": one recorded gamma spectrum of a spectrometer component with the gamma
// quantifier's per-peak results and rate, the activity unit, detector type and dose-rate
// calibration, the peak list, and (after the administrator code) the peak evaluation method, the
// energy/peak-width and the efficiency calibration. The result goes into a copy of the data file
// or into the instrument. Created once; its rules live in TGammaCalibrationTool and the texts,
// plan and transfer beside it; this file only shows them.

#include "instrument/calibration_transfer.h"
#include "instrument/gamma_calibration_tool.h"
#include "spectrometry/calibration_tool_math.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class TEfficiencyForm;

class TGammaCalibrationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGammaCalibrationForm(QWidget* parent = nullptr);
    ~TGammaCalibrationForm() override;

    // Opens the tools modally for one spectrum record.
    void CalibrateGammaProbe(const QString& f_DeviceId, const TTOVR_ModuleID& ThisModuleInfo,
                             const TComponentInformation& ThisComponentInfo,
                             const TTrack& TrackHeader, const TTrackValue& TrackValue);
    // What CalibrateGammaProbe does before the window is shown; the first time it also sets the
    // calibration folder up (a failure is reported, never fatal).
    void LoadProbe(const QString& f_DeviceId, const TTOVR_ModuleID& ThisModuleInfo,
                   const TComponentInformation& ThisComponentInfo, const TTrackValue& TrackValue);

    // The main window applies the new component to a copy of the data file; true when it did.
    std::function<bool(const TComponentInformation& ComponentInformation)> OnApplyNewConfigEvent;
    // The energy and peak-width calibration tool, installed by the main window: true when the
    // user accepted fitted polynomials (voltage in mV and sigma in keV over energy in keV).
    std::function<bool(const TCalSpectrum& Spectrum, std::uint8_t CoeffSet,
                       TPolynomCoefficients& Energy, TPolynomCoefficients& Sigma)>
        OnEnergyCalibration;
    // The peak-list editor and the efficiency calibration; the program's windows unless a test
    // installs others.
    std::function<bool(TTOVRPeakList& peakList)> EditPeakList;
    std::function<bool(const TTOVRPeakList& peakList, const TGammaQuantifierResultList& peaks,
                       std::int32_t sampleTime, const QString& unit,
                       TEfficiencyCalibration& calibration)>
        EditEfficiency;
    // The instruments the transfer reaches.
    TCalibrationTransferAccess TransferAccess;

    const TGammaCalibrationTool& tool() const { return tool_; }
    const QString& calibrationFolder() const { return calibrationFolder_; }

    // Handlers, named as the rest of the program knows them.
    void PeakListButtonClick();
    void EWCalButtonClick();
    void RCalButtonClick();
    void RCalFileListBoxClick();
    void TransferButtonClick();
    void ApplyToFileButtonClick();
    void ActivityUnitComboBoxSelect(int index);
    void CalculationModeComboBoxSelect(int index);
    void DetectorTypeComboBoxSelect(int index);
    void DoseCalibrationEditChange();
    void AdministratorEditChange(const QString& text);
    void PeakListBoxClick(int row);

    QWidget* RoiPaintBox = nullptr;
    QListWidget* PeakListBox = nullptr;
    QTextEdit* ResultRichEdit = nullptr;
    QPlainTextEdit* CalConstMemo = nullptr;
    QPushButton* PeakListButton = nullptr;
    QPushButton* EWCalButton = nullptr;
    QPushButton* RCalButton = nullptr;
    QPushButton* TransferButton = nullptr;
    QPushButton* ApplyToFileButton = nullptr;
    QComboBox* ActivityUnitComboBox = nullptr;
    QComboBox* CalculationModeComboBox = nullptr;
    QLineEdit* AdministratorEdit = nullptr;
    QListWidget* RCalFileListBox = nullptr;
    QComboBox* DetectorTypeComboBox = nullptr;
    QLineEdit* DoseCalibrationEdit = nullptr;
    QLabel* DoseRateLabel = nullptr;
    QLineEdit* DoseRateEdit = nullptr;

    // The peak whose region the view shows; -1 for none.
    int shownPeak() const { return shownPeak_; }

public Q_SLOTS:
    // Every way of closing locks the calibrations again.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void FillPeakListBox();
    void ShowPeakResults();
    void DrawFirstPeakRoi();
    void ShowCalibrationConstants();
    void ShowDoseRate();
    void FillChoices();
    void ReadCalibrationFiles();
    void setCalibrationsEnabled(bool enabled);
    QString activityUnitText() const;
    bool defaultEditPeakList(TTOVRPeakList& peakList);
    bool defaultEditEfficiency(const TTOVRPeakList& peakList,
                               const TGammaQuantifierResultList& peaks, std::int32_t sampleTime,
                               const QString& unit, TEfficiencyCalibration& calibration);

    friend class TRoiPaintBox;

    TGammaCalibrationTool tool_;
    QString calibrationFolder_;
    bool folderReady_ = false;
    int shownPeak_ = -1;
    TEfficiencyForm* efficiencyForm_ = nullptr;
    QLabel* captions_[5] = {};
};
