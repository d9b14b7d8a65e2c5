// Status input templates read into the editor's fields: what a complete, a foreign and a short
// file fill in, and what is reported.

#include "config_blocks.h"
#include "modules/status_input_editor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kSlot = 1;

// Builds a module with a status input in kSlot and, in slot 3, a component "Horn" that the alarm
// outputs can refer to. The count of 4 is what brings slot 3 into range. Each call returns a new,
// identical configuration, which lets a test compare an edited one with an untouched one.
std::unique_ptr<TTOVR_Configuration> StatusInputModule()
{
    auto configuration = MakeConfiguration(4);
    configuration->TOVR_ModuleID.ComponentCount = 4;
    AddComponent(*configuration, 3, 13);
    configuration->TOVR_Components[3].ComponentName = QStringLiteral("Horn");
    configuration->TOVR_Components[3].ComponentAvailability = 8;
    FieldWriter block = AddComponent(*configuration, kSlot, kStatusInputComponentType);
    WriteStatusInputBlock(block, QStringLiteral("Door"), QStringLiteral("open"),
                          QStringLiteral("shut"), QStringLiteral("moves"));
    // Three 32-bit numbers and four single bytes follow the texts in the block. The 3 refers to
    // the slot of "Horn"; it is the output the editor must keep when a template names one it
    // cannot offer.
    block.int32(68, 30).int32(72, 60).int32(76, 5).byte(80, 3).byte(81, 3).byte(82, 0xFF);
    block.byte(83, 0);
    return configuration;
}

// One template file and what the editor should show after loading it. The selected item and the
// stored index are separate expectations, because an output can be kept without being in the list.
struct TemplateCase
{
    const char* name;
    const char* content;
    TTemplateLoad outcome;
    const char* inputName;
    const char* activeCount;
    const char* inactiveCount;
    // -1 when no item of the list matches the output.
    int activeItem;   // selected item of the active output box
    int activeIndex;  // the index OK would store
    int reset;        // 0 "Enabled", 1 "Disabled"
    int confirmation; // 0 "Enabled", 1 "Disabled"
};

// The flags run against the item order: AlarmAutoReset=0 selects item 1 "Disabled", and
// AlarmConfirmation=1 selects item 0 "Enabled". In the output box item 0 stores -1 and item 2
// stores 127. Index 40 is not listed, so nothing is selected and the decoded 3 remains. An
// inactive time of -7 is shown as -1, while 2147483647, the largest signed 32-bit number, passes
// unchanged. The first file names device type 2 and still loads into this module of type 4.
const TemplateCase kCases[] = {
    {"complete",
     "[@TOVR]\r\nDeviceType=2\r\n[DIN]\r\nName=Gate\r\nTextActive=a\r\nTextInactive=b\r\n"
     "TextTransition=c\r\nAlarmActiveTime=12\r\nAlarmInactiveTime=-1\r\nAlarmTransitionTime=3\r\n"
     "AlarmActiveIndex=127\r\nAlarmInactiveIndex=-1\r\nAlarmTransitionIndex=3\r\n"
     "AlarmAutoReset=0\r\nAlarmConfirmation=1\r\n",
     TTemplateLoad::Loaded, "Gate", "12", "-1", 2, 127, 1, 0},
    {"without a DIN section", "[Pulser]\r\nName=P\r\n", TTemplateLoad::Incomplete, "-error-", "0",
     "-1", 0, -1, 0, 1},
    {"an output this module does not list keeps the decoded one",
     "[DIN]\r\nName=Gate\r\nTextActive=a\r\nTextInactive=b\r\nTextTransition=c\r\n"
     "AlarmActiveTime=2147483647\r\nAlarmInactiveTime=-7\r\nAlarmTransitionTime=3\r\n"
     "AlarmActiveIndex=40\r\nAlarmInactiveIndex=-1\r\nAlarmTransitionIndex=3\r\n"
     "AlarmAutoReset=1\r\nAlarmConfirmation=0\r\n",
     TTemplateLoad::Loaded, "Gate", "2147483647", "-1", -1, 3, 0, 1},
};

TEST(StatusInputTemplates, LoadingFillsTheFieldsAndMarksTheChanges)
{
    QTemporaryDir folder;
    for (const TemplateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString fileName = folder.filePath(QStringLiteral("t.DIN.tovrcc"));
        QFile file(fileName);
        // All cases reuse one file name, so the content of the previous case has to be cut off.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closed before loading, so that the buffered text has reached the file.
        file.close();

        // A new module and editor for each case, since a template changes the fields and the next
        // case must start from the decoded values.
        auto configuration = StatusInputModule();
        TDinEditor editor;
        ASSERT_TRUE(editor.Open(*configuration, kSlot));
        QString message;
        EXPECT_EQ(editor.LoadTemplate(fileName, message), c.outcome);
        // A message must be there exactly when the outcome is anything but Loaded.
        EXPECT_EQ(message.isEmpty(), c.outcome == TTemplateLoad::Loaded) << message.toStdString();
        const TEditorFields& fields = editor.Fields();
        EXPECT_EQ(fields.Text(QStringLiteral("edtName")), QString::fromLatin1(c.inputName));
        EXPECT_EQ(fields.Text(QStringLiteral("edtSpinAlarmActiveCount")),
                  QString::fromLatin1(c.activeCount));
        EXPECT_EQ(fields.Text(QStringLiteral("edtSpinAlarmInactiveCount")),
                  QString::fromLatin1(c.inactiveCount));
        EXPECT_EQ(fields.Selected(QStringLiteral("cbbAlarmActiveOutputIndex")), c.activeItem);
        EXPECT_EQ(fields.Output(QStringLiteral("cbbAlarmActiveOutputIndex")).Index(),
                  c.activeIndex);
        EXPECT_EQ(fields.Selected(QStringLiteral("grpRadioAlarmReset")), c.reset);
        EXPECT_EQ(fields.Selected(QStringLiteral("grpRadioAlarmConfirmation")), c.confirmation);
        // Holds for the incomplete file as well: the decoded name "Door" is replaced by "Gate" or
        // by "-error-", and either counts as a change.
        EXPECT_TRUE(editor.Markers().Row(0).Changed);
        EXPECT_TRUE(editor.Markers().OkEnabled());
    }
}

TEST(StatusInputTemplates, ASavedTemplateLoadsBackUnchanged)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("round.DIN.tovrcc"));
    auto configuration = StatusInputModule();
    TDinEditor editor;
    ASSERT_TRUE(editor.Open(*configuration, kSlot));
    QString message;
    // Saved straight after opening, so the file holds the decoded values and loading it must mark
    // nothing as changed.
    ASSERT_TRUE(editor.SaveTemplate(fileName, message)) << message.toStdString();
    EXPECT_EQ(editor.LoadTemplate(fileName, message), TTemplateLoad::Loaded);
    EXPECT_FALSE(editor.Markers().AnyChanged());
    // An empty optional means that OK had nothing to object to.
    ASSERT_FALSE(editor.Ok().has_value());
    // A second module from the same builder is the reference. Comparing whole blocks also catches
    // bytes that decoding and encoding would alter without any field showing it.
    auto untouched = StatusInputModule();
    EXPECT_EQ(configuration->TOVR_Components[kSlot].ComponentConfiguration,
              untouched->TOVR_Components[kSlot].ComponentConfiguration);
}

TEST(StatusInputTemplates, SavingOverATemplateKeepsWhatTheEditorDoesNotWrite)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("kept.DIN.tovrcc"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Holds what a save could easily drop: a comment line, a key the editor does not know and a
    // foreign section.
    file.write("; made by hand\r\n[DIN]\r\nName=Old\r\nNote=keep me\r\n\r\n[Site]\r\n"
               "Room=cellar\r\n");
    file.close();
    auto configuration = StatusInputModule();
    TDinEditor editor;
    ASSERT_TRUE(editor.Open(*configuration, kSlot));
    QString message;
    ASSERT_TRUE(editor.SaveTemplate(fileName, message)) << message.toStdString();
    // Reads the file inside a lambda, so the handle is closed before the checks. A file that
    // cannot be opened gives empty text, and the checks below then fail.
    const MemIniFile saved(QString::fromLatin1([&] {
        QFile read(fileName);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }()));
    // The new name has to take the place of "Old" on the same line, not be appended at the end of
    // the section.
    EXPECT_TRUE(
        saved.text().startsWith(QStringLiteral("; made by hand\r\n[DIN]\r\nName=Door\r\n")));
    EXPECT_EQ(saved.ReadString("DIN", "Note", ""), QStringLiteral("keep me"));
    EXPECT_EQ(saved.ReadString("Site", "Room", ""), QStringLiteral("cellar"));
    EXPECT_EQ(saved.ReadString("DIN", "TextTransition", ""), QStringLiteral("moves"));
    // Saving must leave no temporary or backup file beside the template.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.DIN.tovrcc"});
}

} // namespace
