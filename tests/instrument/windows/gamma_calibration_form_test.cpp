// The gamma detector tools window offscreen: what it shows for a mode-8 spectrum and for one of
// older firmware, the administrator unlock, the dose-rate edit while typing, the calibrations
// through their hooks, the geometry files, Apply to file and the transfer's first answers.
// Screenshots go to the temporary folder ("gamma_tools_*.png").

#include "core/text/format_settings.h"
#include "instrument/windows/gamma_calibration_form.h"
#include "spectrometry/detector_efficiency.h"
#include "tests/instrument/gamma_probe_fixture.h"
#include "tests/support/fake_environment.h"
#include "tests/support/scripted_dialog_service.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using namespace gamma_probe;

// Gives each test its own temporary folder, a fake environment and a fresh form. Tests load a
// probe through open() and then work on the form's widgets, handlers and hooks; messages that
// would need a user are collected in the dialog service.
class GammaFormTest : public ::testing::Test
{
protected:
    // The environment is set before the form is made, so that its constructor already sees the
    // temporary folder and not the machine's own settings.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        environment.setVariable("APPDATA", folder.path());
        environment.setProgramPath(folder.filePath("bin/mKestra_V4"));
        form = std::make_unique<TGammaCalibrationForm>();
    }

    // Can be called again in a test, either to load another spectrum into the same form or to make
    // it take notice of a hook set since.
    void open(const TSpectrometerConfiguration& c, std::uint8_t storedCode = kChannelCode)
    {
        form->LoadProbe(QStringLiteral("SIM.512"), Module(), Component(c, storedCode), Value());
        form->show();
    }

    // Saves outside the test's own folder, so the pictures remain after the test. A picture that
    // cannot be written fails the test.
    void grab(const char* name) const
    {
        const QString file = QDir::temp().filePath(QStringLiteral("gamma_tools_%1.png").arg(name));
        EXPECT_TRUE(form->grab().save(file)) << file.toStdString();
    }

    // Returns one string for each text block. An empty document still has one block, so emptiness
    // has to be checked through the plain text and not through this count.
    QStringList resultLines() const
    {
        QStringList lines;
        for (QTextBlock b = form->ResultRichEdit->document()->begin(); b.isValid(); b = b.next())
            lines << b.text();
        return lines;
    }

    // True only when all three controls are enabled. False therefore means that at least one is
    // disabled, not that all are; where a single button matters, it is checked on its own.
    bool calibrationsEnabled() const
    {
        return form->EWCalButton->isEnabled() && form->RCalButton->isEnabled() &&
               form->CalculationModeComboBox->isEnabled();
    }

    QTemporaryDir folder;
    FakeEnvironment environment;
    ScriptedDialogService dialogs;
    // Declared last and so destroyed first, while the folder, the environment and the dialog
    // service still exist. A pointer lets a test replace the form after it has prepared files.
    std::unique_ptr<TGammaCalibrationForm> form;
};

TEST_F(GammaFormTest, AQuantifierSpectrumShowsItsPeaksRateAndConstants)
{
    open(Configuration());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Gamma Detector Tools"));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(form->PeakListBox->count(), 2);
    EXPECT_EQ(form->PeakListBox->item(0)->text(), QStringLiteral("Cs137; 662keV"));
    EXPECT_EQ(form->PeakListBox->currentRow(), 0);
    EXPECT_EQ(form->shownPeak(), 0);

    const QStringList lines = resultLines();
    // One line for each of the two peaks.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("R: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(form->ActivityUnitComboBox->currentText()));
    // The colour belongs to the text, not to the widget, so it is read from the first fragment of
    // the first line.
    const QTextCharFormat format =
        form->ResultRichEdit->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(format.foreground().color(), QColor(Qt::red));

    EXPECT_FALSE(form->DoseRateEdit->text().isEmpty());
    EXPECT_TRUE(form->CalConstMemo->toPlainText().contains(QStringLiteral("W0 = 4")));
    EXPECT_EQ(form->DoseCalibrationEdit->text(), QStringLiteral("80.0"));
    EXPECT_EQ(form->DetectorTypeComboBox->count(), 5);
    EXPECT_EQ(form->DetectorTypeComboBox->currentIndex(), 1);
    EXPECT_EQ(form->ActivityUnitComboBox->count(), 9);
    EXPECT_EQ(form->ActivityUnitComboBox->currentIndex(), 2);
    EXPECT_EQ(form->CalculationModeComboBox->currentText(), QStringLiteral("Peak Shape"));
    // No code has been typed yet, so the calibrations start locked even for a spectrum that
    // supports them.
    EXPECT_FALSE(calibrationsEnabled());

    // Clicking the second peak shows its region.
    form->PeakListBox->setCurrentRow(1);
    EXPECT_EQ(form->shownPeak(), 1);
    grab("mode8");
}

TEST_F(GammaFormTest, OlderFirmwareGetsItsMessageAndNoResults)
{
    // A good spectrum is loaded first so that there is something to clear; on a fresh form the
    // checks for empty fields would prove nothing.
    open(Configuration());
    open(Configuration(smNaIIdea));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
        QStringLiteral("Data had been generated with an older firmware version!\n\n")));
    // Nothing of the spectrum before stays on screen.
    EXPECT_EQ(form->PeakListBox->count(), 0);
    EXPECT_TRUE(form->ResultRichEdit->toPlainText().isEmpty());
    EXPECT_TRUE(form->DoseRateEdit->text().isEmpty());
    // -1 stands for no peak shown.
    EXPECT_EQ(form->shownPeak(), -1);
    grab("older_firmware");

    // The energy calibration is still offered once unlocked; without the tool it says so.
    form->EWCalButtonClick();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text,
              QStringLiteral("The energy and peak width calibration tool is not available."));
}

TEST_F(GammaFormTest, OnlyTheExactAdministratorCodeUnlocksUntilTheWindowCloses)
{
    open(Configuration());
    // The typed text differs from the code in its last character only, so a check of the beginning
    // or of the length would unlock by mistake. The next two keys put that character right.
    QTest::keyClicks(form->AdministratorEdit, QStringLiteral("PlumeHarborKVX8"));
    EXPECT_FALSE(calibrationsEnabled());
    QTest::keyClick(form->AdministratorEdit, Qt::Key_Backspace);
    QTest::keyClick(form->AdministratorEdit, Qt::Key_9);
    EXPECT_TRUE(calibrationsEnabled());
    QTest::keyClick(form->AdministratorEdit, Qt::Key_X);
    EXPECT_TRUE(calibrationsEnabled()) << "stays unlocked";
    EXPECT_EQ(form->AdministratorEdit->echoMode(), QLineEdit::Password);
    grab("unlocked");

    // Closing the window takes the unlock back, but the typed text stays in the field.
    form->reject();
    EXPECT_FALSE(calibrationsEnabled());
    // Checked on its own, because the helper is already false when any one of the three controls
    // is disabled.
    EXPECT_FALSE(form->RCalButton->isEnabled());
    // A radon spectrum has no energy calibration to offer.
    open(Configuration(smRadonThoron));
    // The field still ends with the extra X from before. Backspace removes it, which leaves the
    // exact code and unlocks; the further 9 does not lock again, as the X did not earlier.
    QTest::keyClick(form->AdministratorEdit, Qt::Key_Backspace);
    QTest::keyClick(form->AdministratorEdit, Qt::Key_9);
    EXPECT_TRUE(form->RCalButton->isEnabled());
    EXPECT_FALSE(form->EWCalButton->isEnabled());
    form->reject();
    // A programmatic text is no typing.
    form->AdministratorEdit->setText(QStringLiteral("PlumeHarborKVX9"));
    EXPECT_FALSE(calibrationsEnabled());
}

TEST_F(GammaFormTest, DoseRateCalibrationCanBeTypedAndIsCheckedWhenDone)
{
    open(Configuration());
    const QString rate = form->DoseRateEdit->text();
    struct Case
    {
        const char* typed;
        const char* shown;
        std::uint8_t stored;
    };
    // The order of the cases counts. 300 does not fit the one-byte setting, so the edit returns to
    // the last good value, the 60 of the case before. 7.6 is rounded to 8 and shown with one
    // decimal.
    for (const Case& c : {Case{"60", "60.0", 60}, Case{"300", "60.0", 60}, Case{"7.6", "8.0", 8}}) {
        SCOPED_TRACE(c.typed);
        form->DoseCalibrationEdit->selectAll();
        QTest::keyClick(form->DoseCalibrationEdit, Qt::Key_Delete);
        QTest::keyClicks(form->DoseCalibrationEdit, QString::fromLatin1(c.typed));
        // Neither rounding nor the range check may step in while typing, or a value could not be
        // entered digit by digit.
        EXPECT_EQ(form->DoseCalibrationEdit->text(), QString::fromLatin1(c.typed))
            << "untouched while typing";
        // Return ends the edit: only now is the value checked, stored and written back in its
        // final form.
        QTest::keyClick(form->DoseCalibrationEdit, Qt::Key_Return);
        EXPECT_EQ(form->DoseCalibrationEdit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form->tool().SpectrometerConfiguration().DoseRateCal, c.stored);
    }
    // The rate was noted at a calibration of 80; the last case leaves 8, so a rate that did not
    // change would mean that the edit never reached the calculation.
    EXPECT_NE(form->DoseRateEdit->text(), rate);
}

TEST_F(GammaFormTest, EnergyCalibrationThroughItsHook)
{
    open(Configuration(), 7); // 8192 channels stored
    int calls = 0;
    // The hook stands in for the calibration tool: it gets the spectrum and the set number, writes
    // both polynomials through the references and returns true to have them taken over.
    form->OnEnergyCalibration = [&](const TCalSpectrum& spectrum, std::uint8_t set,
                                    TPolynomCoefficients& energy, TPolynomCoefficients& sigma) {
        ++calls;
        EXPECT_EQ(set, 2);
        // The probe is opened with 8192 stored channels, but the hook must get a spectrum of the
        // fixed calibration size.
        EXPECT_EQ(spectrum.Size, kCalSpectrumChannels);
        energy = {0.5, 1.01, 0, 0, 0};
        sigma = {3.0, 0.001, 0, 0, 0};
        return true;
    };
    form->EWCalButtonClick();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("4097")));
    // C1 is the second energy coefficient and W0 the first sigma coefficient, so both polynomials
    // arrived and were not mixed up.
    EXPECT_TRUE(form->CalConstMemo->toPlainText().contains(QStringLiteral("C1 = 1.01")));
    EXPECT_TRUE(form->CalConstMemo->toPlainText().contains(QStringLiteral("W0 = 3")));
}

TEST_F(GammaFormTest, EfficiencyFromTheWindowAndFromAGeometryFile)
{
    // Lies below the folder that SetUp gave as APPDATA, where the form looks for its geometry
    // files.
    const QString cal = folder.filePath("QUELT/CAL");
    ASSERT_TRUE(QDir().mkpath(cal));
    QString error;
    ASSERT_TRUE(SaveEfficiencyCalibration(cal + "/NaI 3x3.rcal", {1.5f, -0.8f, 110, 3e-4f}, error));
    // Five bytes are too few for a calibration, so loading this file must fail.
    QFile shortFile(cal + "/broken.rcal");
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("short");
    shortFile.close();
    // The form from SetUp was made before these files existed, so a new one is made to find them.
    form = std::make_unique<TGammaCalibrationForm>();
    open(Configuration());
    // The broken file is listed as well; its content is checked only when it is picked.
    ASSERT_EQ(form->RCalFileListBox->count(), 2);

    form->RCalFileListBox->setCurrentRow(0);
    // Setting the row does not count as a click, so the handler that loads the file is called by
    // the test.
    form->RCalFileListBoxClick();
    EXPECT_EQ(form->tool().Efficiency().A0, 1.5f);
    EXPECT_TRUE(form->CalConstMemo->toPlainText().contains(QStringLiteral("E cut = 110")));

    form->RCalFileListBox->setCurrentRow(1);
    form->RCalFileListBoxClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(form->tool().Efficiency().A0, 1.5f) << "a broken file changes nothing";

    // The hook is given the current calibration to edit in place. It changes m only, and the A0 of
    // 1.5 from the geometry file must still be there afterwards.
    form->EditEfficiency = [](const TTOVRPeakList& list, const TGammaQuantifierResultList& peaks,
                              std::int32_t sampleTime, const QString& unit,
                              TEfficiencyCalibration& calibration) {
        EXPECT_EQ(list.Size, 2);
        EXPECT_EQ(peaks.Size, 2);
        EXPECT_EQ(sampleTime, 3600);
        EXPECT_FALSE(unit.isEmpty());
        calibration.m = 5e-4f;
        return true;
    };
    form->RCalButtonClick();
    EXPECT_EQ(form->tool().Efficiency().m, 5e-4f);
    EXPECT_EQ(form->tool().Efficiency().A0, 1.5f);
}

TEST_F(GammaFormTest, ApplyToFileClosesOnlyWhenItApplied)
{
    open(Configuration());
    EXPECT_FALSE(form->ApplyToFileButton->isEnabled()) << "needs the main window's hook";

    std::vector<TComponentInformation> applied;
    bool accepts = false;
    form->OnApplyNewConfigEvent = [&](const TComponentInformation& component) {
        applied.push_back(component);
        return accepts;
    };
    // The probe is loaded again after the hook is set, and only then is the button expected to be
    // enabled.
    open(Configuration());
    ASSERT_TRUE(form->ApplyToFileButton->isEnabled());
    // A real click, unlike a direct call of the handler, has an effect only when the button is
    // enabled.
    QTest::mouseClick(form->ApplyToFileButton, Qt::LeftButton);
    // When the hook returns false, the window reports it and stays open, so the user can try
    // again.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Nothing was applied to the data file."));
    EXPECT_TRUE(form->isVisible());

    accepts = true;
    QTest::mouseClick(form->ApplyToFileButton, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The hook was called both times, the refused one included; only its answer decides whether
    // the window closes.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].ComponentRevision, 7u);
}

TEST_F(GammaFormTest, SelectionsReachTheResults)
{
    open(Configuration());
    form->ActivityUnitComboBox->setCurrentIndex(0);
    // Setting the index in code does not emit the combo box's activated() signal, so the handler
    // is called by the test as a user's choice would do.
    form->ActivityUnitComboBoxSelect(0);
    EXPECT_TRUE(resultLines()[0].endsWith(form->ActivityUnitComboBox->itemText(0)));
    EXPECT_EQ(form->tool().SpectrometerConfiguration().UnitScheme, 0);

    form->CalculationModeComboBoxSelect(1);
    // With the other calculation mode the line starts with the area instead of the "R: " of the
    // default mode.
    EXPECT_TRUE(resultLines()[0].startsWith(QStringLiteral("Area: ")));
    form->DetectorTypeComboBoxSelect(4);
    EXPECT_EQ(form->tool().SpectrometerConfiguration().DetectorType, 4);

    // Shortens the list to one peak by its Size and returns true to accept the edit. Both the peak
    // list and the results must follow.
    form->EditPeakList = [](TTOVRPeakList& list) {
        list.Size = 1;
        return true;
    };
    form->PeakListButtonClick();
    EXPECT_EQ(form->PeakListBox->count(), 1);
    EXPECT_EQ(resultLines().size(), 1);
}

TEST_F(GammaFormTest, TransferAnswersBeforeAnyInstrumentIsReached)
{
    open(Configuration());
    // TransferAccess has no IsAvailable function yet, which counts as a device that is not
    // available.
    form->TransferButtonClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Device not available"));

    form->TransferAccess.IsAvailable = [](const QString&) { return true; };
    open(Configuration(smNaIIdea));
    form->TransferButtonClick();
    // Loading the older spectrum adds its own firmware message as the second, so the answer to the
    // transfer is the third.
    ASSERT_EQ(dialogs.messages().size(), 3u);
    EXPECT_EQ(dialogs.messages()[2].text,
              QStringLiteral("Firmware does not support this function!"));
}

} // namespace
