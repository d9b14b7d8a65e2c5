/*
 * Connects the window's widgets to a TCalibrationTool, which holds the spectrum, region, library,
 * points and fit. A handler passes the user's action to the tool and then has the affected widgets
 * refreshed, in most cases through ShowRegion() for the region or ShowPoints() for the points. The
 * paint boxes store no picture data: they read the tool when they are painted, so a change shows
 * once update() has been called. Calibrate() runs this cycle modally and fetches the coefficients
 * after OK.
 */
#include "spectrometry/windows/calibration_tool_form.h"

#include "core/i18n/translate.h"
#include "core/text/float_text.h"
#include "spectrometry/windows/calibration_views.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kContext = QStringLiteral("TCalibrationToolForm");

constexpr int kGridColumns = 4; // "Name", "Energy", "Position", "Sigma"
// The spectrum view shows 1024 channels at zoom 1.
constexpr int kSpectrumWidth = 1026;
constexpr int kSpectrumHeight = 220;
constexpr int kSmallViewWidth = 320;
constexpr int kSmallViewHeight = 200;

} // namespace

// A picture drawn by one routine; clicks go to an optional handler.
class TCalibrationPaintBox : public QWidget
{
public:
    using Draw = std::function<void(QPainter&, const QRect&)>;
    using Press = std::function<void(Qt::MouseButton, int)>;

    // The minimum size matters beyond the first layout: for the spectrum view, ShowRegion() later
    // raises the minimum width to make it scroll.
    TCalibrationPaintBox(Draw draw, QSize minimum, QWidget* parent)
        : QWidget(parent), draw_(std::move(draw))
    {
        setMinimumSize(minimum);
    }

    // Empty unless set; the constructor sets it for the spectrum view, and the other two pictures
    // ignore clicks.
    Press onPress;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The whole widget area is passed, not the exposed part, so the routine's scale does not
        // depend on which part needs repainting.
        draw_(painter, rect());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The x coordinate counts from the widget's own left edge. Inside the scroll area it
        // therefore includes the part scrolled out of view, and needs no correction for the scroll
        // position.
        if (onPress)
            onPress(event->button(), event->position().toPoint().x());
    }

private:
    Draw draw_;
};

// Builds the widgets, then the layouts, then the connections, and fills in texts and values last.
// That order matters: translateTexts() looks up labels in peakEdits_, and ShowRegion() and
// ShowPoints() write to widgets that must exist by then.
TCalibrationToolForm::TCalibrationToolForm(QWidget* parent)
    : QDialog(parent), OpenSpectrumButton(new QPushButton(this)),
      RoiShiftLeftButton(new QPushButton(QStringLiteral("<"), this)),
      RoiShiftRightButton(new QPushButton(QStringLiteral(">"), this)),
      SmallerRoiButton(new QPushButton(QStringLiteral("><"), this)),
      BiggerRoiButton(new QPushButton(QStringLiteral("<>"), this)),
      OpenLibButton(new QPushButton(this)), ClearCalPointsButton(new QPushButton(this)),
      ApplyButton(new QPushButton(this)), PeakPositionEdit(new QLineEdit(this)),
      PeakWidthEdit(new QLineEdit(this)), FWHMEdit(new QLineEdit(this)),
      LibListBox(new QListWidget(this)),
      CalPointsStringGrid(new QTableWidget(0, kGridColumns, this)),
      ResultsMemo(new QPlainTextEdit(this)), LinLogCheckBox(new QCheckBox(this))
{
    // The lambdas capture the form and run at paint time, so they see the tool and the lin/log box
    // as they are then, not as they were here.
    SpectrumPaintBox = new TCalibrationPaintBox(
        [this](QPainter& painter, const QRect& rect) {
            DrawCalibrationSpectrum(painter, rect, tool_, LinLogCheckBox->isChecked());
        },
        QSize(kSpectrumWidth, kSpectrumHeight), this);
    PeakPaintBox = new TCalibrationPaintBox(
        [this](QPainter& painter, const QRect& rect) { DrawPeakView(painter, rect, tool_); },
        QSize(kSmallViewWidth, kSmallViewHeight), this);
    RegressionPaintBox = new TCalibrationPaintBox(
        [this](QPainter& painter, const QRect& rect) { DrawRegression(painter, rect, tool_); },
        QSize(kSmallViewWidth, kSmallViewHeight), this);

    setObjectName(QStringLiteral("CalibrationToolForm"));
    // This title lasts until a spectrum file is opened, when the tool's caption replaces it;
    // translateTexts() leaves the title alone.
    setWindowTitle(QStringLiteral("pMeridon V1.0 beta"));
    const std::pair<QWidget*, const char*> names[] = {
        {SpectrumPaintBox, "SpectrumPaintBox"},
        {PeakPaintBox, "PeakPaintBox"},
        {RegressionPaintBox, "RegressionPaintBox"},
        {OpenSpectrumButton, "OpenSpectrumButton"},
        {RoiShiftLeftButton, "RoiShiftLeftButton"},
        {RoiShiftRightButton, "RoiShiftRightButton"},
        {SmallerRoiButton, "SmallerRoiButton"},
        {BiggerRoiButton, "BiggerRoiButton"},
        {OpenLibButton, "OpenLibButton"},
        {ClearCalPointsButton, "ClearCalPointsButton"},
        {ApplyButton, "ApplyButton"},
        {PeakPositionEdit, "PeakPositionEdit"},
        {PeakWidthEdit, "PeakWidthEdit"},
        {FWHMEdit, "FWHMEdit"},
        {LibListBox, "LibListBox"},
        {CalPointsStringGrid, "CalPointsStringGrid"},
        {ResultsMemo, "ResultsMemo"},
        {LinLogCheckBox, "LinLogCheckBox"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
    for (QLineEdit* edit : {PeakPositionEdit, PeakWidthEdit, FWHMEdit})
        edit->setReadOnly(true);
    ResultsMemo->setReadOnly(true);
    ResultsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CalPointsStringGrid->verticalHeader()->hide();
    // Positions and widths are shown with all their digits: columns as wide as their texts.
    CalPointsStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // By default a double click would open a cell editor; here it removes the point, and the cells
    // merely mirror the tool's data.
    CalPointsStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole single rows are selected because the handlers use the row number and the tool marks
    // one point at a time.
    CalPointsStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CalPointsStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ApplyButton->setEnabled(false);

    auto* roiButtons = new QHBoxLayout;
    for (QPushButton* button :
         {RoiShiftLeftButton, RoiShiftRightButton, SmallerRoiButton, BiggerRoiButton})
        roiButtons->addWidget(button);
    roiButtons->addWidget(LinLogCheckBox);
    // Kept as a member because the row labels start empty and translateTexts() finds them again
    // through the form layout.
    peakEdits_ = new QFormLayout;
    for (QLineEdit* edit : {PeakPositionEdit, PeakWidthEdit, FWHMEdit})
        peakEdits_->addRow(new QLabel(this), edit);
    auto* left = new QVBoxLayout;
    viewCaption_ = new QLabel(this);
    left->addWidget(viewCaption_);
    left->addLayout(roiButtons);
    // The stretch factor of 1 gives spare height to the picture, while the buttons and edits keep
    // their natural height.
    left->addWidget(PeakPaintBox, 1);
    left->addLayout(peakEdits_);
    left->addWidget(OpenSpectrumButton);
    auto* middle = new QVBoxLayout;
    middle->addWidget(OpenLibButton);
    middle->addWidget(LibListBox, 1);
    middle->addWidget(CalPointsStringGrid, 1);
    middle->addWidget(ClearCalPointsButton);
    auto* right = new QVBoxLayout;
    right->addWidget(RegressionPaintBox, 1);
    right->addWidget(ResultsMemo, 1);
    right->addWidget(ApplyButton);
    // At zoom 1 a spectrum of 4096 channels is four times as wide as the window: it scrolls.
    auto* spectrumArea = new QScrollArea(this);
    // The area stretches the view to fill the viewport but does not shrink it below its minimum
    // size. The minimum width set in ShowRegion() therefore decides when there is something to
    // scroll.
    spectrumArea->setWidgetResizable(true);
    spectrumArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spectrumArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    spectrumArea->setWidget(SpectrumPaintBox);
    // The frame takes space on both sides, so twice its width is added to leave the viewport the
    // full 1026 pixels.
    spectrumArea->setMinimumWidth(kSpectrumWidth + 2 * spectrumArea->frameWidth());
    spectrumArea->setMinimumHeight(kSpectrumHeight +
                                   spectrumArea->horizontalScrollBar()->sizeHint().height());
    auto* layout = new QGridLayout(this);
    layout->addWidget(spectrumArea, 0, 0, 1, 3);
    layout->addLayout(left, 1, 0);
    layout->addLayout(middle, 1, 1);
    layout->addLayout(right, 1, 2);

    SpectrumPaintBox->onPress = [this](Qt::MouseButton button, int x) {
        SpectrumPaintBoxMouseDown(button, x);
    };
    // Connects a button to a parameterless rule of the tool. The inner lambda copies the member
    // pointer, so it stays valid after the constructor returns; a rule that returns false has no
    // refresh to follow.
    const auto regionButton = [this](QPushButton* button, bool (TCalibrationTool::*rule)()) {
        connect(button, &QPushButton::clicked, this, [this, rule] {
            if ((tool_.*rule)())
                ShowRegion();
        });
    };
    regionButton(RoiShiftLeftButton, &TCalibrationTool::RoiShiftLeft);
    regionButton(RoiShiftRightButton, &TCalibrationTool::RoiShiftRight);
    regionButton(SmallerRoiButton, &TCalibrationTool::SmallerRoi);
    regionButton(BiggerRoiButton, &TCalibrationTool::BiggerRoi);
    connect(OpenSpectrumButton, &QPushButton::clicked, this,
            &TCalibrationToolForm::OpenSpectrumButtonClick);
    connect(OpenLibButton, &QPushButton::clicked, this, &TCalibrationToolForm::OpenLibButtonClick);
    // The signal's item is dropped: the double click has already made its row current, and the
    // handler asks the list for that row.
    connect(LibListBox, &QListWidget::itemDoubleClicked, this,
            &TCalibrationToolForm::LibListBoxDblClick);
    connect(CalPointsStringGrid, &QTableWidget::cellClicked, this,
            [this](int row, int) { CalPointsStringGridClick(row); });
    // The first click of a double click also arrives as a single click, so the row is selected
    // before it is removed.
    connect(CalPointsStringGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { CalPointsStringGridDblClick(row); });
    connect(ClearCalPointsButton, &QPushButton::clicked, this,
            &TCalibrationToolForm::ClearCalPointsButtonClick);
    // The scale affects the spectrum view alone, so no other view is repainted. The empty
    // qOverload picks the update() without arguments from its overloads.
    connect(LinLogCheckBox, &QCheckBox::clicked, SpectrumPaintBox, qOverload<>(&QWidget::update));
    // accept() ends exec() with Accepted, the result Calibrate() tests for.
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    translateTexts();
    ShowRegion();
    ShowPoints();
}

// Runs once from the constructor and again on each language change, so a text set here follows the
// language, while values from the tool are not touched.
void TCalibrationToolForm::translateTexts()
{
    OpenSpectrumButton->setText(translate(kContext, "Open spectrum..."));
    OpenLibButton->setText(translate(kContext, "Library..."));
    ClearCalPointsButton->setText(translate(kContext, "Clear"));
    ApplyButton->setText(translate(kContext, "OK"));
    LinLogCheckBox->setText(translate(kContext, "lin/log"));
    LibListBox->setToolTip(translate(kContext, "Double click to add calibration point"));
    CalPointsStringGrid->setToolTip(
        translate(kContext, "Double click to remove calibration point"));
    CalPointsStringGrid->setHorizontalHeaderLabels(
        {translate(kContext, "Name"), translate(kContext, "Energy"),
         translate(kContext, "Position"), translate(kContext, "Sigma")});
    const std::pair<QLineEdit*, const char*> rows[] = {{PeakPositionEdit, "Position (Channel)"},
                                                       {PeakWidthEdit, "Sigma (Channels)"},
                                                       {FWHMEdit, "FWHM [%]"}};
    // The cast relies on the constructor having added each of these edits with a QLabel as its row
    // label.
    for (const auto& [edit, caption] : rows)
        static_cast<QLabel*>(peakEdits_->labelForField(edit))
            ->setText(translate(kContext, caption));
    viewCaption_->setText(translate(kContext, "Spectrum view contol"));
}

void TCalibrationToolForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    // The event is passed on in any case, since the base class does its own work for language and
    // other changes.
    QDialog::changeEvent(event);
}

bool TCalibrationToolForm::Calibrate(const TCalSpectrum& ThisSpectrum, std::uint8_t CoeffSet,
                                     TPolynomCoefficients& EnergyCoeff,
                                     TPolynomCoefficients& SigmaCoeff)
{
    // The spectrum has to be in place before the fit, and the fit before ShowPoints(), which shows
    // its coefficients and decides whether OK is enabled.
    tool_.setSpectrum(ThisSpectrum);
    // The points were fitted to the previous spectrum's voltage scale; fit them for this one.
    tool_.CalculateCalibration();
    ShowRegion();
    ShowPoints();
    // Blocks while the user works. The coefficients are read after it returns, so they come from
    // the last fit made in the window; on any other ending both arrays stay as they were.
    if (exec() != QDialog::Accepted)
        return false;
    return tool_.coefficientsFor(CoeffSet, EnergyCoeff, SigmaCoeff);
}

void TCalibrationToolForm::OpenSpectrumButtonClick()
{
    // Without a newly opened spectrum, the title and the views stay as they are.
    if (!tool_.openSpectrumFile())
        return;
    setWindowTitle(tool_.caption());
    ShowRegion();
    // ShowRegion() does not cover the regression view, whose channel axis is scaled by the
    // spectrum's Size and Offset.
    RegressionPaintBox->update();
}

void TCalibrationToolForm::SpectrumPaintBoxMouseDown(Qt::MouseButton button, int x)
{
    if (tool_.SpectrumPaintBoxMouseDown(button, x))
        ShowRegion();
}

void TCalibrationToolForm::OpenLibButtonClick()
{
    if (!tool_.openLibrary())
        return;
    // Keeps the list widget from reporting the refill as changes of the current row. The display
    // still follows, because the view listens to its model, whose signals are not blocked.
    const QSignalBlocker blocker(LibListBox);
    LibListBox->clear();
    LibListBox->addItems(tool_.libraryLines());
}

void TCalibrationToolForm::LibListBoxDblClick()
{
    // The row number serves as the library index, so the list has to stay in the order of
    // libraryLines(); sorting it would add the wrong nuclide.
    if (tool_.addCalibrationPoint(LibListBox->currentRow()))
        ShowPoints();
}

void TCalibrationToolForm::CalPointsStringGridClick(int row)
{
    // These two views draw the selected point in red. The peak view shows no points and needs no
    // repaint.
    tool_.selectPoint(row);
    SpectrumPaintBox->update();
    RegressionPaintBox->update();
}

void TCalibrationToolForm::CalPointsStringGridDblClick(int row)
{
    // The grid is rebuilt from the tool after a removal, which keeps row numbers and point indexes
    // equal for the next click.
    if (tool_.removeCalibrationPoint(row))
        ShowPoints();
}

void TCalibrationToolForm::ClearCalPointsButtonClick()
{
    tool_.clearCalibrationPoints();
    ShowPoints();
}

void TCalibrationToolForm::ShowRegion()
{
    const TCalSpectrum& spectrum = tool_.spectrum();
    // The view is as wide as the zoomed spectrum plus 2 pixels, but at least 1026. At zoom 1, 4096
    // channels give 4098 and scroll, while 512 channels would need 514 and get 1026. A negative
    // Size counts as 0.
    SpectrumPaintBox->setMinimumWidth(
        std::max(kSpectrumWidth,
                 static_cast<int>(std::ceil(std::max(spectrum.Size, 0) * tool_.zoom())) + 2));
    const TPeakTexts texts = PeakTexts(tool_);
    PeakPositionEdit->setText(texts.Position);
    PeakWidthEdit->setText(texts.Sigma);
    FWHMEdit->setText(texts.FWHM);
    // update() merely schedules a repaint, so a handler that asks for the same view twice does not
    // draw it twice.
    SpectrumPaintBox->update();
    PeakPaintBox->update();
}

void TCalibrationToolForm::ShowPoints()
{
    {
        // Emptying and refilling the grid sends no signals from the table widget while this block
        // runs.
        const QSignalBlocker blocker(CalPointsStringGrid);
        const TCalibrationPoints& points = tool_.points();
        // Row numbers may mean other points after a change, so the selection is dropped in the
        // grid and in the tool. With -1 no point index matches and the views draw no point in red.
        CalPointsStringGrid->clearSelection();
        tool_.selectPoint(-1);
        CalPointsStringGrid->setRowCount(static_cast<int>(points.size()));
        for (int row = 0; row < static_cast<int>(points.size()); ++row) {
            const TCalibrationPoint& p = points[std::size_t(row)];
            // The order has to match the header labels set in translateTexts(): name, energy,
            // position, sigma.
            const QString cells[] = {p.Name, FloatToStr(p.Energy), FloatToStr(p.Position),
                                     FloatToStr(p.Sigma)};
            // setItem() hands the new item to the table, which deletes the one it replaces;
            // lowering the row count deletes the items of the dropped rows.
            for (int column = 0; column < kGridColumns; ++column)
                CalPointsStringGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    ResultsMemo->setPlainText(tool_.resultsText().join(QLatin1Char('\n')));
    // The enabled state is renewed after each change of the points, so removing points can disable
    // OK again.
    ApplyButton->setEnabled(tool_.resultsValid());
    SpectrumPaintBox->update();
    RegressionPaintBox->update();
}
