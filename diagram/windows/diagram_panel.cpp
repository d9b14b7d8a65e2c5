#include "diagram/windows/diagram_panel.h"

#include "core/i18n/translate.h"
#include "core/platform/debug_output.h"
#include "core/text/datetime_text.h"
#include "core/text/format.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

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
    return picker.time().msecsSinceStartOfDay() / kMSecsPerDay;
}

void showPopup(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

} // namespace

TDiagramPaintBox::TDiagramPaintBox(TDiagramPanel& panel) : QWidget(&panel), panel_(panel) {}

void TDiagramPaintBox::paintEvent(QPaintEvent*)
{
    if (panel_.Wait())
        return;
    TDiagramRenderer& renderer = panel_.renderer();
    renderer.state.FontFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    DebugOutput(DebugArea::Ui, QStringLiteral("DiagramFont = ") + renderer.state.FontFamily);
    QPainter painter(this);
    // A window moved to a screen of another pixel ratio needs a new drawing, not the old one
    // scaled.
    const bool sameRatio =
        renderer.SaveRect.isNull() || renderer.SaveRect.devicePixelRatio() == devicePixelRatioF();
    if (!force_ && sameRatio && renderer.hasCacheFor(size())) {
        renderer.DrawDiagram(painter, rect(), false);
        return;
    }
    // Painted into the backing image, which the renderer keeps as its cached copy; at the
    // screen's pixel ratio, so that a high-density screen gets no magnified drawing.
    QImage image = DiagramBackingImage(size(), devicePixelRatioF(), logicalDpiY());
    image.fill(palette().window().color());
    {
        QPainter imagePainter(&image);
        renderer.DrawDiagram(imagePainter, rect(), force_ || !sameRatio);
    }
    force_ = false;
    painter.drawImage(0, 0, image);
}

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
    DiagramPaintBox = new TDiagramPaintBox(*this);
    DiagramPaintBox->setParent(pnlDraw);
    TimeSelectBar = new QSlider(Qt::Horizontal, pnlDraw);
    TimeSelectBar->setEnabled(false);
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

    for (QDateEdit* picker : {DateFromPicker, DateToPicker})
        connect(picker, &QDateEdit::editingFinished, this, [this] { ApplyPickerRange(); });
    for (QTimeEdit* picker : {TimeFromPicker, TimeToPicker})
        connect(picker, &QTimeEdit::editingFinished, this, [this] { ApplyPickerRange(); });
    connect(TrackSelectionCheckListBox, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { ChangeVisibility(item); });
    connect(TrackSelectionCheckListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SelectTrack(TrackSelectionCheckListBox->row(item)); });
    connect(BlackBackgroundCheckBox, &QCheckBox::clicked, this,
            [this] { ChangeBackgroundColor(); });
    connect(TimeGridCheckBox, &QCheckBox::clicked, this, [this] { ToggleTimeGrid(); });
    connect(ValueGridCheckBox, &QCheckBox::clicked, this, [this] { ToggleValueGrid(); });
    connect(ShowAllButton, &QPushButton::clicked, this, [this] { ShowAllButtonClick(); });
    connect(HideAllButton, &QPushButton::clicked, this, [this] { HideAllButtonClick(); });
    connect(ToEnd, &QAction::triggered, this,
            [this] { setPickers(renderer_.state.SelectedStartTime, MaxDate); });
    connect(FromStart, &QAction::triggered, this,
            [this] { setPickers(MinDate, renderer_.state.SelectedEndTime); });
    connect(ToAll, &QAction::triggered, this, [this] { setPickers(MinDate, MaxDate); });
    connect(FromAll, &QAction::triggered, this, [this] { setPickers(MinDate, MaxDate); });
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
    DiagramPaintBox->forceNextPaint();
    DiagramPaintBox->update();
}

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

    const TTimeSpan span = DataTimeRange(tracks);
    MinDate = span.start;
    MaxDate = span.end;
    lastSelected = 0;
    TimeSelectBar->setEnabled(false);

    RSettings view;
    if (f_filecontent.ModuleConfiguration)
        view = viewSettings_.getSettings(f_filecontent.ModuleConfiguration->TOVR_ModuleID);
    if (!view.Valid) {
        view = RSettings{true, true, true, false};
        if (f_filecontent.ModuleConfiguration)
            viewSettings_.setSettings(f_filecontent.ModuleConfiguration->TOVR_ModuleID, view);
    }
    TimeGridCheckBox->setChecked(view.GridTime);
    ValueGridCheckBox->setChecked(view.GridValues);
    BlackBackgroundCheckBox->setChecked(view.BlackSheet);

    const QDate first = toQDateTime(std::floor(MinDate)).date();
    const QDate last = toQDateTime(std::floor(MaxDate)).date();
    for (QDateEdit* picker : {DateFromPicker, DateToPicker}) {
        const QSignalBlocker block(picker);
        picker->setDateRange(first, last);
    }

    const TFormatSettings& regional = RegionalFormatSettings();
    const auto text = [&](TDateTime t) { return DateTimeToStr(t, regional); };
    ToEnd->setText(Format(_msg_setDate, {text(MaxDate)}));
    FromStart->setText(Format(_msg_setDate, {text(MinDate)}));
    ToAll->setText(Format(_msg_allDate, {text(MinDate), text(MaxDate)}));
    FromAll->setText(ToAll->text());

    BuildTrackList();
    renderer_.state.DiagramTitle.clear();
    ChangeBackgroundColor();
    ToggleTimeGrid();
    ToggleValueGrid();

    for (int row = 0; row < TrackSelectionCheckListBox->count(); ++row) {
        if (TrackSelectionCheckListBox->item(row)->checkState() == Qt::Checked) {
            TrackSelectionCheckListBox->setCurrentRow(row);
            lastSelected = row;
            SelectTrack(row);
            break;
        }
    }
    _wait = false;
    Redraw();
}

void TDiagramPanel::BuildTrackList()
{
    if (!_Initialized)
        return;
    const QSignalBlocker block(TrackSelectionCheckListBox);
    renderer_.state.holders.clear();
    TrackSelectionCheckListBox->clear();

    const TTrackList empty;
    const TTrackList& tracks =
        renderer_.state.content.Tracks ? *renderer_.state.content.Tracks : empty;
    const TTimeSpan global = GlobalTimeRange(tracks);
    GlobalStartTime = global.start;
    GlobalEndTime = global.end;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        renderer_.state.holders.push_back(std::make_unique<TTrackHolder>(tracks[i].get()));
        const TTrackView& view = renderer_.state.views.at(i);
        auto* line = new QListWidgetItem(view.TrackValue, TrackSelectionCheckListBox);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(view.Visible ? Qt::Checked : Qt::Unchecked);
    }
    if (global.valid)
        setPickers(GlobalStartTime, GlobalEndTime);
    renderer_.state.SelectedStartTime = GlobalStartTime;
    renderer_.state.SelectedEndTime = GlobalEndTime;
    renderer_.state.TimeGrid = TimeGridCheckBox->isChecked();
    renderer_.state.ValueGrid = ValueGridCheckBox->isChecked();
    renderer_.state.ClickedIndex = 0;
    SelectedTrackIndex = 0;
}

void TDiagramPanel::setPickers(TDateTime start, TDateTime end)
{
    const QSignalBlocker b1(DateFromPicker), b2(TimeFromPicker), b3(DateToPicker), b4(TimeToPicker);
    const QDateTime from = toQDateTime(start);
    const QDateTime to = toQDateTime(end);
    DateFromPicker->setDate(from.date());
    TimeFromPicker->setTime(from.time());
    DateToPicker->setDate(to.date());
    TimeToPicker->setTime(to.time());
    if (!_wait)
        ApplyPickerRange();
}

void TDiagramPanel::ApplyPickerRange()
{
    TDateTime start = datePart(*DateFromPicker) + timePart(*TimeFromPicker);
    TDateTime end = datePart(*DateToPicker) + timePart(*TimeToPicker);
    if (end < start)
        std::swap(start, end);
    renderer_.state.SelectedStartTime = start;
    renderer_.state.SelectedEndTime = end;
    if (!_wait)
        Redraw();
}

void TDiagramPanel::SelectTrack(int index)
{
    if (index < 0 || index >= TrackSelectionCheckListBox->count())
        return;
    SelectedTrackIndex = index;
    renderer_.state.SelectedLine = index;
    renderer_.state.ClickedIndex = index;
    if (!_wait)
        Redraw();
    Q_EMIT TrackSelected();
}

void TDiagramPanel::ChangeVisibility(QListWidgetItem* item)
{
    const int row = TrackSelectionCheckListBox->row(item);
    if (row < 0 || static_cast<std::size_t>(row) >= renderer_.state.views.size())
        return;
    applyVisibility(row, item->checkState() == Qt::Checked);
    if (!_wait)
        Redraw();
}

void TDiagramPanel::applyVisibility(int row, bool visible)
{
    renderer_.state.views[static_cast<std::size_t>(row)].Visible = visible;
    if (renderer_.state.content.ModuleConfiguration)
        viewSettings_.updateVisible(renderer_.state.content.ModuleConfiguration->TOVR_ModuleID,
                                    *renderer_.state.holders[static_cast<std::size_t>(row)]->Track,
                                    visible);
}

void TDiagramPanel::ShowAllButtonClick()
{
    setLinesVisible(-1);
}

void TDiagramPanel::HideAllButtonClick()
{
    // The selected line stays, so the diagram keeps a track to draw.
    setLinesVisible(std::max(TrackSelectionCheckListBox->currentRow(), 0));
}

void TDiagramPanel::setLinesVisible(int keptRow)
{
    if (!_Initialized)
        return;
    {
        // One redraw for the whole list, not one per line.
        const QSignalBlocker blocker(TrackSelectionCheckListBox);
        const int rows = std::min(TrackSelectionCheckListBox->count(),
                                  static_cast<int>(renderer_.state.views.size()));
        for (int row = 0; row < rows; ++row) {
            const bool visible = keptRow < 0 || row == keptRow;
            TrackSelectionCheckListBox->item(row)->setCheckState(visible ? Qt::Checked
                                                                         : Qt::Unchecked);
            applyVisibility(row, visible);
        }
    }
    if (!_wait)
        Redraw();
}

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
    const bool dark = BlackBackgroundCheckBox->isChecked();
    renderer_.state.DarkSheet = dark;
    renderer_.state.BackgroundColor = dark ? kDarkBackground : kLightBackground;
    renderer_.state.LabelColor = dark ? kDarkLabel : kLightLabel;
    storeViewSettings();
    if (!_wait)
        Redraw();
}

void TDiagramPanel::ToggleTimeGrid()
{
    renderer_.state.TimeGrid = TimeGridCheckBox->isChecked();
    storeViewSettings();
    if (!_wait)
        Redraw();
}

void TDiagramPanel::ToggleValueGrid()
{
    renderer_.state.ValueGrid = ValueGridCheckBox->isChecked();
    storeViewSettings();
    if (!_wait)
        Redraw();
}
