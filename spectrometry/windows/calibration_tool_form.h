#pragma once
// The energy and peak-width calibration tool: a spectrum on top, where a left click sets the
// start and a right click the end of the region of interest; the region with its net peak, the
// nuclide library whose lines become calibration points by a double click, the points, the
// fitted curves and their coefficients. One window for the run: spectrum, markers, library and
// points stay from one calibration to the next. Its rules are TCalibrationTool's; this file only
// shows them.

#include "spectrometry/calibration_tool.h"

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TCalibrationPaintBox;

class TCalibrationToolForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCalibrationToolForm(QWidget* parent = nullptr);

    // Shows `ThisSpectrum` for calibration, modally. After OK, true with set 1 (channel vs energy,
    // sigma in channels vs channel) or set 2 (pulse height vs energy, sigma in keV vs energy) in
    // the two coefficient arrays (any other set leaves them); false when the window was closed
    // otherwise. OK is only possible while the fitted results are valid.
    bool Calibrate(const TCalSpectrum& ThisSpectrum, std::uint8_t CoeffSet,
                   TPolynomCoefficients& EnergyCoeff, TPolynomCoefficients& SigmaCoeff);

    const TCalibrationTool& tool() const { return tool_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void OpenSpectrumButtonClick();
    void SpectrumPaintBoxMouseDown(Qt::MouseButton button, int x);
    void OpenLibButtonClick();
    void LibListBoxDblClick();
    void CalPointsStringGridClick(int row);
    void CalPointsStringGridDblClick(int row);
    void ClearCalPointsButtonClick();
    // After a change of the region: the spectrum, the peak view and its edits.
    void ShowRegion();
    // After a change of the points: the grid, the results, OK, the spectrum and the regression.
    void ShowPoints();

    TCalibrationTool tool_;

    TCalibrationPaintBox* SpectrumPaintBox;
    QFormLayout* peakEdits_ = nullptr;
    QLabel* viewCaption_ = nullptr;
    TCalibrationPaintBox* PeakPaintBox;
    TCalibrationPaintBox* RegressionPaintBox;
    QPushButton* OpenSpectrumButton;
    QPushButton* RoiShiftLeftButton;
    QPushButton* RoiShiftRightButton;
    QPushButton* SmallerRoiButton;
    QPushButton* BiggerRoiButton;
    QPushButton* OpenLibButton;
    QPushButton* ClearCalPointsButton;
    QPushButton* ApplyButton;
    QLineEdit* PeakPositionEdit;
    QLineEdit* PeakWidthEdit;
    QLineEdit* FWHMEdit;
    QListWidget* LibListBox;
    QTableWidget* CalPointsStringGrid;
    QPlainTextEdit* ResultsMemo;
    QCheckBox* LinLogCheckBox;
};
