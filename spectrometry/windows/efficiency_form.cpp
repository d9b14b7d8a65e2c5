/*
 * Runs the efficiency calibration dialog on a working copy of the calibration, RCal, and a list of
 * points, CalPoints. The caller's calibration is copied in, edits and buttons change the copy, and
 * only OK hands it back. The curve box holds references to both members, so a handler changes them
 * and then calls Redraw. The grid is a second holder of the points: ShowCalPoints fills it from
 * CalPoints and ReadCalPointGrid takes it back, which has to happen before the points are used in
 * a merge or a fit.
 */
#include "spectrometry/windows/efficiency_form.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/number_parse.h"
#include "spectrometry/curve_fit.h"
#include "spectrometry/windows/library_form.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("SPEC_GammaEfficiency");

constexpr int kFixedColumns = 2; // name and energy are shown, not edited
// Reach of each cross arm from its centre: a mark at x = 100 gets a horizontal stroke from 97 to
// 103.
constexpr int kCrossHalf = 3;

// Built on each call and not kept as a constant, so a file dialog gets the text in the language in
// force when it opens.
QString RcalFilter()
{
    return translate(kContext, "Detector efficiency calibrations (*.rcal)|*.rcal");
}

} // namespace

void DrawEfficiencyCurve(QPainter& painter, const QRect& rect, const TEfficiencyCalibration& RCal,
                         const TCalPointList& points)
{
    // Origin and pens are changed below; the matching restore gives the caller its own state back,
    // so it can go on painting over the picture.
    painter.save();
    painter.translate(rect.topLeft());
    const int width = rect.width();
    const int height = rect.height();
    painter.fillRect(0, 0, width, height, Qt::white);
    // The plan knows only the size, not the place, which is why the origin was moved to the corner
    // of the rectangle first. It also takes the height of the painter's current font, so a caller
    // that wants another font has to set it before this routine.
    const TEfficiencyCurvePlan plan =
        PlanEfficiencyCurve(RCal, points, width, height, painter.fontMetrics().height());
    painter.setPen(Qt::black);
    // The bound is the number of columns in the plan, not the width, so an empty plan leaves just
    // the white picture and its frame.
    for (int x = 0; x < static_cast<int>(plan.ColumnTops.size()); ++x)
        painter.drawLine(x, height - 1, x, plan.ColumnTops[static_cast<std::size_t>(x)]);
    // An outline covers one pixel more than the size given: for a picture 400 wide, 399 puts the
    // right edge on column 399, the last one.
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.setPen(QPen(Qt::red, 3));
    for (const TEfficiencyMark& mark : plan.Marks) {
        const QPoint c = mark.Cross;
        painter.drawLine(c.x() - kCrossHalf, c.y(), c.x() + kCrossHalf, c.y());
        painter.drawLine(c.x(), c.y() - kCrossHalf, c.x(), c.y() + kCrossHalf);
        // The rectangle serves to anchor the text at its top left corner; making it as large as
        // the picture keeps it from cutting the label short.
        if (!mark.Label.isEmpty())
            painter.drawText(QRect(mark.LabelTopLeft, QSize(width, height)),
                             Qt::AlignLeft | Qt::AlignTop, mark.Label);
    }
    painter.restore();
}

// The picture of the curve, with a cursor line that follows the mouse.
class TEfficiencyCurveBox : public QWidget
{
public:
    // Keeps references to the calibration and the points, so both must live as long as the box is
    // painted or moved over. The form passes its own members, and a repaint then shows their
    // current values without any setter.
    TEfficiencyCurveBox(const TEfficiencyCalibration& cal, const TCalPointList& points,
                        QLineEdit* cursorInfo, QWidget* parent)
        : QWidget(parent), cal_(cal), points_(points), cursorInfo_(cursorInfo)
    {
        // Without tracking, Qt reports mouse moves only while a button is held.
        setMouseTracking(true);
        setMinimumSize(400, 250);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawEfficiencyCurve(painter, rect(), cal_, points_);
        // Stays -1 until the first move, so a fresh window has no line. Nothing resets it when the
        // mouse leaves, so the line stays where it was last. With a button held the mouse can be
        // followed past the left edge, where x falls below 0 and the line is hidden.
        if (cursorX_ >= 0) {
            painter.setPen(Qt::darkGray);
            painter.drawLine(cursorX_, 0, cursorX_, height() - 1);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        cursorX_ = event->position().toPoint().x();
        // The current width goes along with x, so the text is worked out for the same width as the
        // curve on screen, also after a resize.
        cursorInfo_->setText(EfficiencyCursorText(cursorX_, width(), cal_));
        update();
    }

private:
    const TEfficiencyCalibration& cal_;
    const TCalPointList& points_;
    QLineEdit* cursorInfo_;
    int cursorX_ = -1;
};

// Builds the widgets, then names, layout, connections and last the texts. The "0" for the gain is
// replaced by the first ShowParameters, while nothing here writes to EcutEdit again, so "150"
// stands until the user types another cut.
TEfficiencyForm::TEfficiencyForm(QWidget* parent)
    : QDialog(parent), CursorInfoEdit(new QLineEdit(this)), A1Edit(new QLineEdit(this)),
      B1Edit(new QLineEdit(this)), mEdit(new QLineEdit(QStringLiteral("0"), this)),
      EcutEdit(new QLineEdit(QStringLiteral("150"), this)),
      CalPointStringGrid(new QTableWidget(1, kCalPointColumns, this)),
      AddButton(new QPushButton(this)), SaveButton(new QPushButton(this)),
      OpenButton(new QPushButton(this)), CalibrateButton(new QPushButton(this)),
      OKButton(new QPushButton(this))
{
    // Created in the body because it needs CursorInfoEdit. Members are initialised in the order of
    // their declaration, and CurvePaintBox is declared before that edit, so in the initialiser
    // list it would receive a pointer not yet set.
    CurvePaintBox = new TEfficiencyCurveBox(RCal, CalPoints, CursorInfoEdit, this);
    setObjectName(QStringLiteral("EfficiencyForm"));
    const std::pair<QWidget*, const char*> names[] = {{CurvePaintBox, "CurvePaintBox"},
                                                      {CursorInfoEdit, "CursorInfoEdit"},
                                                      {A1Edit, "A1Edit"},
                                                      {B1Edit, "B1Edit"},
                                                      {mEdit, "mEdit"},
                                                      {EcutEdit, "EcutEdit"},
                                                      {CalPointStringGrid, "CalPointStringGrid"},
                                                      {AddButton, "AddButton"},
                                                      {SaveButton, "SaveButton"},
                                                      {OpenButton, "OpenButton"},
                                                      {CalibrateButton, "CalibrateButton"},
                                                      {OKButton, "OKButton"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
    CursorInfoEdit->setReadOnly(true);
    CalPointStringGrid->verticalHeader()->hide();
    CalPointStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // This default opens the modal library window over this one. Whoever replaces it must return
    // false for a cancelled edit, since AddButtonClick drops the list then.
    EditPeakList = [this](TTOVRPeakList& list) { return GetPeakList(list, this); };

    parameters_ = new QFormLayout;
    // The labels are empty here; translateTexts finds each one through its edit and fills it, so
    // these rows must exist before it runs.
    for (QLineEdit* edit : {CursorInfoEdit, A1Edit, B1Edit, mEdit, EcutEdit})
        parameters_->addRow(new QLabel(this), edit);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {AddButton, OpenButton, SaveButton, CalibrateButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CurvePaintBox, 1);
    layout->addLayout(parameters_);
    layout->addWidget(CalPointStringGrid);
    layout->addLayout(buttons);

    // textEdited is sent for typing only, not for setText, so ShowParameters has to call these two
    // handlers itself.
    connect(A1Edit, &QLineEdit::textEdited, this, &TEfficiencyForm::A1EditChange);
    connect(B1Edit, &QLineEdit::textEdited, this, &TEfficiencyForm::B1EditChange);
    // One edited cell makes the whole grid be read again. Reading does not write to the grid, so
    // the signal cannot set itself off.
    connect(CalPointStringGrid, &QTableWidget::itemChanged, this, [this] {
        ReadCalPointGrid();
        Redraw();
    });
    connect(AddButton, &QPushButton::clicked, this, &TEfficiencyForm::AddButtonClick);
    connect(CalibrateButton, &QPushButton::clicked, this, &TEfficiencyForm::CalibrateButtonClick);
    connect(OpenButton, &QPushButton::clicked, this, &TEfficiencyForm::OpenButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TEfficiencyForm::SaveButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TEfficiencyForm::OKButtonClick);
    translateTexts();
}

void TEfficiencyForm::translateTexts()
{
    setWindowTitle(translate(kContext, "Efficiency Calibration"));
    AddButton->setText(translate(kContext, "Peaks"));
    SaveButton->setText(translate(kContext, "Save"));
    OpenButton->setText(translate(kContext, "Open"));
    CalibrateButton->setText(translate(kContext, "Calibrate"));
    OKButton->setText(translate(kContext, "OK"));
    AddButton->setToolTip(translate(kContext, "Add/Remove peaks from calibration table"));
    SaveButton->setToolTip(translate(kContext, "Save this calibration on hard disk"));
    OpenButton->setToolTip(translate(kContext, "Open an existing efficiency calibration"));
    CalibrateButton->setToolTip(translate(kContext, "Calculate calibration parameters"));
    const std::pair<QLineEdit*, const char*> rows[] = {{CursorInfoEdit, "Cursor"},
                                                       {A1Edit, "Parameter A"},
                                                       {B1Edit, "Parameter B"},
                                                       {mEdit, "Gain < cut point"},
                                                       {EcutEdit, "E cut point"}};
    // The cast holds because the constructor adds each of these edits together with a QLabel; an
    // edit placed in the form layout without a label would give null here.
    for (const auto& [edit, caption] : rows)
        static_cast<QLabel*>(parameters_->labelForField(edit))
            ->setText(translate(kContext, caption));
    const TCalPointRow header = CalPointGridHeader();
    CalPointStringGrid->setHorizontalHeaderLabels(QStringList(header.begin(), header.end()));
}

// Texts are set again on a language change because the window is reused and would otherwise keep
// the language it was created in.
void TEfficiencyForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QDialog::changeEvent(event);
}

bool TEfficiencyForm::GetEfficiencyCurveFromSpectrum(const TTOVRPeakList& ThisPeakList,
                                                     const TGammaQuantifierResultList& BasicResults,
                                                     std::int32_t ThisSampleTime,
                                                     const QString& RadUnit,
                                                     TEfficiencyCalibration& EfficiencyCalibration)
{
    // From here on the window works on its own copy; the caller's record is not touched until the
    // dialog is accepted.
    RCal = EfficiencyCalibration;
    const std::int32_t seconds = SampleTimeForCalibration(ThisSampleTime);
    const std::int32_t activity = ReferenceActivityForCalibration(RadUnit);
    CalPoints = CalPointsFromQuantifier(ThisPeakList, BasicResults, seconds, activity);
    ShowCalPoints();
    ShowParameters();
    Redraw();
    // Anything but OK, such as Escape or the close button, ends here. RCal keeps the abandoned
    // edits, which does no harm because the next call overwrites it.
    if (exec() != QDialog::Accepted)
        return false;
    EfficiencyCalibration = RCal;
    return true;
}

// Writes A, B and m into their edits, then reads A and B back, so RCal matches the text. If the
// text for A reads 1.23, A0 becomes 1.23 even if the fit gave more digits. The gain is only shown,
// not read back.
void TEfficiencyForm::ShowParameters()
{
    const TEfficiencyParameterTexts texts = EfficiencyParameterTexts(RCal);
    A1Edit->setText(texts.A);
    B1Edit->setText(texts.B);
    mEdit->setText(texts.m);
    // The parameters keep the precision they are shown with.
    A1EditChange();
    B1EditChange();
}

void TEfficiencyForm::ShowCalPoints()
{
    // Each setItem would otherwise send itemChanged, and its handler would read the half-filled
    // grid back into CalPoints, losing the values of the rows still to come.
    const QSignalBlocker blocker(CalPointStringGrid);
    const std::vector<TCalPointRow> rows = CalPointGridRows(CalPoints);
    CalPointStringGrid->setRowCount(static_cast<int>(rows.size()));
    const TCalPointRow header = CalPointGridHeader();
    CalPointStringGrid->setHorizontalHeaderLabels(QStringList(header.begin(), header.end()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < kCalPointColumns; ++c) {
            auto* item = new QTableWidgetItem(
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            if (c < kFixedColumns)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            CalPointStringGrid->setItem(r, c, item);
        }
    }
}

void TEfficiencyForm::ReadCalPointGrid()
{
    std::vector<TCalPointRow> rows;
    for (int r = 0; r < CalPointStringGrid->rowCount(); ++r) {
        TCalPointRow row;
        for (int c = 0; c < kCalPointColumns; ++c) {
            // A cell that was never filled has no item, as in the empty row the grid starts with;
            // it counts as empty text.
            const QTableWidgetItem* item = CalPointStringGrid->item(r, c);
            row[static_cast<std::size_t>(c)] = item ? item->text() : QString();
        }
        rows.push_back(row);
    }
    // The leading :: is needed: without it the name would mean this member, which takes no
    // argument.
    CalPoints = ::ReadCalPointGrid(rows);
}

// A text that is no number leaves the parameter as it was until the typing makes one.
void TEfficiencyForm::A1EditChange()
{
    double value = 0;
    if (TryStrToFloat(A1Edit->text(), value))
        RCal.A0 = static_cast<float>(value);
    Redraw();
}

void TEfficiencyForm::B1EditChange()
{
    double value = 0;
    if (TryStrToFloat(B1Edit->text(), value))
        RCal.B0 = static_cast<float>(value);
    Redraw();
}

void TEfficiencyForm::AddButtonClick()
{
    // The peak editor starts from the points as the grid shows them. If it is cancelled, CalPoints
    // keeps what was just read and the grid needs no refill.
    ReadCalPointGrid();
    TTOVRPeakList list = PeakListFromCalPoints(CalPoints);
    if (!EditPeakList(list))
        return;
    // The old points go into the merge together with the new selection, because they also hold
    // what was typed into the grid.
    CalPoints = MergePeakSelection(CalPoints, list);
    ShowCalPoints();
    Redraw();
}

void TEfficiencyForm::CalibrateButtonClick()
{
    ReadCalPointGrid();
    // The cut and the gain are passed as typed text. A fit that fails with EMathError is reported,
    // and the edits are still refilled below from what RCal then holds, so A and B on screen agree
    // with the curve.
    try {
        CalculateEfficiency(EcutEdit->text(), mEdit->text(), CalPoints, RCal);
    } catch (const EMathError& error) {
        showMessageText(QString::fromStdString(error.what()), MessageIcon::Error);
    }
    ShowParameters();
    Redraw();
}

void TEfficiencyForm::OpenButtonClick()
{
    FileRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = RcalFilter();
    const std::optional<QString> path = dialogService().askFileName(request);
    // Only the exact extension, as the files are written.
    if (!path || !path->endsWith(QStringLiteral(".rcal"), Qt::CaseSensitive))
        return;
    QString error;
    const auto loaded = LoadEfficiencyCalibration(*path, error);
    if (!loaded) {
        showMessageText(error, MessageIcon::Error);
        return;
    }
    // Reached only after a successful load, so a failed one leaves the current calibration in
    // place. CalPoints is not replaced: the crosses of the present points are drawn against the
    // loaded curve.
    RCal = *loaded;
    ShowParameters();
    Redraw();
}

void TEfficiencyForm::SaveButtonClick()
{
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = RcalFilter();
    request.defaultSuffix = QStringLiteral(".rcal");
    const std::optional<QString> path = dialogService().askFileName(request);
    if (!path)
        return;
    if (QFileInfo::exists(*path)) {
        MessageRequest question;
        question.caption = translate(kContext, "Save file");
        question.text = translate(kContext, "File already exists, overwrite?");
        question.icon = MessageIcon::Warning;
        question.buttons = MessageButton::Yes | MessageButton::No;
        // No is the default, so a hasty Enter keeps the existing file.
        question.defaultButton = MessageButton::No;
        if (dialogService().showMessage(question) != MessageButton::Yes)
            return;
    }
    QString error;
    if (!SaveEfficiencyCalibration(*path, RCal, error))
        showMessageText(error, MessageIcon::Error);
}

// Gain and cut have no change handler, so their text is taken over here, before accept ends exec
// and the caller's record is filled from RCal.
void TEfficiencyForm::OKButtonClick()
{
    RCal.m = static_cast<float>(TypedSlope(mEdit->text()));
    RCal.Ecut = static_cast<float>(TypedCut(EcutEdit->text()));
    accept();
}

// update only schedules a paint, and Qt merges several requests into one, so the repeated calls
// along one handler cost a single repaint.
void TEfficiencyForm::Redraw()
{
    CurvePaintBox->update();
}
