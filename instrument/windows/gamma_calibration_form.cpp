/*
 * Runs the window for one gamma spectrum. LoadProbe gives the record to tool_, which holds the
 * working configuration, the spectrum and the results, and then fills the views from it. A handler
 * that changes something passes the new value to tool_ first and redraws the views that depend on
 * it second, because the views read tool_ and a redraw before the change would show old values.
 * The peak on display is the one piece of view state kept here, in shownPeak_. The editors, the
 * energy calibration and the data file are reached through std::function members, so they can be
 * replaced without touching this code.
 */
#include "instrument/windows/gamma_calibration_form.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "core/text/format_settings.h"
#include "core/widgets/window_size.h"
#include "instrument/calibration_folder.h"
#include "instrument/gamma_tool_texts.h"
#include "instrument/windows/peak_roi_painter.h"
#include "spectrometry/windows/efficiency_form.h"
#include "spectrometry/windows/library_form.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>
#include <iterator>

namespace {

const QString kContext = QStringLiteral("SPEC_GammaCalibration");

// The position in each combo box is the code itself: it goes to GetActivityUnitText or
// GetDetectorTypeText and is compared with the configuration. Entries must therefore stay in code
// order with no gaps.
constexpr int kActivityUnitCount = 9;
constexpr int kDetectorTypeCount = 5;
constexpr std::uint8_t kCalibrationCoefficientSet = 2;

// The fixed captions, in the order of the form's caption labels.
const char* const kCaptions[] = {"Peak activity unit", "DetectorType", "Dose rate cal. [%]",
                                 "Administrator Login", "Calculation method"};

} // namespace

// The region of the peak chosen in the peak list box.
class TRoiPaintBox : public QWidget
{
public:
    // The form is both the Qt parent, which deletes this widget, and the source of the data. The
    // friend declaration in the form gives access to tool_ and shownPeak_.
    explicit TRoiPaintBox(TGammaCalibrationForm& form) : QWidget(&form), form_(form)
    {
        setMinimumSize(320, 200);
    }

protected:
    // Nothing is cached between paints. The peak is looked up again each time, so a caller only
    // has to change shownPeak_ or the results and call update().
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TGammaQuantifierResultList& peaks = form_.tool_.BasicResultList();
        const int shown = form_.shownPeak_;
        // The index is held against the current result count and the limit kQuantifierMaxPeaks,
        // because a new evaluation can leave fewer peaks than when the row was chosen. With Size 0
        // and shown 0 the test 0 < 0 fails and a null peak is passed.
        const bool valid = shown >= 0 && shown < std::min(peaks.Size, kQuantifierMaxPeaks);
        DrawPeakRoi(painter, rect(), valid ? &peaks.Peak[std::size_t(shown)] : nullptr);
    }

private:
    TGammaCalibrationForm& form_;
};

// Widgets are created once with the form as parent, so Qt deletes them. The order matters: all
// widgets first, then the layouts, then the connections, and translateTexts near the end, since it
// writes to labels, buttons and the rate fields through their pointers.
TGammaCalibrationForm::TGammaCalibrationForm(QWidget* parent) : QDialog(parent)
{
    RoiPaintBox = new TRoiPaintBox(*this);
    PeakListBox = new QListWidget(this);
    ResultRichEdit = new QTextEdit(this);
    ResultRichEdit->setReadOnly(true);
    CalConstMemo = new QPlainTextEdit(this);
    CalConstMemo->setReadOnly(true);
    PeakListButton = new QPushButton(this);
    EWCalButton = new QPushButton(this);
    RCalButton = new QPushButton(this);
    TransferButton = new QPushButton(this);
    ApplyToFileButton = new QPushButton(this);
    ActivityUnitComboBox = new QComboBox(this);
    CalculationModeComboBox = new QComboBox(this);
    AdministratorEdit = new QLineEdit(this);
    AdministratorEdit->setEchoMode(QLineEdit::Password);
    RCalFileListBox = new QListWidget(this);
    DetectorTypeComboBox = new QComboBox(this);
    // The preset stands only until LoadProbe writes the percentage of the loaded configuration.
    DoseCalibrationEdit = new QLineEdit(QStringLiteral("60"), this);
    DoseRateLabel = new QLabel(this);
    DoseRateEdit = new QLineEdit(this);
    DoseRateEdit->setReadOnly(true);
    // Needs the two calibration buttons and the mode box to exist already. The window starts
    // locked, and AdministratorEditChange opens it.
    setCalibrationsEnabled(false);
    // Return ends an edit here; it must not press a button that opens another window.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(RoiPaintBox, 1);
    left->addWidget(PeakListBox);
    left->addWidget(PeakListButton);

    auto* middle = new QVBoxLayout;
    middle->addWidget(ResultRichEdit, 1);
    middle->addWidget(CalConstMemo, 1);

    auto* settings = new QGridLayout;
    int row = 0;
    auto* administration = new QGroupBox(this);
    // The loop variable is a reference to the pointer, so each new label lands in captions_. With
    // a plain copy the array would stay null and translateTexts would write through null pointers.
    for (QLabel*& caption : captions_)
        caption = new QLabel(this); // the layout gives each its place
    settings->addWidget(captions_[0], row, 0);
    // The label and its field share a row; the increment sits in the second call so that it takes
    // effect after both are placed. Rows 0 to 3 are used, and captions 3 and 4 go to the
    // administrator group below.
    settings->addWidget(ActivityUnitComboBox, row++, 1);
    settings->addWidget(captions_[1], row, 0);
    settings->addWidget(DetectorTypeComboBox, row++, 1);
    settings->addWidget(captions_[2], row, 0);
    settings->addWidget(DoseCalibrationEdit, row++, 1);
    settings->addWidget(DoseRateLabel, row, 0);
    settings->addWidget(DoseRateEdit, row++, 1);

    auto* adminLayout = new QGridLayout(administration);
    adminLayout->addWidget(captions_[3], 0, 0);
    adminLayout->addWidget(AdministratorEdit, 0, 1);
    adminLayout->addWidget(captions_[4], 1, 0);
    adminLayout->addWidget(CalculationModeComboBox, 1, 1);
    adminLayout->addWidget(EWCalButton, 2, 0, 1, 2);
    adminLayout->addWidget(RCalButton, 3, 0, 1, 2);

    auto* right = new QVBoxLayout;
    right->addLayout(settings);
    right->addWidget(administration);
    right->addWidget(RCalFileListBox, 1);
    right->addWidget(TransferButton);
    right->addWidget(ApplyToFileButton);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(middle, 3);
    layout->addLayout(right, 2);
    ResizeToScreen(*this, {980, 640});

    connect(PeakListButton, &QPushButton::clicked, this,
            &TGammaCalibrationForm::PeakListButtonClick);
    connect(EWCalButton, &QPushButton::clicked, this, &TGammaCalibrationForm::EWCalButtonClick);
    connect(RCalButton, &QPushButton::clicked, this, &TGammaCalibrationForm::RCalButtonClick);
    // itemClicked also fires for the row that is already current, so clicking the same file again
    // reloads it. A current-row signal would stay silent there.
    connect(RCalFileListBox, &QListWidget::itemClicked, this,
            &TGammaCalibrationForm::RCalFileListBoxClick);
    connect(TransferButton, &QPushButton::clicked, this,
            &TGammaCalibrationForm::TransferButtonClick);
    connect(ApplyToFileButton, &QPushButton::clicked, this,
            &TGammaCalibrationForm::ApplyToFileButtonClick);
    // activated comes from a user's choice, not from setCurrentIndex. Filling the boxes in
    // FillChoices therefore does not write the loaded values back into tool_ as if they had been
    // chosen.
    connect(ActivityUnitComboBox, &QComboBox::activated, this,
            &TGammaCalibrationForm::ActivityUnitComboBoxSelect);
    connect(CalculationModeComboBox, &QComboBox::activated, this,
            &TGammaCalibrationForm::CalculationModeComboBoxSelect);
    connect(DetectorTypeComboBox, &QComboBox::activated, this,
            &TGammaCalibrationForm::DetectorTypeComboBoxSelect);
    // The rule is applied when the typing is done, so that "6" on the way to "60" stays.
    connect(DoseCalibrationEdit, &QLineEdit::editingFinished, this,
            &TGammaCalibrationForm::DoseCalibrationEditChange);
    connect(AdministratorEdit, &QLineEdit::textEdited, this,
            &TGammaCalibrationForm::AdministratorEditChange);
    // This signal follows the keyboard as well as the mouse, and it reports -1 when no row is
    // current, which PeakListBoxClick has to accept.
    connect(PeakListBox, &QListWidget::currentRowChanged, this,
            &TGammaCalibrationForm::PeakListBoxClick);

    translateTexts();
    // The default editors are installed here, and a caller may assign others afterwards. The
    // lambdas capture this, so a copy of them must not be called after the form is gone.
    EditPeakList = [this](TTOVRPeakList& peakList) { return defaultEditPeakList(peakList); };
    EditEfficiency = [this](const TTOVRPeakList& peakList, const TGammaQuantifierResultList& peaks,
                            std::int32_t sampleTime, const QString& unit,
                            TEfficiencyCalibration& calibration) {
        return defaultEditEfficiency(peakList, peaks, sampleTime, unit, calibration);
    };
}

TGammaCalibrationForm::~TGammaCalibrationForm() = default;

// The views are filled before exec() starts the modal loop, so the window appears complete. The
// call returns when done() has ended that loop. The track header is not used.
void TGammaCalibrationForm::CalibrateGammaProbe(const QString& f_DeviceId,
                                                const TTOVR_ModuleID& ThisModuleInfo,
                                                const TComponentInformation& ThisComponentInfo,
                                                const TTrack& /*TrackHeader*/,
                                                const TTrackValue& TrackValue)
{
    LoadProbe(f_DeviceId, ThisModuleInfo, ThisComponentInfo, TrackValue);
    exec();
}

// The order of steps is fixed by what each one reads. Load must come first, FillChoices must
// precede ShowPeakResults because the unit text is taken from the combo box, and Quantify must
// precede the views that show results. It can be called again for another record without building
// a new window.
void TGammaCalibrationForm::LoadProbe(const QString& f_DeviceId,
                                      const TTOVR_ModuleID& ThisModuleInfo,
                                      const TComponentInformation& ThisComponentInfo,
                                      const TTrackValue& TrackValue)
{
    if (!folderReady_) {
        // Made when the tools first open; a folder that cannot be made is reported, once.
        folderReady_ = true;
        const TCalibrationFolder folder = SetupCalibrationFolder();
        calibrationFolder_ = folder.Path;
        if (!folder.Error.isEmpty())
            showMessageText(folder.Error, MessageIcon::Warning);
    }
    tool_.Load(f_DeviceId, ThisModuleInfo, ThisComponentInfo, TrackValue);
    const TSpectrometerConfiguration& configuration = tool_.SpectrometerConfiguration();
    FillChoices();
    {
        const QSignalBlocker blocker(DoseCalibrationEdit);
        DoseCalibrationEdit->setText(
            DoseRateCalibrationText(configuration.DoseRateCal, RegionalFormatSettings()));
    }
    // A spectrum that is not a quantifier spectrum gets a message in place of an evaluation, but
    // the steps below still run. They replace what an earlier record left on screen, and
    // FillPeakListBox repeats this test and leaves its list empty.
    if (!tool_.IsQuantifierSpectrum())
        showMessageText(OlderFirmwareMessage());
    else
        tool_.Quantify();
    FillPeakListBox();
    ShowPeakResults();
    DrawFirstPeakRoi();
    ShowCalibrationConstants();
    ShowDoseRate();
    ReadCalibrationFiles();
    // The hook is looked at on each load, so it must be assigned before LoadProbe or the button
    // stays disabled.
    ApplyToFileButton->setEnabled(static_cast<bool>(OnApplyNewConfigEvent));
}

// accept() and reject() both end here, which makes it the one place to lock. The lock is set
// before the base class closes the dialog, so the next opening starts locked.
void TGammaCalibrationForm::done(int result)
{
    setCalibrationsEnabled(false);
    QDialog::done(result);
}

// The efficiency button and the mode box follow the flag alone, while the energy button also
// depends on the spectrum loaded at the time of the call. Unlocking therefore does not enable it
// for a spectrum without that calibration.
void TGammaCalibrationForm::setCalibrationsEnabled(bool enabled)
{
    // Spectra of modes without an energy calibration offer none.
    EWCalButton->setEnabled(enabled && tool_.OffersEnergyCalibration());
    RCalButton->setEnabled(enabled);
    CalculationModeComboBox->setEnabled(enabled);
}

// The boxes are rebuilt from scratch on each load, which brings their texts into the current
// language. A configuration value outside the known codes selects nothing, so it is not shown as
// some other valid choice.
void TGammaCalibrationForm::FillChoices()
{
    const TSpectrometerConfiguration& configuration = tool_.SpectrometerConfiguration();
    const QSignalBlocker detectorBlocker(DetectorTypeComboBox);
    DetectorTypeComboBox->clear();
    for (int code = 0; code < kDetectorTypeCount; ++code) {
        QString text;
        GetDetectorTypeText(std::uint8_t(code), text);
        DetectorTypeComboBox->addItem(text);
    }
    // With five types, code 4 selects the last entry and code 7 gives -1, an empty box.
    DetectorTypeComboBox->setCurrentIndex(
        configuration.DetectorType < kDetectorTypeCount ? configuration.DetectorType : -1);

    const QSignalBlocker unitBlocker(ActivityUnitComboBox);
    ActivityUnitComboBox->clear();
    for (int index = 0; index < kActivityUnitCount; ++index) {
        QString text;
        GetActivityUnitText(std::uint8_t(index), text);
        ActivityUnitComboBox->addItem(text);
    }
    ActivityUnitComboBox->setCurrentIndex(
        configuration.UnitScheme < kActivityUnitCount ? configuration.UnitScheme : -1);

    const QSignalBlocker modeBlocker(CalculationModeComboBox);
    CalculationModeComboBox->clear();
    // The position is the mode number stored in the peak list: 0 peak shape, 1 trapezoid, 2 brutto
    // ROI. Reordering these lines would change the meaning of stored configurations.
    CalculationModeComboBox->addItems({translate(kContext, "Peak Shape"),
                                       translate(kContext, "Trapezoid"),
                                       translate(kContext, "Brutto ROI")});
    const int mode = configuration.PeakList.Mode;
    // The limit is the box's own count, so another entry above extends it too. With three entries,
    // mode 2 is shown and mode 3 leaves the box empty.
    CalculationModeComboBox->setCurrentIndex(mode < CalculationModeComboBox->count() ? mode : -1);
}

// The folder is listed again on each load, so a file added in the meantime appears the next time
// the tools open.
void TGammaCalibrationForm::ReadCalibrationFiles()
{
    const QSignalBlocker blocker(RCalFileListBox);
    RCalFileListBox->clear();
    RCalFileListBox->addItems(CalibrationFiles(calibrationFolder_));
}

// Empty when no unit is selected, as happens when UnitScheme lies outside the list. The result
// view and the efficiency editor both take their unit from here, so they agree with what the box
// shows.
QString TGammaCalibrationForm::activityUnitText() const
{
    return ActivityUnitComboBox->currentIndex() >= 0 ? ActivityUnitComboBox->currentText()
                                                     : QString();
}

// Clearing the list and selecting row 0 would both emit currentRowChanged, and PeakListBoxClick
// would then run in the middle of the refill. With signals blocked shownPeak_ is not updated here,
// so callers follow up with DrawFirstPeakRoi.
void TGammaCalibrationForm::FillPeakListBox()
{
    const QSignalBlocker blocker(PeakListBox);
    PeakListBox->clear();
    if (!tool_.IsQuantifierSpectrum())
        return;
    PeakListBox->addItems(PeakListLines(tool_.SpectrometerConfiguration().PeakList));
    if (PeakListBox->count() > 0)
        PeakListBox->setCurrentRow(0);
}

void TGammaCalibrationForm::ShowPeakResults()
{
    ResultRichEdit->clear();
    QTextCharFormat format;
    format.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QTextCursor cursor(ResultRichEdit->document());
    // A cleared document still holds one empty block, and the first line goes into it. Starting a
    // block before every line would leave a blank line at the top; three result lines need only
    // two new blocks.
    bool first = true;
    for (const TPeakResultLine& line :
         PeakResultLines(tool_.BasicResultList(), tool_.Results(),
                         tool_.SpectrometerConfiguration().PeakList.Mode, activityUnitText(),
                         RegionalFormatSettings())) {
        if (!first)
            cursor.insertBlock();
        first = false;
        const int bgr = line.Color;
        // The colour has red in its lowest byte and blue in the third, the reverse of the usual
        // RGB order. 0x0000FF splits into 255, 0, 0 and is drawn red; 0xFF0000 is drawn blue.
        format.setForeground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        cursor.insertText(line.Text, format);
    }
}

// Runs in the constructor, before any record is loaded, and again on each language change. It ends
// with ShowDoseRate because the rate label comes from RateText and not from the fixed captions.
void TGammaCalibrationForm::translateTexts()
{
    setWindowTitle(translate(kContext, "Gamma Detector Tools"));
    PeakListButton->setText(translate(kContext, "Create/Edit Peak List"));
    EWCalButton->setText(translate(kContext, "Energy/Peakwidth Calibration"));
    RCalButton->setText(translate(kContext, "Efficiency Calibration"));
    TransferButton->setText(translate(kContext, "Transfer to Instrument"));
    ApplyToFileButton->setText(translate(kContext, "Apply to File"));
    ApplyToFileButton->setToolTip(translate(kContext, "Apply changed configuration to data file"));
    RCalFileListBox->setToolTip(translate(
        kContext, "Select the used detector geometry to load the related efficiency calibration"));
    // Labels and texts are paired by index, and the loop runs over the labels. Both arrays must
    // keep the same length, five now, or kCaptions would be read past its end.
    for (std::size_t i = 0; i < std::size(captions_); ++i)
        captions_[i]->setText(translate(kContext, kCaptions[i]));
    ShowDoseRate();
}

void TGammaCalibrationForm::changeEvent(QEvent* event)
{
    // The choices are filled each time the tools open; the fixed captions follow here.
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QDialog::changeEvent(event);
}

// Moves the view back to the first peak, or to none when there are no results. Call it after the
// results have changed, since an older index may then refer to a different peak. update() only
// schedules the painting.
void TGammaCalibrationForm::DrawFirstPeakRoi()
{
    shownPeak_ = tool_.BasicResultList().Size > 0 ? 0 : -1;
    RoiPaintBox->update();
}

void TGammaCalibrationForm::ShowCalibrationConstants()
{
    CalConstMemo->setPlainText(
        CalibrationConstantLines(tool_.SpectrometerConfiguration(), RegionalFormatSettings())
            .join(QLatin1Char('\n')));
}

// Label and value come from the same RateText call, so they always describe the same result.
void TGammaCalibrationForm::ShowDoseRate()
{
    const TRateText rate = RateText(tool_.Results(), RegionalFormatSettings());
    DoseRateLabel->setText(rate.Label);
    DoseRateEdit->setText(rate.Value);
}

// The editor works on a copy, so tool_ takes the new list in one step through SetPeakList. The
// views are redrawn after that, the list box before the region because its refill leaves
// shownPeak_ alone.
void TGammaCalibrationForm::PeakListButtonClick()
{
    TTOVRPeakList peakList = tool_.SpectrometerConfiguration().PeakList;
    EditPeakList(peakList);
    // The editor may have changed the list's count also when it was cancelled.
    tool_.SetPeakList(peakList);
    FillPeakListBox();
    ShowPeakResults();
    DrawFirstPeakRoi();
    ShowDoseRate();
}

void TGammaCalibrationForm::EWCalButtonClick()
{
    // The button is disabled in this case, but the handler is public and can be called directly,
    // so it tests again.
    if (!tool_.OffersEnergyCalibration())
        return;
    if (!OnEnergyCalibration) {
        showMessageText(
            translate(kContext, "The energy and peak width calibration tool is not available."),
            MessageIcon::Warning);
        return;
    }
    bool cut = false;
    // cut comes back true when the spectrum was longer than the calibration can hold. The user is
    // told before the calibration starts, while the limit can still be taken into account.
    const std::unique_ptr<TCalSpectrum> spectrum = tool_.CalibrationSpectrum(cut);
    if (cut) {
        showMessageText(
            Format(translate(kContext, "The spectrum is longer than %d channels; the calibration "
                                       "uses its first %d channels."),
                   {kCalSpectrumChannels, kCalSpectrumChannels}),
            MessageIcon::Warning);
    }
    // Both arrays start at zero, so no coefficient is undefined if the callback leaves some of
    // them unset.
    TPolynomCoefficients energy{};
    TPolynomCoefficients sigma{};
    // The left side runs first: the coefficients reach tool_ only after the user accepted them.
    // The region is redrawn only if tool_ also took them, while the text views below are refreshed
    // in either case.
    if (OnEnergyCalibration(*spectrum, kCalibrationCoefficientSet, energy, sigma) &&
        tool_.ApplyEnergyCalibration(TFitVector(energy.begin(), energy.end()),
                                     TFitVector(sigma.begin(), sigma.end())))
        DrawFirstPeakRoi();
    ShowPeakResults();
    ShowCalibrationConstants();
    ShowDoseRate();
}

void TGammaCalibrationForm::RCalButtonClick()
{
    // The editor gets a copy and its return value is not consulted: whatever the copy holds
    // afterwards is set. An editor that leaves it untouched therefore sets the same values again.
    TEfficiencyCalibration calibration = tool_.Efficiency();
    EditEfficiency(tool_.SpectrometerConfiguration().PeakList, tool_.BasicResultList(),
                   tool_.Spectrum().SampleTime, activityUnitText(), calibration);
    tool_.SetEfficiency(calibration);
    ShowPeakResults();
    ShowCalibrationConstants();
    ShowDoseRate();
}

void TGammaCalibrationForm::RCalFileListBoxClick()
{
    const QListWidgetItem* item = RCalFileListBox->currentItem();
    if (item == nullptr)
        return;
    QString error;
    // The name is joined to the folder that ReadCalibrationFiles listed. When loading fails, the
    // error text is shown and the handler returns, so tool_ keeps the efficiency it had.
    const std::optional<TEfficiencyCalibration> calibration =
        LoadEfficiencyCalibration(QDir(calibrationFolder_).filePath(item->text()), error);
    if (!calibration) {
        showMessageText(error, MessageIcon::Error);
        return;
    }
    tool_.SetEfficiency(*calibration);
    ShowPeakResults();
    ShowCalibrationConstants();
    ShowDoseRate();
}

void TGammaCalibrationForm::TransferButtonClick()
{
    // The returned text is shown whatever the outcome. The unit is passed as its position in the
    // box, which is -1 when none is selected.
    showMessageText(TransferCalibrationToInstrument(
        TransferAccess, this, tool_.DeviceId(), tool_.ModuleInfo(),
        tool_.SpectrometerConfiguration(), ActivityUnitComboBox->currentIndex()));
}

void TGammaCalibrationForm::ApplyToFileButtonClick()
{
    // The hook is tested first because calling an empty std::function throws. Only a true result
    // closes the window; otherwise it stays open with the changes still in tool_, so the user can
    // go on.
    if (OnApplyNewConfigEvent && OnApplyNewConfigEvent(tool_.ComponentForDataFile())) {
        accept();
        return;
    }
    showMessageText(translate(kContext, "Nothing was applied to the data file."),
                    MessageIcon::Warning);
}

// index goes to tool_, but the printed unit is read from the combo box. A direct call must set the
// box as well, or the results show the former unit.
void TGammaCalibrationForm::ActivityUnitComboBoxSelect(int index)
{
    tool_.SelectActivityUnit(index);
    ShowPeakResults();
}

void TGammaCalibrationForm::CalculationModeComboBoxSelect(int index)
{
    tool_.SelectPeakMode(index);
    ShowPeakResults();
    DrawFirstPeakRoi();
    ShowDoseRate();
}

void TGammaCalibrationForm::DetectorTypeComboBoxSelect(int index)
{
    tool_.SelectDetectorType(index);
    ShowDoseRate();
}

void TGammaCalibrationForm::DoseCalibrationEditChange()
{
    // The text is turned into a percentage and written back from that number, so the field shows
    // the value tool_ receives and not what was typed.
    const std::uint8_t percent =
        DoseRateCalibrationOf(DoseCalibrationEdit->text(), RegionalFormatSettings());
    {
        const QSignalBlocker blocker(DoseCalibrationEdit);
        DoseCalibrationEdit->setText(DoseRateCalibrationText(percent, RegionalFormatSettings()));
    }
    tool_.SetDoseRateCalibration(percent);
    ShowDoseRate();
}

void TGammaCalibrationForm::AdministratorEditChange(const QString& text)
{
    // Tested on each edit, so the controls open as soon as the code is complete. There is no else
    // branch: typing on does not lock them again, that is left to done().
    if (IsAdministratorCode(text))
        setCalibrationsEnabled(true);
}

void TGammaCalibrationForm::PeakListBoxClick(int row)
{
    // A list row and a result are matched by position, and the list can be longer than the
    // results. With three results, row 4 is ignored and the region shown before stays, as it does
    // for -1.
    if (row >= 0 && row < tool_.BasicResultList().Size) {
        shownPeak_ = row;
        RoiPaintBox->update();
    }
}

bool TGammaCalibrationForm::defaultEditPeakList(TTOVRPeakList& peakList)
{
    return GetPeakList(peakList, this);
}

bool TGammaCalibrationForm::defaultEditEfficiency(const TTOVRPeakList& peakList,
                                                  const TGammaQuantifierResultList& peaks,
                                                  std::int32_t sampleTime, const QString& unit,
                                                  TEfficiencyCalibration& calibration)
{
    // Built on first use and then kept for later calls. The form is its parent, so Qt deletes it
    // together with the form.
    if (efficiencyForm_ == nullptr)
        efficiencyForm_ = new TEfficiencyForm(this);
    return efficiencyForm_->GetEfficiencyCurveFromSpectrum(peakList, peaks, sampleTime, unit,
                                                           calibration);
}
