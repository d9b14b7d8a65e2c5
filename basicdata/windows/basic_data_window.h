#pragma once
// One stored value of a track in full: value, time, average, error, extremes and position, and
// for a spectrometer value its spectrum with a linear or logarithmic scale, a vertical zoom, a
// read-out of the channel under the cursor and a printout. The window keeps copies of all it
// shows; the texts and controls are set when a value arrives or a control changes, the paint
// event only paints.

#include "basicdata/basic_data_view.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;
class TBasicDataPaintBox;

class TBasicDataWindow : public QWidget
{
    Q_OBJECT

public:
    // Parentless: a top-level window of its own that outlives the panel that opened it.
    TBasicDataWindow();
    ~TBasicDataWindow() override;

    void UpdateBasicDataView(const QString& f_DeviceId, const TTOVR_ModuleID& ModuleInfo,
                             const TComponentInformation& ComponentInfo,
                             const TTrack& TrackHeaderToShow, const TTrackValue& TrackValueToShow);

    // Opens the gamma detector tools for the shown value; empty until the program connects them.
    std::function<void(const QString& deviceId, const TTOVR_ModuleID& module,
                       const TComponentInformation& component, const TTrack& track,
                       const TTrackValue& value)>
        onCalibrate;

    // Handlers, named as the rest of the program knows them.
    void ScaleBarChange();
    void LogViewCheckBoxClick();
    void BasicDataPaintBoxMouseMove(int X, int Y);
    void PrintButtonClick();
    void CalibrateButtonClick();

    QLabel* ValueLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* GPSLabel = nullptr;
    QLabel* DeviationLabel = nullptr;
    QLabel* AverageTextLabel = nullptr;
    QLabel* AverageLabel = nullptr;
    QLabel* ErrorTextLabel = nullptr;
    QLabel* ErrorLabel = nullptr;
    QLabel* MaximumTextLabel = nullptr;
    QLabel* MaximumLabel = nullptr;
    QLabel* MinimumTextLabel = nullptr;
    QLabel* MinimumLabel = nullptr;
    QLabel* PositionTextLabel = nullptr;
    QLabel* PositionLabel = nullptr;
    QLabel* AltitudeTextLabel = nullptr;
    QLabel* AltitudeLabel = nullptr;
    QCheckBox* LogViewCheckBox = nullptr;
    QToolButton* CalibrateButton = nullptr;
    QToolButton* PrintButton = nullptr;
    QSlider* ScaleBar = nullptr;
    QWidget* BasicDataPaintBox = nullptr; // paints the spectrum, reports cursor moves

    std::int32_t ViewControlFlags = 0;
    bool HasSpectrum = false;
    int LastX = 0;
    std::int32_t Max = 0;
    std::int32_t Zoom = 0;

    // What the last full drawing painted (the paint box shows it, the read-out goes over it).
    const QImage& spectrumImage() const { return spectrumImage_; }
    // The painter's font: the menu font of the screen.
    QString spectrumFontFamily() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TBasicDataPaintBox;

    void translate();
    void ResizeBasicDataView();
    void ResizeScale();
    void showTexts();
    // Draws the spectrum anew into the backing image and drops the read-out.
    void redrawSpectrum();
    void paintSpectrum(QPainter& painter);
    bool logView() const { return (ViewControlFlags & 1) != 0; }
    TScaleBarState scaleBarState() const;

    QString _deviceId;
    TTOVR_ModuleID ModuleInformation;
    TComponentInformation ComponentInformation;
    TTrack TrackHeader; // without its values: the window shows one of them
    TTrackValue TrackValue;
    QString valueSuffix_;
    QImage spectrumImage_;
};
