// The editor kit: numbers shown in the regional format and read back the one way the validators
// read them, values nobody edited kept bit for bit, the output boxes with their three read-backs,
// and the changed and error markers with the OK rule.

#include "config_blocks.h"
#include "core/text/format_settings.h"
#include "modules/edit_markers.h"
#include "modules/editor_fields.h"
#include "modules/output_list.h"

#include <bit>
#include <gtest/gtest.h>

namespace {

// Drives the editor parts without any window: this table describes the controls, a field set
// opens, edits and reads them, and output lists are built from a prepared configuration. Numbers
// are opened first, then edited, then read with the original value at hand, so an untouched field
// can return it exactly. The regional format is process-wide state, which a scope guard changes
// and puts back. The marker tests then check how the states of single rows decide whether OK is
// enabled.
const TEditorField kFields[] = {
    {"NameEdit", "Name", 0, TFieldType::Text, 0, 16},
    {"FactorEdit", "Factor", 16, TFieldType::Real, -1e6, 1e6, "", ffFixed, 8, 6},
    {"CountEdit", "Count", 20, TFieldType::Integer, -1, 100},
    {"OutputBox", "Output", 24, TFieldType::Output},
};

// Scope guard for the process-wide number format. The old settings are saved in the initialiser
// list, before the constructor body replaces them, and the destructor restores them even when a
// test leaves early.
class RegionalFormat
{
public:
    explicit RegionalFormat(QChar decimal) : previous_(RegionalFormatSettings())
    {
        TFormatSettings settings;
        settings.DecimalSeparator = decimal;
        // The two separators must differ, otherwise a comma could mean either: a decimal comma
        // gets a point for thousands, anything else gets a comma.
        settings.ThousandSeparator =
            decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        SetRegionalFormatSettings(settings);
    }
    ~RegionalFormat() { SetRegionalFormatSettings(previous_); }

private:
    TFormatSettings previous_;
};

TEST(EditorFields, ReadsTypedNumbersAsTheValidatorsDoInEveryRegion)
{
    struct Case
    {
        char decimal;
        const char* typed;
        float expected;
    };
    // Comma and point both mark decimals in both regions, so "1,5" is 1.5 even where the comma
    // separates thousands. Empty text reads as zero.
    const Case cases[] = {
        {'.', "1,5", 1.5f}, {'.', "1.5", 1.5f},      {',', "1,5", 1.5f},        {',', "1.5", 1.5f},
        {',', "", 0.0f},    {'.', "-2e3", -2000.0f}, {',', "0,0000004", 4e-7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.decimal) + " " + c.typed);
        // Declared before the fields so that the format outlives them and still holds when the
        // number is read.
        RegionalFormat region{QLatin1Char(c.decimal)};
        TEditorFields fields(kFields);
        // Opened with 7, a value no case expects, so an edit that was ignored shows up as a wrong
        // result.
        fields.OpenNumber(QStringLiteral("FactorEdit"), 7.0);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(fields.Edit(QStringLiteral("FactorEdit"), typed, int(typed.size())).Text, typed);
        EXPECT_EQ(fields.Single(QStringLiteral("FactorEdit"), 7.0f), c.expected);
    }
}

TEST(EditorFields, ShowsNumbersInTheRegionalFormat)
{
    RegionalFormat region{QLatin1Char(',')};
    TEditorFields fields(kFields);
    fields.OpenNumber(QStringLiteral("FactorEdit"), 1234.5);
    // Six decimals come from the table's last number for this field; no thousand separator appears
    // in the text.
    EXPECT_EQ(fields.Text(QStringLiteral("FactorEdit")), QStringLiteral("1234,500000"));
}

TEST(EditorFields, AValueNobodyEditedKeepsItsBits)
{
    // Six decimals show all three as rounded texts; each must come back unchanged.
    const float values[] = {4e-7f, 1.23456789f, -3.4e38f, std::bit_cast<float>(0x00000001u)};
    for (float value : values) {
        SCOPED_TRACE(value);
        TEditorFields fields(kFields);
        fields.OpenNumber(QStringLiteral("FactorEdit"), value);
        // The text alone can't give the value back: 4e-7 with six decimals shows as zero. Single
        // therefore has to return the value passed to it while the text is still the one first
        // shown. Comparing bits demands the identical float, not merely a close one.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fields.Single(QStringLiteral("FactorEdit"), value)),
                  std::bit_cast<std::uint32_t>(value));
        // Typing and typing back the shown text is no edit either.
        const QString shown = fields.Text(QStringLiteral("FactorEdit"));
        // The field really changes here and is then put back, so what counts is the comparison
        // with the first shown text, not whether an edit took place.
        fields.Edit(QStringLiteral("FactorEdit"), shown + QLatin1Char('1'), int(shown.size()) + 1);
        fields.Edit(QStringLiteral("FactorEdit"), shown, int(shown.size()));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fields.Single(QStringLiteral("FactorEdit"), value)),
                  std::bit_cast<std::uint32_t>(value));
    }
}

TEST(EditorFields, ARefusedKeystrokeKeepsTheLastValidText)
{
    TEditorFields fields(kFields);
    fields.OpenNumber(QStringLiteral("CountEdit"), 12);
    const TEditValidation outcome =
        fields.Edit(QStringLiteral("CountEdit"), QStringLiteral("12x"), 3);
    EXPECT_TRUE(outcome.Restored);
    EXPECT_EQ(fields.Text(QStringLiteral("CountEdit")), QStringLiteral("12"));
}

TEST(EditorFields, OkRefusesANumberOutsideItsRange)
{
    struct Case
    {
        const char* typed;
        bool refused;
    };
    // Both ends of the range -1 to 100 are allowed. Empty text passes as well.
    const Case cases[] = {{"100", false}, {"101", true}, {"-1", false}, {"-2", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TEditorFields fields(kFields);
        fields.OpenNumber(QStringLiteral("CountEdit"), 5);
        // Typing an out-of-range number is not refused here; only CheckAll compares it with the
        // limits, since a user may pass through such values while typing.
        fields.Edit(QStringLiteral("CountEdit"), QString::fromLatin1(c.typed), 0);
        const std::optional<TRefusedField> refused = fields.CheckAll();
        EXPECT_EQ(refused.has_value(), c.refused);
        if (refused) {
            EXPECT_EQ(refused->Control, QStringLiteral("CountEdit"));
            EXPECT_TRUE(refused->Message.contains(QStringLiteral("Count")));
        }
    }
}

TEST(EditorFields, AnUnknownControlNameIsAnError)
{
    TEditorFields fields(kFields);
    // A misspelt control name must fail loudly instead of reading as an empty field.
    EXPECT_THROW(fields.Text(QStringLiteral("NoSuchEdit")), std::out_of_range);
}

// Slots 0, 2 and 5 may serve as outputs; slot 1 may not; slot 61 lies beyond ComponentCount.
std::unique_ptr<TTOVR_Configuration> OutputConfiguration(std::uint32_t componentCount = 6)
{
    auto configuration = MakeConfiguration(4);
    configuration->TOVR_ModuleID.ComponentCount = componentCount;
    // Each pair is a slot and its availability bits. 8 and 0xFF make a component an output while 1
    // does not, so further bits beside the needed one do no harm.
    const std::pair<int, std::uint64_t> slots[] = {{0, 8}, {1, 1}, {2, 0xFF}, {5, 8}, {61, 8}};
    for (const auto& [slot, availability] : slots) {
        TComponentInformation& component = configuration->TOVR_Components[std::size_t(slot)];
        component.ComponentName = QStringLiteral("C%1").arg(slot);
        component.ComponentAvailability = availability;
    }
    return configuration;
}

TEST(OutputList, ListsInactiveTheOutputComponentsAndStopCycle)
{
    struct Case
    {
        std::uint32_t componentCount;
        bool stopCycle;
        QStringList texts;
    };
    // The order is fixed: "inactive" first, then the components by rising slot, then "STOP CYCLE"
    // if asked for. Slot 61 appears only when the count reaches past it.
    const Case cases[] = {
        {6, true, {"inactive", "C0", "C2", "C5", "STOP CYCLE"}},
        {6, false, {"inactive", "C0", "C2", "C5"}},
        // A damaged count reads no further than the last slot.
        {200, false, {"inactive", "C0", "C2", "C5", "C61"}},
        {0, true, {"inactive", "STOP CYCLE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.componentCount);
        const TOutputList list(*OutputConfiguration(c.componentCount), c.stopCycle);
        EXPECT_EQ(list.Texts(), c.texts);
    }
}

TEST(OutputList, ReadsABoxBackByItemNumberItemDataAndTypedName)
{
    const TOutputList list(*OutputConfiguration(), true);
    struct Case
    {
        int itemNumber;
        std::optional<int> byNumber;
        int itemData;
        std::optional<int> byData;
        const char* typed;
        std::optional<int> byName;
    };
    // The items stand at positions 0 to 4 for the indexes -1, 0, 2, 5 and 127, so position 3 reads
    // back as slot 5. The three read-backs differ for an unlisted slot: 61 as item data is
    // refused, but typed as a number it is accepted. "C1" is refused because that slot is not in
    // the list, and 128 is refused both ways.
    const Case cases[] = {
        {0, -1, -1, -1, "inactive", -1},
        {2, 2, 2, 2, "C2", 2},
        {3, 5, 1, std::nullopt, "C1", std::nullopt},
        {4, 127, 127, 127, "STOP CYCLE", 127},
        {5, std::nullopt, 61, std::nullopt, "61", 61},
        {-1, std::nullopt, 128, std::nullopt, "128", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemNumber);
        EXPECT_EQ(list.IndexOfItemNumber(c.itemNumber), c.byNumber);
        EXPECT_EQ(list.IndexOfItemData(c.itemData), c.byData);
        EXPECT_EQ(list.IndexOfTypedName(QString::fromLatin1(c.typed)), c.byName);
    }
}

TEST(OutputChoice, AStoredIndexNoItemStandsForIsShownAsItsNumberAndKept)
{
    struct Case
    {
        int stored;
        bool selectOpened;
        int selected;
        const char* shown;
    };
    // The second column decides whether the matching item is selected on opening: stored 5 gives
    // item 3 or -1, with "C5" shown either way. Slots 1 and 40 have no item, so their plain
    // numbers are shown and nothing is selected.
    const Case cases[] = {
        {5, true, 3, "C5"},    {5, false, -1, "C5"},      {1, true, -1, "1"},
        {40, false, -1, "40"}, {-1, true, 0, "inactive"}, {127, true, 4, "STOP CYCLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const TOutputChoice choice(TOutputList(*OutputConfiguration(), true), c.stored,
                                   c.selectOpened);
        EXPECT_EQ(choice.Selected(), c.selected);
        EXPECT_EQ(choice.Shown(), QString::fromLatin1(c.shown));
        // Opening must not alter the stored index, even one without an item, or saving an
        // untouched dialog would change the configuration.
        EXPECT_EQ(choice.Index(), c.stored);
        EXPECT_FALSE(choice.Changed());
    }
    TOutputChoice choice(TOutputList(*OutputConfiguration(), true), 40, false);
    // Item 1 is C0, so the unlisted 40 gives way to slot 0 only once the user picks something.
    choice.Select(1);
    EXPECT_EQ(choice.Index(), 0);
    EXPECT_TRUE(choice.Changed());
}

TEST(EditMarkers, TheTooLongMessageNamesTheMaximumAndTheLength)
{
    EXPECT_EQ(MarkerTooLongText(16, 17),
              QStringLiteral("Text is too long, Max Lenght is: 16, Current Lenght is: 17"));
}

TEST(EditMarkers, OkOnlyWhileSomethingChangedAndNothingIsWrong)
{
    struct Case
    {
        bool changed0;
        const char* error1;
        bool enabled;
        const char* hint;
    };
    // The change sits in row 0 and the error in row 1, which shows that the rule looks across
    // rows. An error takes precedence in the hint, even when nothing has changed.
    const Case cases[] = {
        {false, "", false, "Nothing has changed"},
        {true, "", true, "Save changes to the main config in memory"},
        {true, "bad", false, "There are errors."},
        {false, "bad", false, "There are errors."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        TEditMarkers markers(2);
        markers.SetRow(0, c.changed0);
        markers.SetRow(1, false, QString::fromLatin1(c.error1));
        EXPECT_EQ(markers.OkEnabled(), c.enabled);
        EXPECT_EQ(markers.OkHint(), QString::fromLatin1(c.hint));
        // A non-empty error text is what makes a row wrong; there is no separate flag to set.
        EXPECT_EQ(markers.Row(1).Wrong, *c.error1 != 0);
    }
}

TEST(EditMarkers, AnUnreadableNumberMarksBothAndKeepsTheChangedState)
{
    TEditMarkers markers(2);
    markers.SetUnreadable(1);
    EXPECT_TRUE(markers.Row(1).Changed);
    EXPECT_TRUE(markers.Row(1).Wrong);
    EXPECT_EQ(markers.Row(1).ErrorHint, QStringLiteral("Invalid content."));
    EXPECT_FALSE(markers.OkEnabled());
    // The row displays a change marker, yet AnyChanged still reports the earlier state: unreadable
    // content can't be compared, so it does not count as a change.
    EXPECT_FALSE(markers.AnyChanged());
}

} // namespace
