// The analogue input, pulser, calculator and I2C windows on screen: opening starts clean,
// typing goes through the validators, the handlers' effects, OK and Cancel, the source picker and
// the file and template dialogs (scripted). Each window is also grabbed to a PNG.

#include "config_blocks.h"
#include "editor_window_helpers.h"
#include "modules/calculator_file.h"
#include "modules/i2c_file.h"
#include "modules/windows/analogue_input_window.h"
#include "modules/windows/calculator_window.h"
#include "modules/windows/i2c_window.h"
#include "modules/windows/pulser_window.h"
#include "template_dialogues.h"
#include "tests/support/scripted_dialog_service.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Slot of the edited component, shared by the helpers that read its block and by the Open calls.
constexpr int kSlot = 2;

// Imitates a user's choice in two steps. setCurrentIndex moves the selection without emitting
// activated, so the signal is sent afterwards and its handler finds the new item already current.
void Choose(QWidget& window, const char* name, int item)
{
    auto* box = Find<QComboBox>(window, name);
    box->setCurrentIndex(item);
    Q_EMIT box->activated(item);
}

void Grab(QWidget& window, const QString& name)
{
    window.grab().save(QDir::current().filePath(name + QStringLiteral(".png")));
}

// Reads a float at a byte position of the edited block, in the byte order of the module.
float SingleAt(const TTOVR_Configuration& configuration, int position)
{
    return GetFrameSingle(configuration.TOVR_Components[kSlot].ComponentConfiguration,
                          std::uint16_t(position),
                          std::uint8_t(configuration.TOVR_ModuleID.ByteOrder));
}

// Returns a reference into the configuration, so it shows later changes. A test that needs the old
// bytes must copy the result.
const TComponentConfiguration& Block(const TTOVR_Configuration& configuration)
{
    return configuration.TOVR_Components[kSlot].ComponentConfiguration;
}

// A sensor in slot 0 and a relay in slot 4; the edited component in slot 2.
std::unique_ptr<TTOVR_Configuration> Module(std::uint32_t type, std::uint64_t capability = 0)
{
    auto configuration = MakeConfiguration(4);
    configuration->TOVR_ModuleID.ComponentCount = 6;
    configuration->TOVR_ModuleInfo.ModuleName = QStringLiteral("Lab");
    configuration->TOVR_ModuleID.DeviceNumber = 7;
    WriteSensorBlock(AddComponent(*configuration, 0, 2), 0, 0, {0, 1, 0, 0}, QStringLiteral("Temp"),
                     QStringLiteral("°C"));
    configuration->TOVR_Components[0].ComponentName = QStringLiteral("T1");
    // Availability 16 (bit 4) offers slot 0 as a source to the calculator, and 8 (bit 3) below
    // makes slot 4 an output. Each of the two thus appears in one kind of list.
    configuration->TOVR_Components[0].ComponentAvailability = 16;
    AddComponent(*configuration, 4, 13);
    configuration->TOVR_Components[4].ComponentName = QStringLiteral("Relay");
    configuration->TOVR_Components[4].ComponentAvailability = 8;
    AddComponent(*configuration, kSlot, type, capability);
    configuration->TOVR_Components[kSlot].ComponentName = QStringLiteral("EDIT");
    // The block size of 200 covers the byte at 150 that the pulser test expects to stay as it is.
    configuration->TOVR_Components[kSlot].ComponentConfigurationBlockSize = 200;
    return configuration;
}

std::unique_ptr<TTOVR_Configuration> AnalogueInput()
{
    auto configuration = Module(2);
    FieldWriter block(configuration->TOVR_Components[kSlot].ComponentConfiguration, 1);
    // The coefficients A0, A1 and A2 lie at 45, 49 and 53. For 4 to 20 mA the line -25 + 6.25*x
    // runs from 0 to 100. The tiny A2 is there to show whether it survives an edit.
    WriteSensorBlock(block, 5, 0, {-25, 6.25f, 1e-7f, 0}, QStringLiteral("Pressure"),
                     QStringLiteral("hPa"));
    block.single(61, 0.5f).single(65, 1100).byte(69, 4).byte(70, 127).byte(71, 1);
    return configuration;
}

TEST(AnalogueInputWindow, SwitchesPanelsAndWritesTheTwoPointCalibration)
{
    auto configuration = AnalogueInput();
    TAIN_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    EXPECT_EQ(window.windowTitle(), ComponentTypeName(2) + QStringLiteral(": EDIT"));
    EXPECT_EQ(Find<QComboBox>(window, "InputSignalComboBox")->currentText(),
              QStringLiteral("4 ... 20mA"));
    EXPECT_TRUE(Find(window, "SignalLoEdit")->isVisible());
    EXPECT_FALSE(Find(window, "a0Edit")->isVisible());
    // 6.25*20 - 25 is 100. The A2 term would add 0.00004 and show in the fifth decimal, so the
    // two-point view is worked out from A0 and A1 alone.
    EXPECT_EQ(Find(window, "RangeHiEdit")->text(), QStringLiteral("100.00000"));
    EXPECT_EQ(Find<QLabel>(window, "AlarmLevelLabel")->text(),
              QStringLiteral("Alarm if \"Pressure\" becomes:"));
    EXPECT_EQ(Find<QComboBox>(window, "AlarmIndexLoComboBox")->placeholderText(),
              QStringLiteral("Relay"));
    Grab(window, QStringLiteral("analogue_input_two_point"));

    // The line now runs from 0 at 4 mA to 200 at 20 mA: A1 = 200/16 = 12.5 and A0 = -12.5*4 = -50,
    // the values expected at 49 and 45 below.
    Retype(window, "RangeHiEdit", QStringLiteral("200"));
    // Item 1 swaps the two-point panel for the coefficients and is stored as 1 in byte 44. The
    // range typed just before must be converted and not lost by the switch.
    Choose(window, "TransferFunctionComboBox", 1);
    EXPECT_FALSE(Find(window, "SignalLoEdit")->isVisible());
    EXPECT_TRUE(Find(window, "a2Edit")->isVisible());
    EXPECT_EQ(Find<QLabel>(window, "FunctionResultLabel")->text(),
              QStringLiteral("Pressure = A2*IN² + A1*IN + A0"));
    EXPECT_EQ(Find<QLabel>(window, "a2UnitLabel")->text(), QStringLiteral("hPa/mA²"));
    Grab(window, QStringLiteral("analogue_input_transfer_function"));

    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(Block(*configuration)[44], 1);
    EXPECT_FLOAT_EQ(SingleAt(*configuration, 49), 12.5f);
    EXPECT_FLOAT_EQ(SingleAt(*configuration, 45), -50);
    // Compared exactly: A2 was not edited and must not be rounded to the decimals on screen.
    EXPECT_EQ(SingleAt(*configuration, 53), 1e-7f);
    EXPECT_EQ(Block(*configuration)[69], 4);

    // The next opening starts from the block again.
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    EXPECT_EQ(Find<QComboBox>(window, "TransferFunctionComboBox")->currentIndex(), 1);
    EXPECT_TRUE(Find(window, "a0Edit")->isVisible());
}

TEST(AnalogueInputWindow, CancelLeavesTheBlock)
{
    auto configuration = AnalogueInput();
    // This is a copy and not a reference, otherwise the block would be compared with itself.
    const TComponentConfiguration before = Block(*configuration);
    TAIN_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    Retype(window, "UnitEdit", QStringLiteral("bar"));
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(Block(*configuration), before);
}

std::unique_ptr<TTOVR_Configuration> Pulser()
{
    auto configuration = Module(13);
    // The writer is a temporary that writes straight into the block. Interval and on-time are
    // 32-bit values at 17 and 21, and the mark at 150 lies past the 126 bytes that the window
    // writes.
    FieldWriter(configuration->TOVR_Components[kSlot].ComponentConfiguration, 1)
        .text(1, 16, QStringLiteral("Fan"))
        .int32(17, 1000)
        .int32(21, 250)
        .text(25, 16, QStringLiteral("on"))
        .text(41, 16, QStringLiteral("off"))
        .byte(150, 0x5A);
    return configuration;
}

TEST(PulserWindow, MarksRowsRevertsAndWritesTheFirst126Bytes)
{
    auto configuration = Pulser();
    TPULSER_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    // The title joins the component name, the pulser's own name, the module name and the device
    // number.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("[EDIT] Fan - Lab [7]"));
    EXPECT_FALSE(window.OkButton()->isEnabled());

    // The number is typed in full and marked as an error, not refused key by key. OK is blocked
    // although the field has changed.
    Retype(window, "edtInterval", QStringLiteral("70000"));
    EXPECT_FALSE(window.OkButton()->isEnabled());
    EXPECT_EQ(window.OkButton()->toolTip(), QStringLiteral("There are errors."));
    EXPECT_EQ(Find<QToolButton>(window, "edtIntervalError")->toolTip(),
              QStringLiteral("Invalid content."));
    Grab(window, QStringLiteral("pulser_wrong_interval"));
    // The button that marks a changed row also takes the change back, here to the stored 1000.
    QTest::mouseClick(Find<QToolButton>(window, "edtIntervalChanged"), Qt::LeftButton);
    EXPECT_EQ(Find(window, "edtInterval")->text(), QStringLiteral("1000"));

    Retype(window, "edtTimeOn", QStringLiteral("500"));
    EXPECT_TRUE(window.OkButton()->isEnabled());
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // 500 is 0x01F4, so with the low byte first byte 21 holds 0xF4 and byte 22 holds 1.
    EXPECT_EQ(Block(*configuration)[21], 500 & 0xFF);
    EXPECT_EQ(Block(*configuration)[22], 500 >> 8);
    EXPECT_EQ(Block(*configuration)[150], 0x5A);
}

TEST(PulserWindow, SavesAndLoadsTemplatesThroughTheDialogs)
{
    const InstalledTemplateDialogues templates;
    ScriptedDialogService dialogs;
    auto configuration = Pulser();
    TPULSER_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    // The text must differ from the stored "on", so that a later load can be told from a plain
    // reopening.
    Retype(window, "edtActiveText", QStringLiteral("running"));
    // A component name without letters and number gives the extension ".tovrcc".
    const QString path = QDir(templates.folder()).filePath(QStringLiteral("Fan..tovrcc"));
    whenDialogShownChoose(QDir(templates.folder()).filePath(QStringLiteral("Fan")));
    window.Templates().btnTemplateSaveClick();
    ASSERT_TRUE(QFile::exists(path));

    // "Load", and a double click on the status bar, which does the same.
    const std::function<void()> loads[] = {
        [&window] { window.Templates().btnLoadClick(); },
        [&window] {
            QTest::mouseDClick(window.findChild<QStatusBar*>(QStringLiteral("StatusBar")),
                               Qt::LeftButton);
        }};
    for (const std::function<void()>& load : loads) {
        // Opening again brings back "on" and disables OK. Each way of loading therefore has to
        // produce "running" by itself.
        ASSERT_TRUE(window.Open(*configuration, kSlot));
        EXPECT_FALSE(window.OkButton()->isEnabled());
        // The choice is prepared before the load, which waits inside the dialog until a file has
        // been picked.
        whenDialogShownChoose(path);
        load();
        EXPECT_EQ(Find(window, "edtActiveText")->text(), QStringLiteral("running"));
        EXPECT_TRUE(window.OkButton()->isEnabled());
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

std::unique_ptr<TTOVR_Configuration> Calculator()
{
    // The capability value sets the size of the two tables: 3 sources and 4 coefficients.
    auto configuration = Module(15, CalculatorCapability(3, 4));
    // The first source is the sensor, the second the relay and the third, 255, no component at
    // all. The sources start at byte 44 with two bytes each, the coefficients at 50 with four
    // bytes each.
    WriteCalculatorBlock(
        FieldWriter(configuration->TOVR_Components[kSlot].ComponentConfiguration, 1), 3,
        {{0, 0}, {4, 0}, {255, 0}}, {0.1f, 2, 3, 4}, QStringLiteral("Rn"), QStringLiteral("Bq"));
    return configuration;
}

TEST(CalculatorWindow, PicksSourcesTypesCoefficientsAndKeepsHiddenRows)
{
    auto configuration = Calculator();
    TCALC_ConfigurationWindow window;
    std::optional<TResultSource> pick;
    // pick is captured by reference, so the test can change the answer between clicks. While it is
    // empty the picker acts as cancelled. The mask 16 is the availability bit of the sensor in
    // slot 0.
    window.SelectResultSource = [&pick](const TTOVR_Configuration&, std::uint8_t mask) {
        EXPECT_EQ(mask, 16);
        return pick;
    };
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    QTableWidget* sources = window.SourcesStringGrid();
    ASSERT_EQ(sources->rowCount(), 3);
    EXPECT_EQ(sources->item(0, 0)->text(), QStringLiteral("T1: Temp [°C]"));
    EXPECT_EQ(window.CoefficientsStringGrid()->rowCount(), 4);
    Grab(window, QStringLiteral("calculator"));

    // A cancelled pick keeps the row; a chosen one replaces it.
    window.SourcesStringGridClick(3);
    EXPECT_EQ(sources->item(2, 0)->text(), QStringLiteral("Invalid component index"));
    pick = TResultSource{0, 0, 2, QString()};
    window.SourcesStringGridClick(3);
    EXPECT_EQ(sources->item(2, 0)->text(), QStringLiteral("T1: Temp [°C]"));

    QTableWidget* coefficients = window.CoefficientsStringGrid();
    // Editing creates a line edit inside the table, and it can be found as a child only while the
    // cell is open.
    coefficients->editItem(coefficients->item(1, 0));
    auto* cell = coefficients->findChild<QLineEdit*>();
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("1,5x"));
    EXPECT_EQ(cell->text(), QStringLiteral("1,5"));
    // Tab closes the cell editor and passes its text to the item; until then the item keeps the
    // old text.
    QTest::keyClick(cell, Qt::Key_Tab);
    EXPECT_EQ(coefficients->item(1, 0)->text(), QStringLiteral("1,5"));

    // The coefficients are hidden, not discarded: OK must still write the edited 1.5 at 54 and the
    // unedited 3 at 58.
    Choose(window, "FormulaComboBox", 9); // no coefficients
    EXPECT_FALSE(coefficients->isVisible());
    EXPECT_FALSE(Find<QLabel>(window, "CoefficientsLabel")->isVisible());
    EXPECT_EQ(Find(window, "NameEdit")->maxLength(), 16);
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(Block(*configuration)[43], 9);
    // This byte held 255 before the pick.
    EXPECT_EQ(Block(*configuration)[48], 0); // the third source, picked
    EXPECT_FLOAT_EQ(SingleAt(*configuration, 54), 1.5f);
    EXPECT_FLOAT_EQ(SingleAt(*configuration, 58), 3);
}

TEST(CalculatorWindow, OpensAndSavesCalcFilesAndReportsFailures)
{
    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    auto configuration = Calculator();
    TCALC_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    Retype(window, "NameEdit", QStringLiteral("Saved"));
    const QString path = folder.filePath(QStringLiteral("a.calc"));
    // The file name is queued first, because the button handler asks the dialog service for it at
    // once.
    dialogs.queueFileName(path);
    window.SaveButtonClick();
    EXPECT_EQ(dialogs.fileRequests().back().filter,
              QStringLiteral("Calculator configuration files (*.calc)|*.calc|"));
    ASSERT_EQ(QFile(path).size(), kCalculatorFileSize);

    // Opening again puts the name back to "Rn", so "Saved" can come from nowhere but the file.
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    dialogs.queueFileName(path);
    window.OpenButtonClick();
    EXPECT_EQ(Find(window, "NameEdit")->text(), QStringLiteral("Saved"));

    QFile shortFile(folder.filePath(QStringLiteral("short.calc")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Five bytes are less than the fixed size of such a file, which is what the window must notice
    // before it takes over any value.
    shortFile.write("short");
    shortFile.close();
    dialogs.queueFileName(shortFile.fileName());
    window.OpenButtonClick();
    // The whole list is compared, so this also shows that the earlier save and open gave no
    // message.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("The file is too short; nothing was loaded.")});
    // A folder cannot be opened for writing as a file, which forces the save to fail.
    dialogs.queueFileName(folder.path());
    window.SaveButtonClick();
    EXPECT_EQ(dialogs.messageTexts().back(), QStringLiteral("I/O Error, file could not be saved"));
}

TEST(I2cWindow, SavesOnlyValidEntriesAndOpensWhatItSaved)
{
    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    TI2C_ConfigurationWindow window;
    TI2cSensorConfiguration configuration;
    configuration.SensorName = QStringLiteral("SHT");
    configuration.BusConfiguration.SensorAddress = 68;
    // One byte is written and four are read. The channel below takes 2 of them, which fits until
    // the read count is lowered.
    configuration.I2cStep[0] = {1, 4, {0x24}};
    configuration.I2cChannelarray[0].ResultSize = 2;
    window.FillI2cConfigurationDialog(configuration);
    window.show();
    Grab(window, QStringLiteral("i2c"));

    window.ChannelGrid()->item(i2cCalA1, 0)->setText(QStringLiteral("1,5"));
    // With one byte read, a result of 2 bytes does not fit even at position 0. The entries must be
    // refused.
    window.StepGrid()->item(i2cReadCount, 0)->setText(QStringLiteral("1"));
    window.SaveButtonClick();
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("Not saved! Result position + result size <= number of "
                                         "read bytes: Channel 0, Step 0")});
    // The entries are checked before a file name is asked for, so no dialog may have opened.
    EXPECT_TRUE(dialogs.fileRequests().empty());

    // 0 + 2 <= 4 holds again, so the same entries can now be saved.
    window.StepGrid()->item(i2cReadCount, 0)->setText(QStringLiteral("4"));
    const QString path = folder.filePath(QStringLiteral("sht.i2c"));
    dialogs.queueFileName(path);
    window.SaveButtonClick();
    // Loading with the file function checks the file itself, independent of what the window would
    // show. The typed "1,5" must be stored as the number 1.5.
    TI2cSensorConfiguration saved;
    ASSERT_EQ(LoadI2cFile(path, saved), TRecordFileError::None);
    EXPECT_EQ(saved.I2cChannelarray[0].Calibration.A[1], 1.5f);

    // The window is emptied first, so that the name found afterwards must have been read from the
    // file.
    window.FillI2cConfigurationDialog(TI2cSensorConfiguration{});
    dialogs.queueFileName(path);
    window.OpenButtonClick();
    EXPECT_EQ(Find(window, "SensorNameEdit")->text(), QStringLiteral("SHT"));
    dialogs.queueFileName(folder.filePath(QStringLiteral("missing.i2c")));
    window.OpenButtonClick();
    EXPECT_EQ(dialogs.messageTexts().back(), QStringLiteral("I/O Error, file could not be opened"));
    // A failed opening leaves the entries of the previous file in place.
    EXPECT_EQ(Find(window, "SensorNameEdit")->text(), QStringLiteral("SHT"));
}

} // namespace
