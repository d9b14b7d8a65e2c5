#pragma once
// The efficiency calibration window: calibration points of a reference source in a grid, the
// fitted curve with the points and their deviations, the four parameters, and "*.rcal" files.
// Created once and reused; the cut edit keeps its text between uses. Its rules live in
// spectrometry/efficiency_calibration.h; this file only shows them.

#include "spectrometry/efficiency_calibration.h"

#include <QDialog>
#include <functional>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TEfficiencyCurveBox;

// One routine draws the curve for the window, printing and tests: the white picture with its
// frame, a filled column per pixel up to the curve, and a red cross with its deviation per point.
void DrawEfficiencyCurve(QPainter& painter, const QRect& rect, const TEfficiencyCalibration& RCal,
                         const TCalPointList& points);

class TEfficiencyForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEfficiencyForm(QWidget* parent = nullptr);

    // Shows the peaks the quantifier found as calibration points (asking for the sample time
    // when it is not above 0 and for the source's activity), and returns true with the edited
    // calibration after OK; false, calibration unchanged, when the window is closed otherwise.
    bool GetEfficiencyCurveFromSpectrum(const TTOVRPeakList& ThisPeakList,
                                        const TGammaQuantifierResultList& BasicResults,
                                        std::int32_t ThisSampleTime, const QString& RadUnit,
                                        TEfficiencyCalibration& EfficiencyCalibration);

    // Edits the peak list of the "Add/Remove peaks" button; the program's peak-list editor
    // unless a test installs another.
    std::function<bool(TTOVRPeakList&)> EditPeakList;

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void ShowParameters();
    void ShowCalPoints();
    void ReadCalPointGrid();
    void A1EditChange();
    void B1EditChange();
    void AddButtonClick();
    void CalibrateButtonClick();
    void OpenButtonClick();
    void SaveButtonClick();
    void OKButtonClick();
    void Redraw();

    TEfficiencyCalibration RCal;
    TCalPointList CalPoints;

    TEfficiencyCurveBox* CurvePaintBox;
    QFormLayout* parameters_ = nullptr;
    QLineEdit* CursorInfoEdit;
    QLineEdit* A1Edit;
    QLineEdit* B1Edit;
    QLineEdit* mEdit;
    QLineEdit* EcutEdit;
    QTableWidget* CalPointStringGrid;
    QPushButton* AddButton;
    QPushButton* SaveButton;
    QPushButton* OpenButton;
    QPushButton* CalibrateButton;
    QPushButton* OKButton;
};
