/*
 * Shows one stored value as labels above a spectrum that is drawn into a backing image and copied
 * from there to the screen. A new value, a new size, the scale bar or the log view redraws that
 * image, which also refreshes Max and the suffix of the value line. The range of the scale bar
 * follows Max and Zoom follows the bar, so a full drawing has to come before the bar is adjusted.
 * Cursor moves only set LastX, and the read-out is painted over the copied image. Printing draws
 * afresh with the current flags and zoom.
 */
#include "basicdata/windows/basic_data_window.h"

#include "basicdata/spectrum_painter.h"
#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/format_settings.h"
#include "core/text/rounding.h"
#include "core/widgets/window_size.h"
#include "diagram/diagram_renderer.h"
#include "diagram/diagram_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kClientWidth = 1229;
constexpr int kClientHeight = 550;
constexpr int kMargin = 10;
constexpr int kGap = 5;
constexpr int kPrintPointSize = 12;
constexpr double kPrintLineSpacing = 1.25;
const QString kContext = QStringLiteral("BasicDataView");

QLabel* newLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // By default a label guesses whether its text is rich text; plain text shows characters that
    // look like markup literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The spectrum's paint box: shows the window's drawing and reports cursor moves.
class TBasicDataPaintBox : public QWidget
{
public:
    explicit TBasicDataPaintBox(TBasicDataWindow& window) : QWidget(&window), window_(window)
    {
        // Without tracking, Qt sends move events only while a mouse button is held, and the
        // read-out would not follow a free cursor.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        window_.paintSpectrum(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        window_.BasicDataPaintBoxMouseMove(at.x(), at.y());
    }

private:
    TBasicDataWindow& window_;
};

TBasicDataWindow::TBasicDataWindow() : QWidget(nullptr, Qt::Window)
{
    // Leaves this window out of Qt's check for the last closed window, so it neither ends the
    // program nor keeps it running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    ValueLabel = newLabel(this);
    TimeLabel = newLabel(this);
    GPSLabel = newLabel(this);
    DeviationLabel = newLabel(this);
    AverageTextLabel = newLabel(this);
    AverageLabel = newLabel(this);
    ErrorTextLabel = newLabel(this);
    ErrorLabel = newLabel(this);
    MaximumTextLabel = newLabel(this);
    MaximumLabel = newLabel(this);
    MinimumTextLabel = newLabel(this);
    MinimumLabel = newLabel(this);
    PositionTextLabel = newLabel(this);
    PositionLabel = newLabel(this);
    AltitudeTextLabel = newLabel(this);
    AltitudeLabel = newLabel(this);
    LogViewCheckBox = new QCheckBox(this);
    CalibrateButton = new QToolButton(this);
    PrintButton = new QToolButton(this);
    ScaleBar = new QSlider(Qt::Vertical, this);
    ScaleBar->setInvertedAppearance(true); // the smallest position at the top
    BasicDataPaintBox = new TBasicDataPaintBox(*this);
    // These controls stay hidden until UpdateBasicDataView knows which of them suit the component.
    for (QWidget* spectrumControl :
         {static_cast<QWidget*>(LogViewCheckBox), static_cast<QWidget*>(CalibrateButton),
          static_cast<QWidget*>(PrintButton), static_cast<QWidget*>(ScaleBar)})
        spectrumControl->hide();

    connect(ScaleBar, &QSlider::valueChanged, this, [this] { ScaleBarChange(); });
    connect(LogViewCheckBox, &QCheckBox::clicked, this, [this] { LogViewCheckBoxClick(); });
    connect(PrintButton, &QToolButton::clicked, this, [this] { PrintButtonClick(); });
    connect(CalibrateButton, &QToolButton::clicked, this, [this] { CalibrateButtonClick(); });

    // The captions come first because the layout measures them. The layout is called directly at
    // the end, since Qt holds back the resize event of a window that is not shown yet.
    translate();
    ResizeToScreen(*this, {kClientWidth, kClientHeight});
    ResizeBasicDataView();
}

TBasicDataWindow::~TBasicDataWindow() = default;

void TBasicDataWindow::translate()
{
    // The leading :: is needed: inside the class the member translate() hides the free function.
    GPSLabel->setText(::translate(kContext, QStringLiteral("GPS")));
    AverageTextLabel->setText(::translate(kContext, QStringLiteral("Average")));
    ErrorTextLabel->setText(::translate(kContext, QStringLiteral("Error")));
    MaximumTextLabel->setText(::translate(kContext, QStringLiteral("Maximum")));
    MinimumTextLabel->setText(::translate(kContext, QStringLiteral("Minimum")));
    PositionTextLabel->setText(::translate(kContext, QStringLiteral("Position")));
    AltitudeTextLabel->setText(::translate(kContext, QStringLiteral("Altitude")));
    LogViewCheckBox->setText(::translate(kContext, QStringLiteral("Log. View")));
    CalibrateButton->setText(::translate(kContext, QStringLiteral("Calibrate")));
    CalibrateButton->setToolTip(
        ::translate(kContext, QStringLiteral("Gamma Detector Calibration/Setup")));
    PrintButton->setText(::translate(kContext, QStringLiteral("Print")));
    PrintButton->setToolTip(::translate(kContext, QStringLiteral("Print Spectrum View")));
    // Fills in an empty title only, so a caption set by showTexts is not overwritten here.
    if (windowTitle().isEmpty())
        setWindowTitle(::translate(kContext, QStringLiteral("Basic Data")));
}

void TBasicDataWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        // Formats the value's texts again and repeats the layout, as translated captions can
        // differ in width.
        showTexts();
    }
    QWidget::changeEvent(event);
}

QString TBasicDataWindow::spectrumFontFamily() const
{
    return QApplication::font("QMenu").family();
}

void TBasicDataWindow::UpdateBasicDataView(const QString& f_DeviceId,
                                           const TTOVR_ModuleID& ModuleInfo,
                                           const TComponentInformation& ComponentInfo,
                                           const TTrack& TrackHeaderToShow,
                                           const TTrackValue& TrackValueToShow)
{
    _deviceId = f_DeviceId;
    ModuleInformation = ModuleInfo;
    ComponentInformation = ComponentInfo;
    TrackHeader = TrackHeaderToShow;
    // The copy above brought the track's values along; they are dropped so that the window does
    // not hold on to them.
    TrackHeader.Values = {};
    TrackValue = TrackValueToShow;

    const TSpectrumControls controls = SpectrumControls(ModuleInformation, ComponentInformation);
    // The log view and the scale bar share the condition of the print button; calibration has its
    // own.
    PrintButton->setVisible(controls.Print);
    LogViewCheckBox->setVisible(controls.Print);
    ScaleBar->setVisible(controls.Print);
    CalibrateButton->setVisible(controls.Calibrate);

    // The order matters: the drawing sets HasSpectrum, Max and the suffix, ResizeScale needs Max,
    // and showTexts needs the other two. ResizeScale draws a second time if the new range changes
    // the bar.
    redrawSpectrum();
    if (HasSpectrum && !logView())
        ResizeScale();
    showTexts();
    // These two bring a visible window to the front; neither of them shows a hidden one.
    raise();
    activateWindow();
}

void TBasicDataWindow::showTexts()
{
    const TBasicDataTexts texts =
        BasicDataTexts(TrackHeader, TrackValue, ComponentInformation, RegionalFormatSettings());
    setWindowTitle(texts.Caption);
    ValueLabel->setText(HasSpectrum ? texts.Value + QLatin1Char(' ') + valueSuffix_ : texts.Value);
    TimeLabel->setText(texts.Time);
    AverageLabel->setText(texts.Average);
    ErrorLabel->setText(texts.Error);
    MinimumLabel->setText(texts.Minimum);
    MaximumLabel->setText(texts.Maximum);
    PositionLabel->setText(texts.Position);
    AltitudeLabel->setText(texts.Altitude);
    DeviationLabel->setText(texts.Deviation);
    for (QLabel* label : {GPSLabel, PositionTextLabel, AltitudeTextLabel, PositionLabel,
                          AltitudeLabel, DeviationLabel})
        label->setVisible(texts.PositionVisible);
    // No layout manager sizes the labels, so each must grow to its new text or it would be cut
    // off. This has to precede the layout, which reads the height of ErrorLabel.
    for (QLabel* label : {ValueLabel, TimeLabel, AverageLabel, ErrorLabel, MinimumLabel,
                          MaximumLabel, PositionLabel, AltitudeLabel, DeviationLabel})
        label->adjustSize();
    ResizeBasicDataView();
}

// Leaves the image null when there is no spectrum or the paint box has no area; in that case Max
// and the suffix keep their earlier values.
void TBasicDataWindow::redrawSpectrum()
{
    HasSpectrum = HasSpectrumToShow(ComponentInformation, TrackValue);
    LastX = 0;
    spectrumImage_ = QImage();
    if (HasSpectrum && !BasicDataPaintBox->size().isEmpty()) {
        const qreal ratio = BasicDataPaintBox->devicePixelRatioF();
        // The image has device pixels but is painted in widget coordinates: a box of 800 x 400 at
        // a ratio of 1.5 gets 1200 x 600 pixels, and the painter still sees 800 x 400.
        spectrumImage_ = QImage(BasicDataPaintBox->size() * ratio, QImage::Format_RGB32);
        spectrumImage_.setDevicePixelRatio(ratio);
        // Gives the image the resolution of the paint box, so that text sized by dpi comes out
        // equally large: 96 dpi / 0.0254 m gives 3780 dots per metre.
        const int dotsPerMeter = qRound(BasicDataPaintBox->logicalDpiY() / 0.0254);
        spectrumImage_.setDotsPerMeterX(dotsPerMeter);
        spectrumImage_.setDotsPerMeterY(dotsPerMeter);
        spectrumImage_.fill(Qt::white);
        QPainter painter(&spectrumImage_);
        DrawSpectrum(painter, QRect(QPoint(0, 0), BasicDataPaintBox->size()), ModuleInformation,
                     ComponentInformation, TrackValue, valueSuffix_, ViewControlFlags, Max, Zoom, 0,
                     spectrumFontFamily());
    }
    BasicDataPaintBox->update();
}

void TBasicDataWindow::paintSpectrum(QPainter& painter)
{
    painter.fillRect(BasicDataPaintBox->rect(), Qt::white);
    if (!HasSpectrum || spectrumImage_.isNull())
        return;
    painter.drawImage(0, 0, spectrumImage_);
    // LastX 0 stands for no read-out; passed on as mouseX it would ask for a whole drawing. The
    // cursor pass gets a local suffix and maximum, so painting leaves valueSuffix_ and Max
    // untouched.
    if (LastX != 0) {
        QString suffix;
        std::int32_t maximum = Max;
        DrawSpectrum(painter, BasicDataPaintBox->rect(), ModuleInformation, ComponentInformation,
                     TrackValue, suffix, ViewControlFlags, maximum, Zoom, LastX,
                     spectrumFontFamily());
    }
}

TScaleBarState TBasicDataWindow::scaleBarState() const
{
    return {ScaleBar->minimum(), ScaleBar->maximum(), ScaleBar->value()};
}

void TBasicDataWindow::ResizeScale()
{
    const TScaleBarState current = scaleBarState();
    const TScaleBarState resized = ResizedScaleBar(logView(), Max, current);
    // An unchanged bar in linear view needs no new drawing. In log view the method goes on
    // regardless, so Zoom is worked out again even if the bar stays as it was.
    if (!logView() && resized == current)
        return;
    {
        // setRange can clamp the position and setValue can move it, each with a signal and a
        // redraw of its own. With signals blocked, the one call below does the work, and it also
        // runs when the position has not changed.
        const QSignalBlocker blocker(ScaleBar);
        ScaleBar->setRange(resized.Minimum, resized.Maximum);
        ScaleBar->setValue(resized.Position);
    }
    ScaleBarChange();
}

void TBasicDataWindow::ScaleBarChange()
{
    // The same slider position means different zooms in the two views, so the view flag goes into
    // the conversion.
    Zoom = ZoomOfScaleBar(logView(), scaleBarState());
    redrawSpectrum();
}

void TBasicDataWindow::LogViewCheckBoxClick()
{
    if (LogViewCheckBox->isChecked())
        ViewControlFlags |= kLogViewFlag;
    else
        ViewControlFlags &= ~kLogViewFlag;
    // Drawing first refreshes Max, from which ResizeScale then derives the range for the new view.
    redrawSpectrum();
    ResizeScale();
}

void TBasicDataWindow::BasicDataPaintBoxMouseMove(int X, int /*Y*/)
{
    // Purely vertical moves change nothing, as the read-out depends on x alone. After a full
    // redraw LastX is 0, so the next move to any other x brings the read-out back.
    if (!HasSpectrum || X == LastX)
        return;
    LastX = X;
    BasicDataPaintBox->update();
}

void TBasicDataWindow::CalibrateButtonClick()
{
    // The receiver gets references to the window's own copies, which the next UpdateBasicDataView
    // overwrites; the track comes without its values.
    if (onCalibrate)
        onCalibrate(_deviceId, ModuleInformation, ComponentInformation, TrackHeader, TrackValue);
}

void TBasicDataWindow::PrintButtonClick()
{
    if (!HasSpectrumToShow(ComponentInformation, TrackValue))
        return;
    PrintRequest request;
    request.documentName = TrackHeader.TrackOrigin;
    request.landscape = true;
    const std::shared_ptr<QPagedPaintDevice> printer = dialogService().askPrinter(request);
    // Without a printer there is nothing to report, unlike the failed start below, which shows a
    // message.
    if (!printer)
        return;
    const TPrintFrame frame = PrintFrame(printer->width(), printer->height());
    QPainter painter;
    if (!painter.begin(printer.get())) {
        showMessageText(::translate(kContext, QStringLiteral("The printer could not be started.")),
                        MessageIcon::Error);
        return;
    }
    QFont font(spectrumFontFamily());
    // The size is set in pixels worked out from the printer's resolution, and the line height is
    // measured on the printer too, so both text lines fit its dots and not the screen's.
    font.setPixelSize(FontPixelHeight(kPrintPointSize, printer->logicalDpiY()));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int lineHeight = QFontMetrics(font, printer.get()).height();
    TextOutTopLeft(painter, frame.Left, frame.Top / 2, TrackHeader.TrackOrigin);
    TextOutTopLeft(painter, frame.Left,
                   frame.Top / 2 + static_cast<int>(Round(lineHeight * kPrintLineSpacing)),
                   PrintedValueLine(TrackHeader, TrackValue, RegionalFormatSettings()));
    QString suffix;
    // A QRect built from two points includes the second one, while Right and Bottom of the frame
    // lie just outside, hence the -1. The mouseX of 0 keeps the read-out off the page.
    DrawSpectrum(painter,
                 QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right - 1, frame.Bottom - 1)),
                 ModuleInformation, ComponentInformation, TrackValue, suffix, ViewControlFlags, Max,
                 Zoom, 0, spectrumFontFamily());
    painter.end();
}

void TBasicDataWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeBasicDataView();
}

void TBasicDataWindow::ResizeBasicDataView()
{
    // With a font height of 16 a row takes 21 pixels, which puts the three rows at 10, 31 and 52.
    const int row = QFontMetrics(font()).height() + kGap;
    const int rows[] = {kMargin, kMargin + row, kMargin + 2 * row};
    // A caption and its value; the value moves right where a translated caption is longer.
    auto place = [&](QLabel* caption, QLabel* label, int captionX, int labelX, int y) {
        caption->adjustSize();
        caption->move(captionX, y);
        label->move(std::max(labelX, captionX + caption->width() + kGap), y);
    };
    // The value acts as the caption of the time here: a value 260 pixels wide moves the time from
    // 240 to 10 + 260 + 5 = 275.
    place(ValueLabel, TimeLabel, 10, 240, rows[0]);
    place(GPSLabel, DeviationLabel, 500, 550, rows[0]);
    place(AverageTextLabel, AverageLabel, 10, 60, rows[1]);
    place(MaximumTextLabel, MaximumLabel, 240, 300, rows[1]);
    place(PositionTextLabel, PositionLabel, 500, 550, rows[1]);
    place(ErrorTextLabel, ErrorLabel, 10, 60, rows[2]);
    place(MinimumTextLabel, MinimumLabel, 240, 300, rows[2]);
    place(AltitudeTextLabel, AltitudeLabel, 500, 550, rows[2]);

    const int boxTop = ErrorLabel->y() + ErrorLabel->height() + kGap;
    // The bar is placed before the box because the box takes its width from it. In a window 1229
    // wide a bar of 22 starts at 1197, exactly where the box, 1187 wide from 10, ends. The max
    // calls keep sizes from going negative in a tiny window.
    ScaleBar->setGeometry(width() - ScaleBar->sizeHint().width() - kMargin, boxTop,
                          ScaleBar->sizeHint().width(), std::max(height() - boxTop - kMargin, 0));
    const QRect box(kMargin, boxTop, std::max(width() - ScaleBar->width() - 2 * kMargin, 0),
                    std::max(height() - boxTop - kMargin, 0));
    // Must be compared before setGeometry, which makes both sizes equal.
    const bool sizeChanged = box.size() != BasicDataPaintBox->size();
    BasicDataPaintBox->setGeometry(box);

    PrintButton->adjustSize();
    CalibrateButton->adjustSize();
    LogViewCheckBox->adjustSize();
    // The controls line up from right to left, each placed from its neighbour's x, so this order
    // has to stay. QRect::right() is the last column inside the box, hence the + 1.
    PrintButton->move(box.right() + 1 - PrintButton->width(), kMargin);
    CalibrateButton->move(PrintButton->x() - kGap - CalibrateButton->width(), kMargin);
    LogViewCheckBox->move(CalibrateButton->x() - kGap - LogViewCheckBox->width(), kMargin);
    // Only a new size makes the image outdated; showTexts also comes through here, and mere text
    // changes should not cost a drawing. redrawSpectrum does not call the layout, so the two
    // cannot loop.
    if (sizeChanged)
        redrawSpectrum();
}
