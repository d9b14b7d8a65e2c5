#pragma once
// The track style dialog: colour, width and style of a track's line, the side of its value axis,
// a fixed or automatic scale, smoothing and the integral. Created once and reused; its lists
// are filled afresh at every show from the working copy. OK writes the style into the track
// and stores it under the instrument and the track's component, so that the instrument's next
// data set shows the track the same way.
//
// A text in a limit's edit that is not a number keeps the last number in the working copy and
// marks the edit; when editing ends (and at OK) the edit shows that number again.

#include "diagram/track_style_store.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TTrackStyleDialog : public QDialog
{
    Q_OBJECT

public:
    // The store must outlive the dialog.
    explicit TTrackStyleDialog(TTrackStyleStore& store, QWidget* parent = nullptr);

    // Shows the dialog modally for the track and returns the modal result (QDialog::Accepted,
    // 1, for OK). On OK the track's style is the edited one and is stored under `Device` and
    // the track's component; Cancel changes neither.
    int EditTrackStyle(const TTOVR_ModuleID& Device, TTrack& DataTrack);

    // The working copy the controls edit; it lives while EditTrackStyle runs.
    TTrackStyle TrackStyle;

    // Controls, named as the rest of the program knows them.
    QLabel* TrackOriginLabel = nullptr;
    QPlainTextEdit* TrackOriginMemo = nullptr;
    QLabel* ScaleLabel = nullptr;
    QLabel* ScaleMaxLabel = nullptr;
    QLineEdit* ScaleMaxEdit = nullptr;
    QLabel* ScaleMaxUnitLabel = nullptr;
    QLabel* ScaleMinLabel = nullptr;
    QLineEdit* ScaleMinEdit = nullptr;
    QLabel* ScaleMinUnitLabel = nullptr;
    QCheckBox* AutoScaleCheckBox = nullptr;
    QGroupBox* AxisPositionRadioGroup = nullptr;
    QButtonGroup* AxisPositionButtons = nullptr; // 0 left, 1 right
    QComboBox* CalculateIntegralBox = nullptr;
    QLabel* LineStyleLabel = nullptr;
    QComboBox* LineColorBox = nullptr;
    QComboBox* LineWidthComboBox = nullptr;
    QComboBox* LineStyleComboBox = nullptr;
    QWidget* LineStylePaintBox = nullptr;
    QComboBox* SmoothingRangeEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translateTexts();
    void InitTRackStyleDialog();
    void fillColorBox();
    void GetSmoothingRange();
    void GetCalculateIntegral();
    void ChangeLineColor();
    void ChangeLineStyle();
    void ChangeLineWidth();
    void ChangeScaleMaximum();
    void ChangeScaleMinimum();
    void ChangeScaleMode();
    void ChangeYAxisPosition();
    // Takes a number typed into a limit's edit; keeps the limit and marks the edit otherwise.
    void takeLimit(QLineEdit* edit, double& limit);
    // An edit that holds no number shows the limit kept instead.
    void restoreLimit(QLineEdit* edit, double limit);

    TTrackStyleStore& store_;
    QString notANumber_; // the mark's explanation
};
