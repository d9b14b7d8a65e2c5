#pragma once
// The diagram panel of a file card: the track list with its check marks, the range pickers and
// switches on the left, the time diagram on the right. The diagram itself is painted by
// TDiagramRenderer; the panel keeps its state in step with the controls.

#include "diagram/diagram_range.h"
#include "diagram/diagram_renderer.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QSlider;
class QTimeEdit;
class TDiagramPaintBox;

class TDiagramPanel : public QWidget, private TDiagramMapLink
{
    Q_OBJECT

public:
    TDiagramPanel(QWidget* owner, const QString& name, TViewSettingsStore& viewSettings);
    ~TDiagramPanel() override;

    void ShowGraphic(const TTOVR_FileContent& f_filecontent);
    void BuildTrackList();

    bool Initialized() const { return _Initialized; }
    bool Wait() const { return _wait; }
    // Paints in full on the next paint event.
    void Redraw();
    // Whether a map window exists to show positions in: without one the map button stays hidden
    // whatever the data set carries.
    void setMapAvailable(bool available);

    TDiagramRenderer& renderer() { return renderer_; }

    // Controls, named as the rest of the program knows them.
    TDiagramPaintBox* DiagramPaintBox = nullptr;
    QListWidget* TrackSelectionCheckListBox = nullptr;
    QDateEdit* DateFromPicker = nullptr;
    QTimeEdit* TimeFromPicker = nullptr;
    QDateEdit* DateToPicker = nullptr;
    QTimeEdit* TimeToPicker = nullptr;
    QLabel* DataFromLabel = nullptr;
    QLabel* DataToLabel = nullptr;
    QCheckBox* TimeGridCheckBox = nullptr;
    QCheckBox* ValueGridCheckBox = nullptr;
    QCheckBox* BlackBackgroundCheckBox = nullptr;
    QPushButton* ShowAllButton = nullptr;
    QPushButton* HideAllButton = nullptr;
    QPushButton* ShowMapButton = nullptr;
    QMenu* PopupMaxDate = nullptr;
    QMenu* PopupMinDate = nullptr;
    QAction* FromStart = nullptr;
    QAction* ToEnd = nullptr;
    QAction* FromAll = nullptr;
    QAction* ToAll = nullptr;
    QSlider* TimeSelectBar = nullptr;

    TDateTime GlobalStartTime = 0;
    TDateTime GlobalEndTime = 0;
    TDateTime MinDate = 0;
    TDateTime MaxDate = 0;
    int lastSelected = 0;
    int SelectedTrackIndex = 0; // the selected track, counted from the first

Q_SIGNALS:
    // The map button was clicked.
    void ShowMapRequested();
    // A data set without positions is drawn: the map window is to be hidden.
    void HideMapRequested();
    // A line of the track list became the selected one.
    void TrackSelected();

private:
    void translate();
    void onLanguageChange();
    void setMapButtonVisible(bool visible) override;
    void hideMap() override;

    void SelectTrack(int index);
    void ApplyPickerRange();
    void ChangeVisibility(QListWidgetItem* item);
    void ShowAllButtonClick();
    void HideAllButtonClick();
    // Ticks every line, or only keptRow when it is not negative, and redraws once.
    void setLinesVisible(int keptRow);
    void applyVisibility(int row, bool visible);
    void ChangeBackgroundColor();
    void ToggleTimeGrid();
    void ToggleValueGrid();
    void storeViewSettings();
    void setPickers(TDateTime start, TDateTime end);
    void updateMapButton();

    TViewSettingsStore& viewSettings_;
    TDiagramRenderer renderer_;
    bool _Initialized = false;
    bool _wait = true;
    bool mapAvailable_ = false;
    bool showsPositions_ = false; // the shown data set carries positions

    QString _msg_resizing, _msg_integral, _msg_setDate, _msg_allDate, _msg_title, _msg_title_prompt,
        _msg_subtitle, _msg_subtitle_prompt;
};

// The paint box: paints the panel's diagram, from the cached copy while its size is unchanged.
class TDiagramPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TDiagramPaintBox(TDiagramPanel& panel);
    void forceNextPaint() { force_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDiagramPanel& panel_;
    bool force_ = true;
};
