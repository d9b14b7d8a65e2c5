/*
 * Shows one data set as a diagram beside a column with its track list, time range and display
 * switches. ShowGraphic takes in the data; after that each control changes the interaction or the
 * renderer's state and asks for a redraw, which the paint box carries out in its next paint event.
 * The finished drawing is kept as an image, so moving the cursor repaints only the readout over
 * it. Range changes from the menus, the time bar and right clicks all pass through the date and
 * time pickers. Until ShowGraphic has run, the handlers for mouse, export and printing do nothing.
 */
#include "diagram/windows/diagram_panel.h"

#include "basicdata/windows/basic_data_window.h"
#include "core/i18n/translate.h"
#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/text/datetime_text.h"
#include "core/text/format.h"
#include "core/text/rounding.h"
#include "exports/windows/text_export_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QDateTime toQDateTime(TDateTime value)
{
    const DateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

TDateTime datePart(const QDateEdit& picker)
{
    const QDate d = picker.date();
    return EncodeDate(d.year(), d.month(), d.day());
}

TDateTime timePart(const QTimeEdit& picker)
{
    // The time becomes a fraction of a day, so noon is 0.5 and adding it to datePart gives a
    // complete TDateTime.
    return picker.time().msecsSinceStartOfDay() / kMSecsPerDay;
}

// Sets a date and a time picker to t without running their change handlers.
void setPicker(QDateEdit& date, QTimeEdit& time, TDateTime t)
{
    // Unblocked, the first setter would already apply a range made of the new date and the old
    // time. A caller that wants the range applied calls ApplyPickerRange once the pickers are set.
    const QSignalBlocker blockDate(date), blockTime(time);
    const QDateTime value = toQDateTime(t);
    date.setDate(value.date());
    time.setTime(value.time());
}

void showPopup(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object of the connection, so the connection ends with the menu and
    // the lambda cannot run on a deleted one. Several widgets may share one menu.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

} // namespace

TDiagramPaintBox::TDiagramPaintBox(TDiagramPanel& panel) : QWidget(&panel), panel_(panel)
{
    // Without tracking, Qt reports mouse moves only while a button is held, and the readout would
    // not follow the cursor.
    setMouseTracking(true);
}

void TDiagramPaintBox::setReadout(const TCursorReadout& readout)
{
    // The old area is taken before the readout is replaced. Both areas are repainted: the old one
    // to wipe the former cursor, the new one to draw the present one.
    const QRegion old = readout_.area();
    readout_ = readout;
    update(old + readout_.area());
}

void TDiagramPaintBox::paintEvent(QPaintEvent*)
{
    // Returning here leaves force_ as it is, so a redraw asked for during the wait still happens
    // at the first paint after it.
    if (panel_.Wait())
        return;
    TDiagramRenderer& renderer = panel_.renderer();
    QPainter painter(this);
    // A window moved to a screen of another pixel ratio needs a new drawing, not the old one
    // scaled.
    const bool sameRatio =
        renderer.SaveRect.isNull() || renderer.SaveRect.devicePixelRatio() == devicePixelRatioF();
    // The kept image serves only when no redraw was forced, its pixel ratio matches the screen and
    // the renderer accepts it for this size. Otherwise the whole diagram is drawn again.
    if (!force_ && sameRatio && renderer.hasCacheFor(size())) {
        // The cursor moved or the box was uncovered: the finished drawing, the cursor over it.
        painter.drawImage(0, 0, renderer.SaveRect);
        DrawCursorReadout(painter, readout_);
        return;
    }
    renderer.state.FontFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    DebugOutput(DebugArea::Ui, QStringLiteral("DiagramFont = ") + renderer.state.FontFamily);
    // Painted into the backing image, which the renderer keeps as its cached copy; at the
    // screen's pixel ratio, so that a high-density screen gets no magnified drawing. The last
    // one is painted over when it fits: a new one would cost its allocation on every drawing.
    const qreal ratio = devicePixelRatioF();
    // Taking the image out, rather than copying it, leaves a single owner. QImage shares its
    // pixels between copies, and painting on a shared one would first duplicate them all.
    QImage image = std::exchange(renderer.SaveRect, QImage());
    // The image is measured in device pixels and the widget in logical ones: a box of 400 by 300
    // at ratio 1.5 needs an image of 600 by 450.
    if (image.size() != (QSizeF(size()) * ratio).toSize() || image.devicePixelRatio() != ratio ||
        image.logicalDpiY() != logicalDpiY())
        image = DiagramBackingImage(size(), ratio, logicalDpiY());
    if (renderer.state.content.ShortID.isEmpty())
        image.fill(palette().window().color()); // nothing is drawn
    {
        // The inner block ends this painter before the image is drawn onto the widget. The old
        // cache is dropped first, so that DrawDiagram starts without it.
        QPainter imagePainter(&image);
        renderer.dropCache();
        renderer.DrawDiagram(imagePainter, rect(), false);
    }
    // Cleared only after the drawing is done; from here on, paint events may use the kept image
    // again.
    force_ = false;
    // The plot may have moved: the cursor shows again with the next move of the mouse.
    readout_ = TCursorReadout();
    painter.drawImage(0, 0, image);
}

void TDiagramPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    panel_.MoveCursor(at.x(), at.y());
}

void TDiagramPaintBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    panel_.PlaceCursorMark(event->button(), event->modifiers(), at.x(), at.y());
}

void TDiagramPaintBox::leaveEvent(QEvent*)
{
    // An empty readout wipes the cursor when the mouse leaves the box.
    setReadout(TCursorReadout());
}

// Builds the widgets in code, then connects them. The texts are loaded first and put into the
// widgets last, when all of them exist. No data is shown yet: the time bar stays disabled at range
// 0 to 0 until a track with several parts is selected.
TDiagramPanel::TDiagramPanel(QWidget* owner, const QString& name, TViewSettingsStore& viewSettings)
    : QWidget(owner), viewSettings_(viewSettings)
{
    setObjectName(name);
    translate();
    renderer_.setMapLink(this);

    PopupMaxDate = new QMenu(this);
    PopupMinDate = new QMenu(this);
    ToEnd = PopupMaxDate->addAction(QString());
    PopupMaxDate->addSeparator();
    ToAll = PopupMaxDate->addAction(QString());
    FromStart = PopupMinDate->addAction(QString());
    PopupMinDate->addSeparator();
    FromAll = PopupMinDate->addAction(QString());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pnlMenu = new QWidget(this);
    pnlMenu->setFixedWidth(250);
    auto* pnlDraw = new QWidget(this);
    layout->addWidget(pnlMenu);
    layout->addWidget(pnlDraw, 1);

    auto* drawLayout = new QVBoxLayout(pnlDraw);
    drawLayout->setContentsMargins(0, 0, 0, 0);
    // The constructor takes the panel both as parent and as the object it reports to. Moving the
    // box into the drawing pane changes only the parent; panel_ still refers to this panel.
    DiagramPaintBox = new TDiagramPaintBox(*this);
    DiagramPaintBox->setParent(pnlDraw);
    TimeSelectBar = new QSlider(Qt::Horizontal, pnlDraw);
    TimeSelectBar->setEnabled(false);
    TimeSelectBar->setRange(0, 0);
    drawLayout->addWidget(DiagramPaintBox, 1);
    drawLayout->addWidget(TimeSelectBar);

    auto* menuLayout = new QVBoxLayout(pnlMenu);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    TrackSelectionCheckListBox = new QListWidget(pnlMenu);
    menuLayout->addWidget(TrackSelectionCheckListBox, 1);
    auto* pnlControls = new QWidget(pnlMenu);
    auto* controls = new QVBoxLayout(pnlControls);
    controls->setContentsMargins(5, 5, 5, 5);
    menuLayout->addWidget(pnlControls);

    ShowAllButton = new QPushButton(pnlControls);
    HideAllButton = new QPushButton(pnlControls);
    DataFromLabel = new QLabel(pnlControls);
    DateFromPicker = new QDateEdit(pnlControls);
    TimeFromPicker = new QTimeEdit(pnlControls);
    DataToLabel = new QLabel(pnlControls);
    DateToPicker = new QDateEdit(pnlControls);
    TimeToPicker = new QTimeEdit(pnlControls);
    TimeGridCheckBox = new QCheckBox(pnlControls);
    ValueGridCheckBox = new QCheckBox(pnlControls);
    BlackBackgroundCheckBox = new QCheckBox(pnlControls);
    ShowMapButton = new QPushButton(pnlControls);
    // The order of this list is the order of the controls from top to bottom.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ShowAllButton, HideAllButton, DataFromLabel, DateFromPicker, TimeFromPicker,
             DataToLabel, DateToPicker, TimeToPicker, TimeGridCheckBox, ValueGridCheckBox,
             BlackBackgroundCheckBox, ShowMapButton})
        controls->addWidget(w);
    TimeFromPicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    TimeToPicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (QWidget* w : {static_cast<QWidget*>(DataFromLabel), static_cast<QWidget*>(DateFromPicker),
                       static_cast<QWidget*>(TimeFromPicker)})
        showPopup(w, PopupMinDate);
    for (QWidget* w : {static_cast<QWidget*>(DataToLabel), static_cast<QWidget*>(DateToPicker),
                       static_cast<QWidget*>(TimeToPicker)})
        showPopup(w, PopupMaxDate);

    // A typed date counts once it is complete; the arrows, the wheel and the calendar count at
    // once.
    for (QDateEdit* picker : {DateFromPicker, DateToPicker}) {
        picker->setKeyboardTracking(false);
        picker->setCalendarPopup(true);
        connect(picker, &QDateEdit::dateChanged, this, [this] { ApplyPickerRange(); });
    }
    for (QTimeEdit* picker : {TimeFromPicker, TimeToPicker}) {
        picker->setKeyboardTracking(false);
        connect(picker, &QTimeEdit::timeChanged, this, [this] { ApplyPickerRange(); });
    }
    // A click on a check mark changes the mark, not the selection.
    connect(TrackSelectionCheckListBox, &QListWidget::itemPressed, this,
            [this] { toggledRow_ = -1; });
    connect(TrackSelectionCheckListBox, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { ChangeVisibility(item); });
    connect(TrackSelectionCheckListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) {
                // One click on a check mark arrives as pressed, changed and clicked. Pressing sets
                // toggledRow_ to -1, the change sets it to the row, say 2, and the click then
                // finds 2 equal to 2 and selects nothing. A click on the text changes no mark, so
                // it meets -1 and selects the row. The exchange resets the value for the next
                // click.
                const int row = TrackSelectionCheckListBox->row(item);
                if (row != std::exchange(toggledRow_, -1))
                    SelectCursor(row);
            });
    // The arrow keys select a line as a click does; a click reports itself above.
    connect(TrackSelectionCheckListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            SelectCursor(row);
    });
    connect(TrackSelectionCheckListBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) {
                OpenTrackStyleDialog(TrackSelectionCheckListBox->row(item));
            });
    connect(TimeSelectBar, &QSlider::valueChanged, this, [this] { TimeSelectBarChange(); });
    connect(BlackBackgroundCheckBox, &QCheckBox::clicked, this,
            [this] { ChangeBackgroundColor(); });
    connect(TimeGridCheckBox, &QCheckBox::clicked, this, [this] { ToggleTimeGrid(); });
    connect(ValueGridCheckBox, &QCheckBox::clicked, this, [this] { ToggleValueGrid(); });
    connect(ShowAllButton, &QPushButton::clicked, this, [this] { ShowAllButtonClick(); });
    connect(HideAllButton, &QPushButton::clicked, this, [this] { HideAllButtonClick(); });
    // The limits are read when the action is triggered, so the menus work on the data set shown at
    // that time.
    connect(ToEnd, &QAction::triggered, this, [this] { SetRangeEnd(interaction_.MaxDate); });
    connect(FromStart, &QAction::triggered, this, [this] { SetRangeStart(interaction_.MinDate); });
    connect(ToAll, &QAction::triggered, this, [this] { ShowWholeRange(); });
    connect(FromAll, &QAction::triggered, this, [this] { ShowWholeRange(); });
    connect(ShowMapButton, &QPushButton::clicked, this, &TDiagramPanel::ShowMapRequested);
    updateMapButton();
    onLanguageChange();
}

TDiagramPanel::~TDiagramPanel() = default;

void TDiagramPanel::translate()
{
    const QString context = QStringLiteral("DiagramPanel");
    _msg_resizing = ::translate(context, QStringLiteral("Resizing in Progress"));
    _msg_integral = ::translate(context, QStringLiteral("Integral: %0:f (%1:s) * %2:s"));
    _msg_setDate = ::translate(context, QStringLiteral("Set date to %0:s"));
    _msg_allDate = ::translate(context, QStringLiteral("All data: %0:s to %1:s"));
    _msg_title = ::translate(context, QStringLiteral("Diagram title"));
    _msg_title_prompt = ::translate(context, QStringLiteral("Enter diagram title"));
    _msg_subtitle = ::translate(context, QStringLiteral("Diagram subtitle"));
    _msg_subtitle_prompt = ::translate(context, QStringLiteral("Enter diagram subtitle"));
    // The pattern is also handed to the renderer's state, so this must be repeated whenever the
    // language changes.
    renderer_.state.IntegralPattern = _msg_integral;
}

void TDiagramPanel::onLanguageChange()
{
    const QString any = QStringLiteral("*");
    ShowAllButton->setText(::translate(any, QStringLiteral("Show all")));
    HideAllButton->setText(::translate(any, QStringLiteral("Hide all")));
    DataFromLabel->setText(::translate(any, QStringLiteral("From")));
    DataToLabel->setText(::translate(any, QStringLiteral("To")));
    BlackBackgroundCheckBox->setText(::translate(any, QStringLiteral("Dark mode")));
    ShowMapButton->setText(::translate(any, QStringLiteral("Show map")));
    TimeGridCheckBox->setText(::translate(any, QStringLiteral("Show time grid")));
    ValueGridCheckBox->setText(::translate(any, QStringLiteral("Show value grid")));
}

void TDiagramPanel::changeEvent(QEvent* event)
{
    // The stored messages are reloaded before the widgets get their new texts. The base class
    // still receives every event, this one included.
    if (event->type() == QEvent::LanguageChange) {
        translate();
        onLanguageChange();
        update();
    }
    QWidget::changeEvent(event);
}

void TDiagramPanel::setMapButtonVisible(bool visible)
{
    showsPositions_ = visible;
    updateMapButton();
}

void TDiagramPanel::setMapAvailable(bool available)
{
    mapAvailable_ = available;
    updateMapButton();
}

void TDiagramPanel::updateMapButton()
{
    // No button rather than a button that does nothing.
    ShowMapButton->setVisible(showsPositions_ && mapAvailable_);
}

void TDiagramPanel::hideMap()
{
    Q_EMIT HideMapRequested();
}

void TDiagramPanel::Redraw()
{
    // The flag makes the next paint event pass over the kept image. update() only queues that
    // event, so several calls in a row normally end in a single drawing.
    DiagramPaintBox->forceNextPaint();
    DiagramPaintBox->update();
}

void TDiagramPanel::redrawUnlessWaiting()
{
    if (!_wait)
        Redraw();
}

// The order of the steps carries the method. Views and content must be in place before
// BuildTrackList reads them, and the check boxes before their handlers are called. The waiting
// flag is cleared near the end, so that painting starts with the complete state.
void TDiagramPanel::ShowGraphic(const TTOVR_FileContent& f_filecontent)
{
    _Initialized = true;
    renderer_.dropCache();
    const TTrackList empty;
    const TTrackList& tracks = f_filecontent.Tracks ? *f_filecontent.Tracks : empty;
    // The track list is shared with every other copy of the data set: names are translated and
    // tracks hidden in this view only.
    renderer_.state.views = StoredTrackViews(tracks);
    const QString any = QStringLiteral("*");
    for (TTrackView& view : renderer_.state.views) {
        view.TrackUnit = ::translate(any, view.TrackUnit);
        view.TrackValue = ::translate(any, view.TrackValue);
    }
    renderer_.state.content = f_filecontent;
    renderer_.state.FormatSettings = RegionalFormatSettings();
    TimeSelectBar->setEnabled(false);

    RSettings stored;
    // Without a module configuration there is no key to look settings up by, so stored stays as
    // constructed. When nothing valid is stored, the values chosen instead are written back at
    // once.
    if (f_filecontent.ModuleConfiguration)
        stored = viewSettings_.getSettings(f_filecontent.ModuleConfiguration->TOVR_ModuleID);
    const RSettings view = TDiagramInteraction::ViewSettingsOrDefault(stored);
    if (!stored.Valid && f_filecontent.ModuleConfiguration)
        viewSettings_.setSettings(f_filecontent.ModuleConfiguration->TOVR_ModuleID, view);
    // setChecked does not emit clicked, so the handlers do not run here and are called below. All
    // three boxes are set before any of them, because each handler stores all three switches and
    // would otherwise write back old values for the others.
    TimeGridCheckBox->setChecked(view.GridTime);
    ValueGridCheckBox->setChecked(view.GridValues);
    BlackBackgroundCheckBox->setChecked(view.BlackSheet);

    BuildTrackList();
    const TFormatSettings& regional = RegionalFormatSettings();
    const auto text = [&](TDateTime t) { return DateTimeToStr(t, regional); };
    // The dates are read after BuildTrackList, in which the interaction takes in the new data set.
    ToEnd->setText(Format(_msg_setDate, {text(interaction_.MaxDate)}));
    FromStart->setText(Format(_msg_setDate, {text(interaction_.MinDate)}));
    ToAll->setText(Format(_msg_allDate, {text(interaction_.MinDate), text(interaction_.MaxDate)}));
    FromAll->setText(ToAll->text());
    renderer_.state.DiagramTitle.clear();
    ChangeBackgroundColor();
    ToggleTimeGrid();
    ToggleValueGrid();
    // Every show scales anew: a stored style may carry the range of an earlier file.
    interaction_.AutoScaleTracks();

    // A negative line means that no track is checked, and then nothing is selected. selectLine
    // only moves the highlight; SelectTrack does the actual selection.
    const int line = interaction_.FirstCheckedLine();
    if (line >= 0) {
        selectLine(line);
        SelectTrack(line, false);
    }
    _wait = false;
    Redraw();
}

void TDiagramPanel::BuildTrackList()
{
    if (!_Initialized)
        return;
    // Filling the list emits change signals. Without the blocker each new line would run
    // ChangeVisibility, which stores visibility and selects tracks.
    const QSignalBlocker block(TrackSelectionCheckListBox);
    renderer_.state.holders.clear();
    TrackSelectionCheckListBox->clear();

    const TTrackList empty;
    const TTrackList& tracks =
        renderer_.state.content.Tracks ? *renderer_.state.content.Tracks : empty;
    // Index i means the same track in the track list, the views, the holders and the rows of the
    // list box; other methods rely on this. A holder only points at its track, so the content must
    // keep the track list alive.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        renderer_.state.holders.push_back(std::make_unique<TTrackHolder>(tracks[i].get()));
        const TTrackView& view = renderer_.state.views.at(i);
        auto* line = new QListWidgetItem(view.TrackValue, TrackSelectionCheckListBox);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(view.Visible ? Qt::Checked : Qt::Unchecked);
    }
    // Must follow the filling of the holders and come before the global times are read below.
    interaction_.TakeDataSet();
    // The shown range starts at the global range, which a single first value widens by a
    // minute each way, possibly across midnight: the pickers must take it.
    const QDate first = toQDateTime(std::floor(interaction_.GlobalStartTime)).date();
    const QDate last = toQDateTime(std::floor(interaction_.GlobalEndTime)).date();
    for (QDateEdit* picker : {DateFromPicker, DateToPicker}) {
        // A narrower date range can move the picker's present date and emit dateChanged, which
        // would apply a range mixed from the old and the new data set.
        const QSignalBlocker blockPicker(picker);
        picker->setDateRange(first, last);
    }
    // With no tracks the pickers keep their values.
    if (!tracks.empty())
        setPickers(interaction_.GlobalStartTime, interaction_.GlobalEndTime);
    renderer_.state.TimeGrid = TimeGridCheckBox->isChecked();
    renderer_.state.ValueGrid = ValueGridCheckBox->isChecked();
}

void TDiagramPanel::setPickers(TDateTime start, TDateTime end)
{
    setPicker(*DateFromPicker, *TimeFromPicker, start);
    setPicker(*DateToPicker, *TimeToPicker, end);
}

// The pickers are the one source of the shown range: other controls set them first and then come
// here. A date outside the pickers' limits is therefore cut to those limits before the interaction
// sees it.
void TDiagramPanel::ApplyPickerRange()
{
    interaction_.ApplyRange(datePart(*DateFromPicker) + timePart(*TimeFromPicker),
                            datePart(*DateToPicker) + timePart(*TimeToPicker));
    redrawUnlessWaiting();
}

void TDiagramPanel::SetRangeStart(TDateTime t)
{
    setPicker(*DateFromPicker, *TimeFromPicker, t);
    ApplyPickerRange();
}

void TDiagramPanel::SetRangeEnd(TDateTime t)
{
    setPicker(*DateToPicker, *TimeToPicker, t);
    ApplyPickerRange();
}

void TDiagramPanel::ShowWholeRange()
{
    showRange(TTimeSpan{interaction_.MinDate, interaction_.MaxDate, true});
}

void TDiagramPanel::showRange(const TTimeSpan& range)
{
    setPickers(range.start, range.end);
    ApplyPickerRange();
}

void TDiagramPanel::TimeSelectBarChange()
{
    // When the bar's position gives no range, the shown range stays as it is.
    if (const std::optional<TTimeSpan> range = interaction_.TimeBarRange(TimeSelectBar->value()))
        showRange(*range);
}

void TDiagramPanel::selectLine(int line)
{
    // Without the blocker, setting the row outside a mouse click would call SelectCursor, which
    // itself ends by calling this method.
    const QSignalBlocker block(TrackSelectionCheckListBox);
    TrackSelectionCheckListBox->setCurrentRow(line);
}

// A click can have three results: another track is selected, only the reference line changes, or
// neither. The old ClickedIndex is kept to tell the last two apart, since only a change needs a
// redraw. The highlight finally goes to the interaction's last selected line, which need not be
// the clicked one.
void TDiagramPanel::SelectCursor(int line)
{
    const int reference = renderer_.state.ClickedIndex;
    if (const std::optional<int> selected = interaction_.SelectCursor(line)) {
        const int clicked = renderer_.state.ClickedIndex;
        // The bar's state is passed along so that a bar already in use is not made visible again.
        // ClickedIndex is saved around the call because selecting a track may change it.
        SelectTrack(*selected, TimeSelectBar->isEnabled());
        // The clicked line stays the reference, also when it is hidden.
        renderer_.state.ClickedIndex = clicked;
    } else if (renderer_.state.ClickedIndex != reference) {
        redrawUnlessWaiting();
    }
    selectLine(interaction_.lastSelected);
}

// Makes a line the selected track and fits the time bar to its parts. The argument previous tells
// whether the bar was enabled before. A line outside the list is ignored, which covers a negative
// one.
void TDiagramPanel::SelectTrack(int line, bool previous)
{
    if (line < 0 || line >= TrackSelectionCheckListBox->count())
        return;
    interaction_.SelectTrack(line);
    // A hidden track counts as having no parts. With 3 parts the bar runs from 0 to 3; with 1 or
    // none it is disabled and set to 0 to 0.
    const int parts = interaction_.isChecked(line) ? interaction_.SelectedTrackParts() : 0;
    const bool enabled = parts > 1;
    {
        // A smaller range can move the bar's value, and the resulting signal would change the
        // shown time range.
        const QSignalBlocker block(TimeSelectBar);
        TimeSelectBar->setRange(0, enabled ? parts : 0);
    }
    TimeSelectBar->setEnabled(enabled);
    if (enabled && enabled != previous)
        TimeSelectBar->setVisible(true);
    redrawUnlessWaiting();
    Q_EMIT TrackSelected();
}

void TDiagramPanel::OpenTrackStyleDialog(int line)
{
    const TTrackList* tracks = renderer_.state.content.Tracks.get();
    // The sign is tested before the cast, since a negative line would turn into a huge index.
    // Without an editTrackStyle callback a double click does nothing.
    if (!editTrackStyle || !tracks || line < 0 || static_cast<std::size_t>(line) >= tracks->size())
        return;
    // A false result ends the method without a redraw. After a true one the tracks are scaled
    // again first, so the redraw uses the new scales.
    if (!editTrackStyle(*(*tracks)[static_cast<std::size_t>(line)]))
        return;
    interaction_.AutoScaleTracks();
    redrawUnlessWaiting();
}

void TDiagramPanel::ChangeVisibility(QListWidgetItem* item)
{
    const int row = TrackSelectionCheckListBox->row(item);
    if (row < 0 || row >= interaction_.lineCount())
        return;
    // Noted for the click that follows this change, which must not select the row as well.
    toggledRow_ = row;
    // The mark is only a request: the interaction decides whether the row may change and which
    // line is selected afterwards. The mark, the stored visibility and the selection are then all
    // taken from its answer.
    const int selected = interaction_.ChangeVisibility(row, item->checkState() == Qt::Checked);
    {
        // The last shown track gets its mark back.
        const QSignalBlocker block(TrackSelectionCheckListBox);
        item->setCheckState(interaction_.isChecked(row) ? Qt::Checked : Qt::Unchecked);
    }
    storeVisible(row);
    selectLine(selected);
    SelectTrack(selected, false);
}

// Stores the state the interaction holds, not the mark of the list item. Nothing is stored for a
// data set without a module configuration.
void TDiagramPanel::storeVisible(int row)
{
    if (renderer_.state.content.ModuleConfiguration)
        viewSettings_.updateVisible(renderer_.state.content.ModuleConfiguration->TOVR_ModuleID,
                                    *renderer_.state.holders[static_cast<std::size_t>(row)]->Track,
                                    interaction_.isChecked(row));
}

void TDiagramPanel::ShowAllButtonClick()
{
    setLinesVisible(-1);
}

// currentRow() is -1 when no line is current, and passing -1 on would show every line, as
// ShowAllButtonClick does. Raising it to 0 keeps the first line instead.
void TDiagramPanel::HideAllButtonClick()
{
    // The selected line stays, so the diagram keeps a track to draw.
    setLinesVisible(std::max(TrackSelectionCheckListBox->currentRow(), 0));
}

void TDiagramPanel::setLinesVisible(int keptRow)
{
    if (!_Initialized)
        return;
    interaction_.SetLinesVisible(keptRow);
    {
        // One redraw for the whole list, not one per line.
        const QSignalBlocker blocker(TrackSelectionCheckListBox);
        // The smaller of the two counts keeps the row valid both in the list box and in the
        // interaction.
        const int rows = std::min(TrackSelectionCheckListBox->count(), interaction_.lineCount());
        for (int row = 0; row < rows; ++row) {
            TrackSelectionCheckListBox->item(row)->setCheckState(
                interaction_.isChecked(row) ? Qt::Checked : Qt::Unchecked);
            storeVisible(row);
        }
    }
    redrawUnlessWaiting();
}

// Writes the three switches together, read from the check boxes, so any one handler also stores
// the present state of the other two.
void TDiagramPanel::storeViewSettings()
{
    if (!renderer_.state.content.ModuleConfiguration)
        return;
    viewSettings_.setSettings(renderer_.state.content.ModuleConfiguration->TOVR_ModuleID,
                              RSettings{true, TimeGridCheckBox->isChecked(),
                                        ValueGridCheckBox->isChecked(),
                                        BlackBackgroundCheckBox->isChecked()});
}

void TDiagramPanel::ChangeBackgroundColor()
{
    // The check box sets the sheet flag and both colours together, so background and labels always
    // match.
    const bool dark = BlackBackgroundCheckBox->isChecked();
    renderer_.state.DarkSheet = dark;
    renderer_.state.BackgroundColor = dark ? kDarkBackground : kLightBackground;
    renderer_.state.LabelColor = dark ? kDarkLabel : kLightLabel;
    storeViewSettings();
    redrawUnlessWaiting();
}

void TDiagramPanel::ToggleTimeGrid()
{
    renderer_.state.TimeGrid = TimeGridCheckBox->isChecked();
    storeViewSettings();
    redrawUnlessWaiting();
}

void TDiagramPanel::ToggleValueGrid()
{
    renderer_.state.ValueGrid = ValueGridCheckBox->isChecked();
    storeViewSettings();
    redrawUnlessWaiting();
}

void TDiagramPanel::MoveCursor(int X, int Y)
{
    if (!_Initialized)
        return;
    const TDateTime t = interaction_.TimeAtX(renderer_.DiagramRect, X);
    // No redraw of the diagram is asked for: the paint box repaints the old and new readout areas
    // from its kept image.
    DiagramPaintBox->setReadout(CursorReadout(renderer_, t, X, Y));
}

// Sorts a press by place first, then by button. Inside the plot, the left button with exactly Ctrl
// opens the basic data, with any other modifiers it marks a time, and the right button may
// complete a range. Above or below the plot any button edits the title or subtitle; beside it
// nothing happens.
void TDiagramPanel::PlaceCursorMark(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X,
                                    int Y)
{
    const TDiagramRect& plot = renderer_.DiagramRect;
    if (!_Initialized || plot.width() <= 0)
        return; // nothing drawn yet
    if (TDiagramInteraction::InsidePlot(plot, X, Y)) {
        const TDateTime t = interaction_.TimeAtX(plot, X);
        if (button == Qt::LeftButton && modifiers == Qt::ControlModifier) {
            showBasicData(X, Y);
        } else if (button == Qt::LeftButton) {
            interaction_.MarkTime(t);
        } else if (button == Qt::RightButton) {
            if (const std::optional<TTimeSpan> range = interaction_.RightClickRange(t))
                showRange(*range);
        }
        return;
    }
    if (Y < plot.top)
        editTitle(true);
    else if (Y > plot.bottom)
        editTitle(false);
}

void TDiagramPanel::editTitle(bool title)
{
    // A reference, so the answer is written straight into the renderer's state. A dialog that
    // gives no answer leaves the text alone, while an empty answer clears it.
    QString& text = title ? renderer_.state.DiagramTitle : renderer_.state.DiagramSubTitle;
    InputRequest request;
    request.caption = title ? _msg_title : _msg_subtitle;
    request.prompt = (title ? _msg_title_prompt : _msg_subtitle_prompt) + QLatin1Char(':');
    request.initialText = text;
    if (const std::optional<QString> answer = dialogService().askText(request))
        text = *answer;
    redrawUnlessWaiting();
}

// The window is created on first use and then kept, so later calls only show it again and fill it.
// It is shown before the value is looked up, and so appears even when there is no value to
// display.
void TDiagramPanel::showBasicData(int X, int Y)
{
    const TTOVR_FileContent& content = renderer_.state.content;
    if (!content.ModuleConfiguration || !content.Tracks)
        return;
    const TTOVR_ModuleID& module = content.ModuleConfiguration->TOVR_ModuleID;
    if (!_BasicDataWindow) {
        _BasicDataWindow = std::make_unique<TBasicDataWindow>();
        QFont font = _BasicDataWindow->font();
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        _BasicDataWindow->setFont(font);
        // The callback runs before the title is composed, so a title it gives the window becomes
        // part of the text built below.
        if (basicDataWindowCreated)
            basicDataWindowCreated(*_BasicDataWindow);
        _BasicDataWindow->setWindowTitle(
            Format(QStringLiteral("%s / %s : %d"),
                   {_BasicDataWindow->windowTitle(),
                    content.ModuleConfiguration->TOVR_ModuleInfo.ModuleName,
                    static_cast<int>(module.DeviceNumber)}));
    }
    if (_BasicDataWindow->isHidden())
        _BasicDataWindow->show();
    // A negative index becomes a huge number in the cast, so the single comparison with the size
    // also rejects it.
    const auto index = static_cast<std::size_t>(interaction_.SelectedTrackIndex);
    if (index >= content.Tracks->size())
        return;
    const TTrack& track = *(*content.Tracks)[index];
    // The component index addresses the configuration's component array below, so a track without
    // a slot there must stop here.
    if (track.ComponentIndex >= kComponentSlots)
        return;
    const std::optional<TTrackValue> value =
        interaction_.ValueToOpen(renderer_.PlotInputFor(index), X, Y);
    if (!value)
        return; // after the track's last value: the window shows what it showed
    _BasicDataWindow->UpdateBasicDataView(
        content.ShortID, module, content.ModuleConfiguration->TOVR_Components[track.ComponentIndex],
        track, *value);
}

TTextExportDialog& TDiagramPanel::textExportDialog()
{
    // Created on first use with the panel as parent, so Qt deletes it together with the panel.
    if (!textExportDialog_)
        textExportDialog_ = new TTextExportDialog(this);
    return *textExportDialog_;
}

void TDiagramPanel::TextExport()
{
    const TTOVR_FileContent& content = renderer_.state.content;
    if (!_Initialized || !content.Tracks || content.Tracks->empty())
        return;
    TTextExportRequest request;
    // The request only borrows: the tracks belong to the content and the shown list is a local
    // variable. Its pointers hold for the duration of this call.
    request.Tracks = content.Tracks.get();
    const auto index = static_cast<std::size_t>(interaction_.SelectedTrackIndex);
    // An index past the end falls back to the last track, so 7 with 5 tracks gives track 4. The
    // empty list was ruled out above, so the subtraction cannot wrap around.
    request.Selected = (*content.Tracks)[std::min(index, content.Tracks->size() - 1)].get();
    request.Configuration = content.ModuleConfiguration.get();
    request.Start = renderer_.state.SelectedStartTime;
    request.End = renderer_.state.SelectedEndTime;
    // What this card shows, not the flags and names the track list stores.
    std::vector<TShownTrack> shown;
    shown.reserve(renderer_.state.views.size());
    for (const TTrackView& view : renderer_.state.views)
        shown.push_back(TShownTrack{view.Visible, view.TrackValue, view.TrackUnit});
    request.Shown = &shown;
    textExportDialog().AsciiExport(request);
}

void TDiagramPanel::PrintDiagram()
{
    if (!_Initialized)
        return;
    PrintRequest request;
    request.documentName = renderer_.state.content.ShortID;
    request.landscape = true;
    const std::shared_ptr<QPagedPaintDevice> printer = dialogService().askPrinter(request);
    // No device means that there is nothing to print on, and the method ends without a message.
    if (!printer)
        return;
    const double W = printer->width();
    const double H = printer->height();
    // Leaves a margin of 5 percent on each side. QRect counts its second corner as inside, hence
    // the - 1: a width of 1000 gives columns 50 to 949, which is 900 wide.
    const QRect page(QPoint(static_cast<int>(Round(0.05 * W)), static_cast<int>(Round(0.05 * H))),
                     QPoint(static_cast<int>(Round(W - 0.05 * W)) - 1,
                            static_cast<int>(Round(H - 0.05 * H)) - 1));
    QPainter painter;
    // Starting the painter can fail even with a device at hand, and drawing on it would then have
    // no effect, so the user is told instead.
    if (!painter.begin(printer.get())) {
        showMessageText(::translate(QStringLiteral("DiagramPanel"),
                                    QStringLiteral("The printer could not be started.")),
                        MessageIcon::Error);
        return;
    }
    renderer_.DrawPage(painter, page);
    // Finishes the print job while the device still exists.
    painter.end();
}
