// The transmitter, regulator and status input editor windows on screen: each opening starts
// clean, typing goes through the validators, the handlers' effects, OK and Cancel, the result
// picker and the template files.

#include "config_blocks.h"
#include "core/text/format_settings.h"
#include "editor_window_helpers.h"
#include "modules/windows/regulator_window.h"
#include "modules/windows/status_input_window.h"
#include "modules/windows/transmitter_window.h"
#include "template_dialogues.h"
#include "tests/support/scripted_dialog_service.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Slot of the edited component. The helpers below read and write this slot, so a test passes the
// same number to Open.
constexpr int kSlot = 2;

// Copies the half-open range from..to of the edited block, so 0, 69 gives bytes 0 to 68. The copy
// does not follow later changes, which lets a test compare before and after.
Bytes BlockBytes(const TTOVR_Configuration& configuration, int from, int to)
{
    const TComponentConfiguration& block =
        configuration.TOVR_Components[kSlot].ComponentConfiguration;
    return Bytes(block.begin() + from, block.begin() + to);
}

// Reads a float in the byte order that the configuration itself declares, since the regulator
// tests use both orders.
float SingleAt(const TTOVR_Configuration& configuration, int position)
{
    return GetFrameSingle(configuration.TOVR_Components[kSlot].ComponentConfiguration,
                          std::uint16_t(position),
                          std::uint8_t(configuration.TOVR_ModuleID.ByteOrder));
}

// Outputs in slots 0 and 4; the edited component in slot 2.
std::unique_ptr<TTOVR_Configuration> Module(std::uint32_t type, std::uint32_t revision)
{
    auto configuration = MakeConfiguration(4);
    // Six components cover slots 0 to 5, so that the output in slot 4 counts as present.
    configuration->TOVR_ModuleID.ComponentCount = 6;
    AddComponent(*configuration, 0, 13);
    configuration->TOVR_Components[0].ComponentName = QStringLiteral("Relay");
    configuration->TOVR_Components[0].ComponentAvailability = 8;
    AddComponent(*configuration, 4, 13);
    configuration->TOVR_Components[4].ComponentName = QStringLiteral("Horn");
    // Bit 3 (8) puts a component among the outputs and bit 5 (32) offers it to a regulator as a
    // source. Horn has both, Relay in slot 0 has bit 3 alone.
    configuration->TOVR_Components[4].ComponentAvailability = 8 | 32;
    AddComponent(*configuration, kSlot, type, 0, revision);
    configuration->TOVR_Components[kSlot].ComponentName = QStringLiteral("EDIT");
    return configuration;
}

// Builds a transmitter block whose values are hard to keep: a factor that six decimals show as
// zero, an output number without a component, and 0xFF at byte 67. Tests compare bytes 0 to 68 to
// see that an edit elsewhere leaves these as they are.
std::unique_ptr<TTOVR_Configuration> Transmitter(std::uint32_t revision)
{
    auto configuration = Module(12, revision);
    FieldWriter block(configuration->TOVR_Components[kSlot].ComponentConfiguration, 1);
    block.text(0, 17, QStringLiteral("Flow")).text(17, 17, QStringLiteral("Q"));
    block.text(34, 9, QStringLiteral("l/min")).single(43, 4e-7f).single(48, -5).single(52, 40);
    // The lower alert output names slot 40, which lists nothing.
    block.byte(56, 40).byte(57, 4).single(58, -1).single(62, 30).byte(66, 0).byte(67, 0xFF);
    block.byte(68, 3);
    return configuration;
}

TEST(TransmitterWindow, OpensWithTheStoredValuesAndHidesTheWarnRowsBeforeRevision2)
{
    struct Case
    {
        std::uint32_t revision;
        bool warnVisible;
    };
    // Revision 2 is the first with warn rows, so 1 and 2 are the two sides of the boundary.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.revision);
        auto configuration = Transmitter(c.revision);
        TTRMT_ConfigurationWindow window;
        ASSERT_TRUE(window.Open(*configuration, kSlot));
        // isVisible() is false for each child of a window that is not shown, so the visibility
        // checks need this call.
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Transmitter: EDIT"));
        EXPECT_EQ(Find(window, "TransmitterNameEdit")->text(), QStringLiteral("Flow"));
        // The stored 4e-7 rounds to zero at six decimals. The text therefore cannot serve as the
        // source of the value when OK is pressed on an unedited field.
        EXPECT_EQ(Find(window, "UnitFactorEdit")->text(), QStringLiteral("0.000000"));
        EXPECT_EQ(Find(window, "LowerWarnLimitEdit")->isVisible(), c.warnVisible);
        EXPECT_EQ(Find<QComboBox>(window, "WarnIndexHiComboBox")->isVisible(), c.warnVisible);
        auto* lower = Find<QComboBox>(window, "AlertIndexLoComboBox");
        // An index of -1 means that no listed output is selected. The placeholder then carries the
        // stored number, 40, so that the user still sees it; for output 4, which exists, the
        // placeholder is the name.
        EXPECT_EQ(lower->currentIndex(), -1);
        EXPECT_EQ(lower->placeholderText(), QStringLiteral("40"));
        EXPECT_EQ(Find<QComboBox>(window, "AlertIndexHiComboBox")->placeholderText(),
                  QStringLiteral("Horn"));
        // The picture goes to the current directory for viewing; the test does not depend on
        // whether saving succeeds.
        window.grab().save(
            QDir::current().filePath(QStringLiteral("transmitter_window_%1.png").arg(c.revision)));
    }
}

TEST(TransmitterWindow, OkWritesWhatWasTypedAndKeepsWhatWasNot)
{
    TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    comma.ThousandSeparator = QLatin1Char('.');
    // The regional settings are shared by the whole process, and they must be set before Open,
    // which formats the stored numbers with them.
    SetRegionalFormatSettings(comma);
    auto configuration = Transmitter(2);
    const Bytes before = BlockBytes(*configuration, 0, 69);
    TTRMT_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    EXPECT_EQ(Find(window, "UpperAlertLimitEdit")->text(), QStringLiteral("40,000000"));
    // The other separator than the region's, and a letter the validator refuses.
    Retype(window, "UpperAlertLimitEdit", QStringLiteral("42.5x"));
    // The point is kept as a decimal separator although the region uses it for thousands, and the
    // "x" is dropped. Bytes 52 to 55 must later hold 42.5 and not 425.
    EXPECT_EQ(Find(window, "UpperAlertLimitEdit")->text(), QStringLiteral("42.5"));
    // Emits the signal of a user's choice; setCurrentIndex alone would not emit it. The argument
    // is a position in the list, not a slot: item 2 is Horn, which is stored as slot 4.
    Find<QComboBox>(window, "WarnIndexLoComboBox")->activated(2);
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    // The defaults come back after OK has converted the typed text, so that later tests do not
    // inherit the comma.
    SetRegionalFormatSettings(TFormatSettings{});

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(SingleAt(*configuration, 52), 42.5f);
    EXPECT_EQ(SingleAt(*configuration, 43), 4e-7f); // not rounded to six decimals
    // Starts from the old bytes and changes just the two edited values. The comparison thus also
    // proves that output 40 at byte 56, 0xFF at byte 67 and the unedited floats survive OK.
    Bytes expected = before;
    expected[66] = 4; // "Horn"
    const float upper = 42.5f;
    // memcpy uses the byte order of the host, so this comparison holds where the block is stored
    // in that same order.
    std::memcpy(&expected[52], &upper, 4);
    EXPECT_EQ(BlockBytes(*configuration, 0, 69), expected);
}

TEST(TransmitterWindow, CancelAndAReopeningLeaveNothingBehind)
{
    auto configuration = Transmitter(2);
    const Bytes before = BlockBytes(*configuration, 0, 69);
    TTRMT_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    Retype(window, "TransmitterNameEdit", QStringLiteral("Changed"));
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(BlockBytes(*configuration, 0, 69), before);
    // The same window object is opened again, so "Changed" would still stand in the field if Open
    // did not refill it from the block.
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    EXPECT_EQ(Find(window, "TransmitterNameEdit")->text(), QStringLiteral("Flow"));
}

TEST(TransmitterWindow, RefusesAComponentOfAnotherType)
{
    // Type 3 is what StatusInput() builds, while a transmitter has type 12. Edit has to return
    // false before it shows the window.
    auto configuration = Module(3, 0);
    TTRMT_ConfigurationWindow window;
    EXPECT_FALSE(window.Edit(*configuration, kSlot));
    EXPECT_FALSE(window.isVisible());
}

// Builds a regulator in one of two block layouts. Mode and name lie at 0 and 1 in both, but the
// tolerance is at byte 122 in the old layout and at 79 in the later one.
std::unique_ptr<TTOVR_Configuration> Regulator(std::uint32_t deviceType, std::uint32_t revision)
{
    auto configuration = Module(8, revision);
    configuration->TOVR_ModuleID.DeviceType = deviceType;
    // Device type 4 uses byte order 1 and the other types here use 0. This must be set before the
    // FieldWriter is made, which takes the order as an argument.
    configuration->TOVR_ModuleID.ByteOrder = deviceType == 4 ? 1 : 0;
    FieldWriter block(configuration->TOVR_Components[kSlot].ComponentConfiguration,
                      std::uint8_t(configuration->TOVR_ModuleID.ByteOrder));
    block.byte(0, 5).text(1, 17, QStringLiteral("Heater"));
    // Revision 0 or a device type below 4 selects the old layout, so device type 2 with revision 1
    // still gets it.
    if (revision == 0 || deviceType < 4) {
        block.text(18, 17, QStringLiteral("Temp")).text(35, 9, QStringLiteral("C"));
        // The float at 75 is K1 of the input characteristic in this layout. Its digits go beyond
        // the six decimals shown, which reveals any rounding on the way back.
        block.byte(70, 1).single(71, 0).single(75, 1.23456789f);
        block.text(44, 17, QStringLiteral("Valve")).text(61, 9, QStringLiteral("V"));
        block.single(117, 0).byte(122, 4);
    } else {
        // Here byte 18 is the slot of the source, 4 for Horn, where the old layout starts a text.
        block.byte(18, 4).text(19, 17, QStringLiteral("Valve")).text(36, 9, QStringLiteral("V"));
        block.single(75, 2.5f).byte(79, 4);
    }
    return configuration;
}

TEST(RegulatorWindow, Revision0ShowsItsOwnInputCharacteristic)
{
    auto configuration = Regulator(4, 0);
    TVREG_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    EXPECT_FALSE(Find(window, "RegInputSourceEdit")->isVisible());
    EXPECT_TRUE(Find(window, "InputK1Edit")->isVisible());
    // The stored mode 5 has no entry of its own and opens as item 2. OK then writes 2, so this
    // byte changes without an edit.
    EXPECT_EQ(Find<QComboBox>(window, "OperationModeComboBox")->currentIndex(), 2);
    EXPECT_EQ(Find(window, "InputK1Edit")->text(), QStringLiteral("1.234568"));
    EXPECT_EQ(Find<QLabel>(window, "InputCharacteristicLabel")->text(),
              QStringLiteral("y = K2*x\u00B2 + K1*x + K0"));
    window.grab().save(QDir::current().filePath(QStringLiteral("regulator_window_0.png")));

    // Entering a field that shows 0 empties it; leaving shows 0 again.
    QLineEdit* startUp = Find(window, "ResetSetpointEdit");
    QFocusEvent enter(QEvent::FocusIn);
    // The focus events are sent straight to the field, so the check does not depend on the window
    // system giving this window the focus.
    QApplication::sendEvent(startUp, &enter);
    EXPECT_EQ(startUp->text(), QString());
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(startUp, &leave);
    EXPECT_EQ(startUp->text(), QStringLiteral("0"));

    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // The limit is 10, which is itself accepted. Typing "15" leaves "5", the last digit, and not
    // "1", the last valid text. In "-3" the sign is refused and "3" remains. The last case leaves
    // 10 in the field, which byte 122 must hold after OK.
    for (const Case c : {Case{"15", "5"}, Case{"-3", "3"}, Case{"10", "10"}}) {
        Retype(window, "ToleranceEdit", QString::fromLatin1(c.typed));
        EXPECT_EQ(Find(window, "ToleranceEdit")->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // Enter moves on instead of closing the window.
    QLineEdit* name = Find(window, "RegulatorNameEdit");
    // setFocus takes effect in an active window, so the window is activated first.
    window.activateWindow();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    // A result of 0 is also the value of QDialog::Rejected, so it is the visibility check before
    // it that proves the window stayed open.
    EXPECT_EQ(window.result(), 0);
    // Item 3 is the logarithmic characteristic. The formula label follows at once, and OK stores 3
    // in byte 70.
    Find<QComboBox>(window, "InputComboBox")->activated(3);
    EXPECT_EQ(Find<QLabel>(window, "InputCharacteristicLabel")->text(),
              QStringLiteral("y = K1 * LN(K2*x) + K0"));
    // With the default settings the comma is accepted as a decimal separator too, so 1.5 is stored
    // at 117.
    Retype(window, "ResetSetpointEdit", QStringLiteral("1,5"));
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(SingleAt(*configuration, 117), 1.5f);
    EXPECT_EQ(SingleAt(*configuration, 75), 1.23456789f); // unedited: not cut to 7 digits
    const Bytes bytes = BlockBytes(*configuration, 0, 124);
    EXPECT_EQ(bytes[0], 2);  // mode 5 opened as "Analogous Input"
    EXPECT_EQ(bytes[70], 3); // logarithmic
    EXPECT_EQ(bytes[122], 10);
}

TEST(RegulatorWindow, LaterRevisionsChooseTheirSourceAndACancelledPickKeepsIt)
{
    auto configuration = Regulator(4, 1);
    TVREG_ConfigurationWindow window;
    // Answers for the picker in order: first a cancelled pick, then slot 0.
    std::vector<std::optional<TResultSource>> picks = {std::nullopt, TResultSource{0, 0, 0, {}}};
    std::vector<std::uint8_t> masks;
    // Stands in for the picker dialog and notes the mask of each call. It removes one answer per
    // call, so a test needs as many answers in picks as clicks that reach the picker.
    window.SelectResultSource = [&](const TTOVR_Configuration&, std::uint8_t mask) {
        masks.push_back(mask);
        const std::optional<TResultSource> pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    };
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    QLineEdit* source = Find(window, "RegInputSourceEdit");
    EXPECT_TRUE(source->isVisible());
    EXPECT_FALSE(Find(window, "InputK0Edit")->isVisible());
    // The value field is read-only here because a chosen source supplies the text; in the old
    // layout it can be typed into.
    EXPECT_TRUE(Find(window, "InputValueEdit")->isReadOnly());
    EXPECT_EQ(source->text(), QStringLiteral("Horn"));
    window.grab().save(QDir::current().filePath(QStringLiteral("regulator_window_1.png")));

    // A click on the source field starts the picker. The empty answer must leave both the shown
    // name and byte 18 at slot 4.
    QTest::mouseClick(source, Qt::LeftButton);
    EXPECT_EQ(source->text(), QStringLiteral("Horn"));
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(BlockBytes(*configuration, 18, 19), Bytes{4});

    ASSERT_TRUE(window.Open(*configuration, kSlot));
    // Slot 0 offers no result to a regulator (availability bit 5): nothing changes.
    QTest::mouseClick(Find(window, "RegInputSourceEdit"), Qt::LeftButton);
    EXPECT_EQ(Find(window, "RegInputSourceEdit")->text(), QStringLiteral("Horn"));
    // Both clicks asked with mask 32. Slot 0 has availability 8, and 8 & 32 is 0, so its pick was
    // refused after the picker returned it; Horn has 40, and 40 & 32 is 32.
    EXPECT_EQ(masks, (std::vector<std::uint8_t>{32, 32}));
}

TEST(RegulatorWindow, OldGenerationsUseTheRevision0Layout)
{
    // The revision is 1, but device type 2 decides for the old layout.
    auto configuration = Regulator(2, 1);
    TVREG_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    EXPECT_EQ(Find(window, "InputValueEdit")->text(), QStringLiteral("Temp"));
    EXPECT_FALSE(Find(window, "InputValueEdit")->isReadOnly());
    Retype(window, "ToleranceEdit", QStringLiteral("7"));
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(BlockBytes(*configuration, 122, 123), Bytes{7});
    // Byte 79 is the tolerance in the later layout. It must stay 0, or the window has written to
    // the wrong layout.
    EXPECT_EQ(BlockBytes(*configuration, 79, 80), Bytes{0});
    EXPECT_EQ(configuration->TOVR_Components[kSlot].ComponentRevision, 1u);
}

std::unique_ptr<TTOVR_Configuration> StatusInput()
{
    auto configuration = Module(3, 0);
    // Letters followed by a number matter here: the letters "DIN" become part of the template
    // extension, ".DIN.tovrcc".
    configuration->TOVR_Components[kSlot].ComponentName = QStringLiteral("DIN1");
    FieldWriter block(configuration->TOVR_Components[kSlot].ComponentConfiguration, 1);
    // The texts are written first, then the numbers from byte 68: three 32-bit values, three
    // output bytes at 80 to 82 and an options byte at 83. The test of OK reads exactly these 16
    // bytes.
    WriteStatusInputBlock(block, QStringLiteral("Door"), QStringLiteral("open"),
                          QStringLiteral("shut"), QStringLiteral("moves"));
    // The inactive output names slot 40, which lists nothing.
    block.int32(68, 30).int32(72, -1).int32(76, 5).byte(80, 4).byte(81, 40).byte(82, 127);
    block.byte(83, 1);
    return configuration;
}

TEST(StatusInputWindow, MarksEachRowAndOffersOkOnlyForAValidChange)
{
    auto configuration = StatusInput();
    TDIN_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));
    window.show();
    EXPECT_FALSE(window.OkButton()->isEnabled());
    EXPECT_EQ(window.OkButton()->toolTip(), QStringLiteral("Nothing has changed"));
    EXPECT_EQ(Find<QComboBox>(window, "cbbAlarmActiveOutputIndex")->currentText(),
              QStringLiteral("Horn"));
    EXPECT_EQ(Find<QComboBox>(window, "cbbAlarmInactiveOutputIndex")->currentIndex(), -1);
    EXPECT_TRUE(Find<QRadioButton>(window, "grpRadioAlarmReset1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window, "grpRadioAlarmConfirmation1")->isChecked());

    // The text has 17 characters, one more than allowed. It stays in the field and is marked,
    // instead of being refused key by key.
    Retype(window, "edtName", QStringLiteral("A name of 17 char"));
    EXPECT_FALSE(window.OkButton()->isEnabled());
    EXPECT_EQ(Find<QToolButton>(window, "edtNameError")->toolTip(),
              QStringLiteral("Text is too long, Max Lenght is: 16, Current Lenght is: 17"));
    window.grab().save(QDir::current().filePath(QStringLiteral("status_input_window.png")));
    // Typing the stored name again counts as no change, so the window compares contents and does
    // not merely note that a key was pressed.
    Retype(window, "edtName", QStringLiteral("Door"));
    EXPECT_FALSE(window.OkButton()->isEnabled());

    // A counter alone is a change.
    Find<QSpinBox>(window, "edtSpinAlarmActiveCount")->setValue(45);
    EXPECT_TRUE(window.OkButton()->isEnabled());
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const Bytes bytes = BlockBytes(*configuration, 68, 84);
    // The low byte comes first: 45 is 45, 0, 0, 0 and -1 is four times 0xFF. Output 40 is still
    // there although its box had no selection.
    EXPECT_EQ(bytes, (Bytes{45, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 4, 40, 127, 1}));
}

TEST(StatusInputWindow, TemplatesLoadFromTheFolderTheMenuLists)
{
    // Declared before the window and therefore destroyed after it, so the template folder outlasts
    // the window that uses it.
    const InstalledTemplateDialogues templates;
    ScriptedDialogService dialogs;
    auto source = StatusInput();
    TDIN_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*source, kSlot));
    Retype(window, "edtTextActive", QStringLiteral("Öffnen"));
    // Item 1 is the output in slot 0, so the template must hold index 0 and not the list position.
    Find<QComboBox>(window, "cbbAlarmTransitionsOutputIndex")->activated(1);
    // The save dialog opens in the template folder and proposes a name without a doubled point.
    const QString saved = QDir(templates.folder()).filePath(QStringLiteral("cellar.DIN.tovrcc"));
    // The action is set up before the click, since the save call does not return until the dialog
    // has been closed.
    whenDialogShown([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath(), templates.folder());
        EXPECT_FALSE(dialog->selectedFiles().value(0).contains(QStringLiteral("..")));
        dialog->selectFile(QDir(templates.folder()).filePath(QStringLiteral("cellar")));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(dialog)->accept();
    });
    window.Templates().btnTemplateSaveClick();
    // When the file is missing, the output lists the messages the window showed, which usually
    // hold the reason.
    ASSERT_TRUE(QFile::exists(saved))
        << dialogs.messageTexts().join(QLatin1Char('\n')).toStdString();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("[@TOVR]\r\n"));
    // The literal is split because a hex escape takes in all hex digits that follow, and "ff"
    // would otherwise become part of it.
    EXPECT_TRUE(content.contains("TextActive=\xD6"
                                 "ffnen\r\n")); // Windows-1252
    // The number 40 goes into the template although no output of that number is listed, just as OK
    // keeps it in the block.
    EXPECT_TRUE(content.contains("AlarmInactiveIndex=40\r\n"));
    EXPECT_TRUE(content.contains("AlarmTransitionIndex=0\r\n"));
    EXPECT_TRUE(content.contains("AlarmAutoReset=0\r\n"));

    // Another instrument whose slot 0 is no output: the template's index 0 selects nothing.
    auto target = StatusInput();
    // Without bit 3 slot 0 is no longer listed as an output, while the rest of the target equals
    // the source.
    target->TOVR_Components[0].ComponentAvailability = 0;
    ASSERT_TRUE(window.Open(*target, kSlot));
    // The menu is filled when it pops up, so this call has to come before its actions are read.
    window.Templates().pmTemplateListPopup();
    ASSERT_EQ(window.Templates().TemplateMenu()->actions().size(), 1);
    EXPECT_EQ(window.Templates().TemplateMenu()->actions()[0]->text(), QStringLiteral("cellar"));
    window.Templates().TemplateMenu()->actions()[0]->trigger();
    EXPECT_EQ(Find(window, "edtTextActive")->text(), QStringLiteral("Öffnen"));
    EXPECT_EQ(Find<QComboBox>(window, "cbbAlarmTransitionsOutputIndex")->currentIndex(), -1);
    // The loaded text differs from the stored "open", and that makes it a change that can be
    // accepted. The index that could not be selected causes no error and no message.
    EXPECT_TRUE(window.OkButton()->isEnabled());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(StatusInputWindow, ABadOrShortTemplateIsReported)
{
    const InstalledTemplateDialogues templates;
    ScriptedDialogService dialogs;
    auto configuration = StatusInput();
    TDIN_ConfigurationWindow window;
    ASSERT_TRUE(window.Open(*configuration, kSlot));

    const QString shortFile = QDir(templates.folder()).filePath(QStringLiteral("short.DIN.tovrcc"));
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // TextInactive and the number entries are absent, so the load is incomplete but the file
    // itself can be read.
    file.write("[DIN]\r\nName=Gate\r\nTextActive=on\r\n");
    file.close();
    whenDialogShownChoose(shortFile);
    window.Templates().btnLoadClick();
    // There is a single message for the whole file, however many entries are absent. What could be
    // read is loaded, and an absent text is shown as "-error-".
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("TextInactive")));
    EXPECT_EQ(Find(window, "edtName")->text(), QStringLiteral("Gate"));
    EXPECT_EQ(Find(window, "edtTextInactive")->text(), QStringLiteral("-error-"));

    // A text with a line break (from the instrument) cannot be kept in a template: said once,
    // nothing written.
    dialogs.clear();
    // The text is set through the field list because a line break cannot be typed into a line
    // edit.
    window.Editor().Fields().SetText(QStringLiteral("edtTextActive"), QStringLiteral("on\rnow"));
    const QString broken = QDir(templates.folder()).filePath(QStringLiteral("broken.DIN.tovrcc"));
    whenDialogShownChoose(broken);
    window.Templates().btnTemplateSaveClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("line break")));
    EXPECT_FALSE(QFile::exists(broken));
}

} // namespace
