#pragma once
// The diagram panel of a file card: the track list with its check marks, the range pickers and
// switches on the left, the time diagram on the right. The diagram itself is painted by
// TDiagramRenderer, the rules of what a click or a check mark does live in TDiagramInteraction;
// the panel keeps its controls in step with them.

#include "diagram/diagram_cursor.h"
#include "diagram/diagram_interaction.h"
#include "diagram/diagram_range.h"
#include "diagram/diagram_renderer.h"

#include <QWidget>
#include <functional>
#include <memory>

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
class TBasicDataWindow;
class TDiagramPaintBox;
class TTextExportDialog;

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

    // The main window's Export: the text export of the selected track and the shown range.
    void TextExport();
    // The main window's Print: the diagram across one landscape page.
    void PrintDiagram();

    // Edits the style of the track at a list line; true when the user confirmed (the scales and
    // the drawing follow then). Unset: a double click on a line does nothing.
    std::function<bool(TTrack& track)> editTrackStyle;

    TDiagramRenderer& renderer() { return renderer_; }
    TDiagramInteraction& interaction() { return interaction_; }
    // Created on the first Ctrl+click on the plot; nullptr before.
    TBasicDataWindow* basicDataWindow() const { return _BasicDataWindow.get(); }
    // Runs once the basic-data window is made, before it shows (its Calibrate button is hooked
    // up there).
    std::function<void(TBasicDataWindow& window)> basicDataWindowCreated;
    // The dialog of TextExport, created on first use.
    TTextExportDialog& textExportDialog();

    // Handlers of the paint box, in its coordinates.
    void MoveCursor(int X, int Y);
    void PlaceCursorMark(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y);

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

Q_SIGNALS:
    // The map button was clicked.
    void ShowMapRequested();
    // A data set without positions is drawn: the map window is to be hidden.
    void HideMapRequested();
    // A line of the track list became the selected one.
    void TrackSelected();

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void onLanguageChange();
    void setMapButtonVisible(bool visible) override;
    void hideMap() override;

    void SelectCursor(int line);
    void OpenTrackStyleDialog(int line);
    void SelectTrack(int line, bool previous);
    void selectLine(int line);
    void ApplyPickerRange();
    void SetRangeStart(TDateTime t);
    void SetRangeEnd(TDateTime t);
    void ShowWholeRange();
    void showRange(const TTimeSpan& range);
    void TimeSelectBarChange();
    void ChangeVisibility(QListWidgetItem* item);
    void ShowAllButtonClick();
    void HideAllButtonClick();
    // Ticks every line, or only keptRow when it is not negative, and redraws once.
    void setLinesVisible(int keptRow);
    void storeVisible(int row);
    void ChangeBackgroundColor();
    void ToggleTimeGrid();
    void ToggleValueGrid();
    void storeViewSettings();
    void setPickers(TDateTime start, TDateTime end);
    void updateMapButton();
    void editTitle(bool title);
    void showBasicData(int X, int Y);
    void redrawUnlessWaiting();

    TViewSettingsStore& viewSettings_;
    TDiagramRenderer renderer_;
    TDiagramInteraction interaction_{renderer_.state};
    std::unique_ptr<TBasicDataWindow> _BasicDataWindow;
    TTextExportDialog* textExportDialog_ = nullptr;
    bool _Initialized = false;
    bool _wait = true;
    bool mapAvailable_ = false;
    bool showsPositions_ = false; // the shown data set carries positions
    int toggledRow_ = -1;         // the line whose check mark the last click changed

    QString _msg_resizing, _msg_integral, _msg_setDate, _msg_allDate, _msg_title, _msg_title_prompt,
        _msg_subtitle, _msg_subtitle_prompt;
};

// The paint box: paints the panel's diagram, from the cached copy while its size is unchanged,
// and the cursor's crosshair and read-out over it.
class TDiagramPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TDiagramPaintBox(TDiagramPanel& panel);
    void forceNextPaint() { force_ = true; }
    // Shows `readout` in place of the last one, repainting only the areas of both.
    void setReadout(const TCursorReadout& readout);
    const TCursorReadout& readout() const { return readout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TDiagramPanel& panel_;
    bool force_ = true;
    TCursorReadout readout_;
};
