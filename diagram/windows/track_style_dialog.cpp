/*
 * Builds a fixed-size modal form over one working copy, TrackStyle, and hands the edited copy back
 * to the track. EditTrackStyle fills the copy and then calls exec; showing the window triggers
 * showEvent, which loads each control from the copy, so the copy has to be set first. From then on
 * colour, width, style, axis side and limits are written into it by change handlers, and the
 * preview reads it through a reference. Smoothing range and integral have no handler: their lists
 * are read once, after OK. Cancel leaves both the track and the store as they were.
 */
#include "diagram/windows/track_style_dialog.h"

#include "core/i18n/translate.h"
#include "core/text/format.h"
#include "diagram/diagram_text.h"
#include "diagram/track_style_edit.h"
#include "diagram/track_style_preview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TTrackStyleDialog");
const QColor kMarkedBase(255, 204, 204);
constexpr int kClientWidth = 631;
constexpr int kClientHeight = 350;

// The preview: the working copy's style, painted afresh whenever the dialog asks.
class TLineStylePaintBox : public QWidget
{
public:
    // Keeps a reference, not a copy: the dialog changes its TrackStyle in place and then calls
    // update(), and the next paint event sees the new values.
    TLineStylePaintBox(const TTrackStyle& style, QWidget* parent) : QWidget(parent), style_(style)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintLineStyleBox(painter, rect(), style_);
    }

private:
    // Refers to a member of the dialog that owns this widget, so the style has to stay at the same
    // address for as long as the box can be painted.
    const TTrackStyle& style_;
};

QIcon colorSwatch(std::int32_t bgr)
{
    QPixmap swatch(24, 14);
    swatch.fill(ColorFromBgr(bgr));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height.
    // The 24 x 14 swatch is therefore outlined with a 23 x 13 rectangle, or the right and bottom
    // edges would fall outside the pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

QLabel* sectionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The first entry whose value is at least `value`; -1 for none.
int firstEntryFrom(const QComboBox& list, std::int32_t value)
{
    // The first match is the nearest one only if the entries ascend. With entries 0, 10 and 30, a
    // value of 12 gives index 2. The result -1 passed to setCurrentIndex leaves the list without a
    // selection.
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemData(i).toInt() >= value)
            return i;
    }
    return -1;
}

} // namespace

TTrackStyleDialog::TTrackStyleDialog(TTrackStyleStore& store, QWidget* parent)
    : QDialog(parent), store_(store)
{
    setObjectName(QStringLiteral("TrackStyleDialog"));
    TrackOriginLabel = new QLabel(this);
    TrackOriginMemo = new QPlainTextEdit(this);
    TrackOriginMemo->setReadOnly(true);
    // Room for its two lines and a long origin wrapped onto a third; no scroll bars (a memo
    // filled while hidden would keep a needless one).
    TrackOriginMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TrackOriginMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three text lines, the document margin above and below, and the frame on both sides. With a
    // line spacing of 16, a margin of 4 and a frame of 1 this is 48 + 8 + 2 = 58 pixels.
    TrackOriginMemo->setFixedHeight(
        3 * TrackOriginMemo->fontMetrics().lineSpacing() +
        static_cast<int>(2 * TrackOriginMemo->document()->documentMargin()) +
        2 * TrackOriginMemo->frameWidth());

    ScaleLabel = sectionLabel(this);
    ScaleMaxLabel = new QLabel(this);
    ScaleMaxEdit = new QLineEdit(this);
    ScaleMaxUnitLabel = new QLabel(this);
    ScaleMinLabel = new QLabel(this);
    ScaleMinEdit = new QLineEdit(this);
    ScaleMinUnitLabel = new QLabel(this);
    AutoScaleCheckBox = new QCheckBox(this);
    AxisPositionRadioGroup = new QGroupBox(this);
    AxisPositionButtons = new QButtonGroup(this);
    auto* axisLayout = new QHBoxLayout(AxisPositionRadioGroup);
    for (int side = 0; side < 2; ++side) {
        auto* button = new QRadioButton(AxisPositionRadioGroup);
        // The group's size before the insertion serves as the id, so the buttons get 0 and 1.
        // translateTexts, the initialisation and ChangeYAxisPosition all rely on these two ids.
        AxisPositionButtons->addButton(button, AxisPositionButtons->buttons().size());
        axisLayout->addWidget(button, 1);
    }
    CalculateIntegralBox = new QComboBox(this);

    LineStyleLabel = sectionLabel(this);
    LineColorBox = new QComboBox(this);
    LineWidthComboBox = new QComboBox(this);
    LineStyleComboBox = new QComboBox(this);
    // The box binds to the member TrackStyle, which exists before the constructor's body runs;
    // later assignments to it keep the binding valid.
    LineStylePaintBox = new TLineStylePaintBox(TrackStyle, this);
    LineStylePaintBox->setMinimumHeight(40);
    SmoothingRangeEdit = new QComboBox(this);

    OKButton = new QPushButton(this);
    CancelButton = new QPushButton(this);
    // Has to follow the creation of the controls, because it dereferences them and looks up both
    // axis buttons by id.
    translateTexts();

    // The list copies the pointers as they are now, so a control created after this point would
    // enter it as nullptr.
    for (auto [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {TrackOriginMemo, "TrackOriginMemo"},
             {ScaleMaxEdit, "ScaleMaxEdit"},
             {ScaleMinEdit, "ScaleMinEdit"},
             {AutoScaleCheckBox, "AutoScaleCheckBox"},
             {AxisPositionRadioGroup, "AxisPositionRadioGroup"},
             {CalculateIntegralBox, "CalculateIntegralBox"},
             {LineColorBox, "LineColorBox"},
             {LineWidthComboBox, "LineWidthComboBox"},
             {LineStyleComboBox, "LineStyleComboBox"},
             {LineStylePaintBox, "LineStylePaintBox"},
             {SmoothingRangeEdit, "SmoothingRangeEdit"},
             {OKButton, "OKButton"},
             {CancelButton, "CancelButton"}})
        widget->setObjectName(QString::fromLatin1(name));

    auto* scale = new QGridLayout;
    scale->addWidget(ScaleLabel, 0, 0, 1, 3);
    scale->addWidget(ScaleMaxLabel, 1, 0);
    scale->addWidget(ScaleMaxEdit, 1, 1);
    scale->addWidget(ScaleMaxUnitLabel, 1, 2);
    scale->addWidget(ScaleMinLabel, 2, 0);
    scale->addWidget(ScaleMinEdit, 2, 1);
    scale->addWidget(ScaleMinUnitLabel, 2, 2);
    scale->addWidget(AutoScaleCheckBox, 3, 1, 1, 2);
    scale->addWidget(AxisPositionRadioGroup, 4, 0, 1, 3);
    scale->addWidget(CalculateIntegralBox, 5, 0, 1, 3);
    scale->setColumnStretch(1, 1);
    // The empty row below the controls takes up the spare height and keeps the rows above it
    // together at the top.
    scale->setRowStretch(6, 1);

    auto* line = new QVBoxLayout;
    line->addWidget(LineStyleLabel);
    for (QWidget* w :
         std::initializer_list<QWidget*>{LineColorBox, LineWidthComboBox, LineStyleComboBox,
                                         LineStylePaintBox, SmoothingRangeEdit})
        line->addWidget(w);
    line->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(scale, 1);
    columns->addSpacing(12);
    columns->addLayout(line, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TrackOriginLabel);
    layout->addWidget(TrackOriginMemo);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    setFixedSize(kClientWidth, kClientHeight);

    OKButton->setDefault(true);
    // The working copy already holds valid numbers here. Restoring only brings an edit with an
    // unreadable text back in line with the number that is about to be accepted.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        restoreLimit(ScaleMaxEdit, TrackStyle.ScaleMaximum);
        restoreLimit(ScaleMinEdit, TrackStyle.ScaleMinimum);
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // activated, like clicked and idClicked below, is emitted for a user's choice only. Filling
    // the lists and setting the checks from code therefore does not run these handlers, and the
    // initialisation calls the ones it needs itself.
    connect(LineColorBox, &QComboBox::activated, this, [this] { ChangeLineColor(); });
    connect(LineStyleComboBox, &QComboBox::activated, this, [this] { ChangeLineStyle(); });
    connect(LineWidthComboBox, &QComboBox::activated, this, [this] { ChangeLineWidth(); });
    // Typed and set texts alike reach the working copy.
    connect(ScaleMaxEdit, &QLineEdit::textChanged, this, [this] { ChangeScaleMaximum(); });
    connect(ScaleMinEdit, &QLineEdit::textChanged, this, [this] { ChangeScaleMinimum(); });
    connect(ScaleMaxEdit, &QLineEdit::editingFinished, this,
            [this] { restoreLimit(ScaleMaxEdit, TrackStyle.ScaleMaximum); });
    connect(ScaleMinEdit, &QLineEdit::editingFinished, this,
            [this] { restoreLimit(ScaleMinEdit, TrackStyle.ScaleMinimum); });
    connect(AutoScaleCheckBox, &QCheckBox::clicked, this, [this] { ChangeScaleMode(); });
    connect(AxisPositionButtons, &QButtonGroup::idClicked, this, [this] { ChangeYAxisPosition(); });
}

// Runs from the constructor and again at a language change. It touches captions only, so limits,
// selections and the working copy survive a change while the dialog is open.
void TTrackStyleDialog::translateTexts()
{
    setWindowTitle(translate(kContext, "Track Style"));
    // A template: takeLimit puts the kept number in for the placeholder when it marks an edit.
    notANumber_ = translate(kContext, "Not a number: %0:s is kept");
    TrackOriginLabel->setText(translate(kContext, "Track Origin / Info"));
    ScaleLabel->setText(translate(kContext, "Scale Y-axis"));
    ScaleMaxLabel->setText(translate(kContext, "Max."));
    ScaleMinLabel->setText(translate(kContext, "Min."));
    AutoScaleCheckBox->setText(translate(kContext, "Auto-Scale"));
    AxisPositionRadioGroup->setTitle(translate(kContext, "Y-axis Position"));
    AxisPositionButtons->button(0)->setText(translate(kContext, "left"));
    AxisPositionButtons->button(1)->setText(translate(kContext, "right"));
    LineStyleLabel->setText(translate(kContext, "Line Style"));
    OKButton->setText(translate(kContext, "OK"));
    CancelButton->setText(translate(kContext, "Cancel"));
}

void TTrackStyleDialog::changeEvent(QEvent* event)
{
    // The lists are filled each time the dialog shows; the fixed captions follow here.
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QDialog::changeEvent(event);
}

int TTrackStyleDialog::EditTrackStyle(const TTOVR_ModuleID& Device, TTrack& DataTrack)
{
    // Names and units are shown in the user's language, as the diagram shows them.
    const QString any = QStringLiteral("*");
    setWindowTitle(translate(any, DataTrack.TrackValue));
    TrackOriginMemo->setPlainText(DataTrack.TrackOrigin + QLatin1Char('\n') +
                                  Format(translate(kContext, "Component: %d, Sensor: %d"),
                                         {DataTrack.ComponentIndex, DataTrack.ComponentSubIndex}));
    const QString unit = translate(any, DataTrack.TrackUnit);
    ScaleMaxUnitLabel->setText(unit);
    ScaleMinUnitLabel->setText(unit);
    // Must come before exec(), since the controls are loaded from this copy while the dialog is
    // being shown. Set later, they would show the style of the track edited before.
    TrackStyle = DataTrack.Style;

    const int result = exec();
    // The dialog is only hidden after exec(), so the lists still hold their selection and can be
    // read here. A list without a selection yields 0 for the range and false for the integral. The
    // store receives the style after AcceptTrackStyle has produced it, the same one the track now
    // has.
    if (result == QDialog::Accepted) {
        DataTrack.Style =
            AcceptTrackStyle(TrackStyle, DataTrack, SmoothingRangeEdit->currentData().toInt(),
                             CalculateIntegralBox->currentData().toBool());
        store_.setStyle(Device, DataTrack, DataTrack.Style);
    }
    return result;
}

void TTrackStyleDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading the controls again then would discard a smoothing or integral choice, as
    // neither is in the working copy before OK.
    if (!event->spontaneous())
        InitTRackStyleDialog();
    QDialog::showEvent(event);
}

// Loads the controls from TrackStyle. Each list is cleared first because the dialog is reused, and
// is refilled with translated texts, which is how a new language reaches it.
void TTrackStyleDialog::InitTRackStyleDialog()
{
    {
        const QSignalBlocker block(LineWidthComboBox);
        LineWidthComboBox->clear();
        // Width n stands at index n - 1, which ChangeLineWidth reverses by adding 1: "3 pt" is
        // index 2.
        for (int width = 1; width <= kLineWidthEntries; ++width)
            LineWidthComboBox->addItem(QString::number(width) + QStringLiteral(" pt"), width);
        LineWidthComboBox->setCurrentIndex(LineWidthEntry(TrackStyle.LineWidth));
    }
    {
        const QSignalBlocker block(LineStyleComboBox);
        LineStyleComboBox->clear();
        // The position in this list is the style number, 0 for Line up to 3 for Min/Max.
        // ChangeLineStyle stores the index itself, so reordering the names would change the
        // meaning of stored styles.
        for (const QString& style :
             {translate(kContext, "Line"), translate(kContext, "Marking"),
              translate(kContext, "Error bars"), translate(kContext, "Min/Max")})
            LineStyleComboBox->addItem(style, LineStyleComboBox->count());
        LineStyleComboBox->setCurrentIndex(LineStyleEntry(TrackStyle.LineStyle));
    }
    // What the lists show is what OK keeps: a width or style outside them becomes the shown one.
    ChangeLineWidth();
    ChangeLineStyle();
    fillColorBox();
    {
        const QSignalBlocker block(AutoScaleCheckBox);
        AutoScaleCheckBox->setChecked(TrackStyle.AutoScale);
    }
    // A nonzero position counts as right. The button group is exclusive, so checking one button
    // unchecks the other.
    AxisPositionButtons->button(TrackStyle.YAxisPosition != 0 ? 1 : 0)->setChecked(true);
    ScaleMaxEdit->setEnabled(!TrackStyle.AutoScale);
    ScaleMinEdit->setEnabled(!TrackStyle.AutoScale);
    // Setting a text runs the change handler as typing does, so the working copy holds the
    // shown limits (which read back as the stored ones).
    ScaleMaxEdit->setText(ScaleLimitText(TrackStyle.ScaleMaximum));
    // If a cancelled edit left an unreadable text behind, the change to a number also removes its
    // mark and tool tip.
    ScaleMinEdit->setText(ScaleLimitText(TrackStyle.ScaleMinimum));
    {
        const QSignalBlocker block(SmoothingRangeEdit);
        SmoothingRangeEdit->clear();
        for (const std::int32_t range : SmoothingRanges(TrackStyle.SmoothRange))
            SmoothingRangeEdit->addItem(SmoothingText(range), range);
        // Needs the filled list, as it searches the entries' values.
        GetSmoothingRange();
    }
    {
        const QSignalBlocker block(CalculateIntegralBox);
        CalculateIntegralBox->clear();
        CalculateIntegralBox->addItem(translate(kContext, "No Integral"), false);
        CalculateIntegralBox->addItem(translate(kContext, "Calculate Integral"), true);
        GetCalculateIntegral();
    }
    LineStylePaintBox->update();
}

// Each entry carries its colour number as data, and the selection is found by that number rather
// than by name. Clearing the list also drops a custom colour added for an earlier track.
void TTrackStyleDialog::fillColorBox()
{
    const QSignalBlocker block(LineColorBox);
    LineColorBox->clear();
    for (const TNamedColor& color : StandardColors())
        LineColorBox->addItem(colorSwatch(color.Color), color.Name, color.Color);
    int shown = LineColorBox->findData(TrackStyle.LineColor);
    if (shown < 0) {
        // A colour chosen elsewhere is shown as it is and kept.
        LineColorBox->addItem(colorSwatch(TrackStyle.LineColor),
                              CustomColorName(TrackStyle.LineColor), TrackStyle.LineColor);
        // The added entry is the last one: after 16 standard colours the count is 17 and the index
        // 16.
        shown = LineColorBox->count() - 1;
    }
    LineColorBox->setCurrentIndex(shown);
}

// Selects the stored range, or the next larger entry if the list lacks it. OK then passes on the
// value of the selected entry.
void TTrackStyleDialog::GetSmoothingRange()
{
    SmoothingRangeEdit->setCurrentIndex(
        firstEntryFrom(*SmoothingRangeEdit, TrackStyle.SmoothRange));
}

void TTrackStyleDialog::GetCalculateIntegral()
{
    CalculateIntegralBox->setCurrentIndex(
        CalculateIntegralBox->findData(TrackStyle.CalculateIntegral));
}

void TTrackStyleDialog::ChangeLineColor()
{
    TrackStyle.LineColor = LineColorBox->currentData().toInt();
    LineStylePaintBox->update();
}

// Needs a current entry: an index of -1 would be cast to 255. The initialisation therefore fills
// the list and selects an entry before calling this.
void TTrackStyleDialog::ChangeLineStyle()
{
    TrackStyle.LineStyle = static_cast<std::uint8_t>(LineStyleComboBox->currentIndex());
    LineStylePaintBox->update();
}

void TTrackStyleDialog::ChangeLineWidth()
{
    TrackStyle.LineWidth = static_cast<std::uint8_t>(LineWidthComboBox->currentIndex() + 1);
    LineStylePaintBox->update();
}

void TTrackStyleDialog::ChangeScaleMaximum()
{
    takeLimit(ScaleMaxEdit, TrackStyle.ScaleMaximum);
}

void TTrackStyleDialog::ChangeScaleMinimum()
{
    takeLimit(ScaleMinEdit, TrackStyle.ScaleMinimum);
}

// Switching to automatic only locks the edits. The fixed limits stay in the working copy and are
// there again when the box is unticked.
void TTrackStyleDialog::ChangeScaleMode()
{
    TrackStyle.AutoScale = AutoScaleCheckBox->isChecked();
    ScaleMaxEdit->setEnabled(!TrackStyle.AutoScale);
    ScaleMinEdit->setEnabled(!TrackStyle.AutoScale);
}

void TTrackStyleDialog::ChangeYAxisPosition()
{
    TrackStyle.YAxisPosition = AxisPositionButtons->checkedId() != 0 ? 1 : 0;
}

// `limit` refers to a field of the working copy and changes with each readable text. If 12 was
// typed and the text then becomes "abc", the limit stays 12, the edit turns to the marked colour
// and the tool tip names 12.
void TTrackStyleDialog::takeLimit(QLineEdit* edit, double& limit)
{
    const std::optional<double> typed = ScaleLimitValue(edit->text());
    if (typed)
        limit = *typed;
    QPalette palette = edit->palette();
    // The normal colour is taken from the dialog, because the edit's own palette may still hold
    // the marked one.
    palette.setColor(QPalette::Base, typed ? this->palette().color(QPalette::Base) : kMarkedBase);
    edit->setPalette(palette);
    edit->setToolTip(typed ? QString() : Format(notANumber_, {ScaleLimitText(limit)}));
}

// A readable text is left exactly as typed. Otherwise setText emits textChanged, so takeLimit runs
// on the restored number and clears the mark. The limit comes by value and is unaffected by that
// nested call.
void TTrackStyleDialog::restoreLimit(QLineEdit* edit, double limit)
{
    if (!ScaleLimitValue(edit->text()))
        edit->setText(ScaleLimitText(limit));
}
