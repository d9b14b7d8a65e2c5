// Choosing a result source: the tree of selectable components, the captions of stored sources
// and the picker's rules while the user clicks.

#include "modules/result_selection.h"
#include "source_configuration.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Reduces a node to its result captions, so that number, order and wording can be checked in one
// comparison.
QStringList ResultCaptions(const TResultTreeComponent& node)
{
    QStringList captions;
    for (const TResultTreeResult& result : node.Results)
        captions << result.Caption;
    return captions;
}

TEST(ResultTree, ListsTheComponentsThatPassTheMaskWithTheirResults)
{
    const auto configuration = MakeSourceConfiguration();
    const std::vector<TResultTreeComponent> tree =
        FillResultTree(*configuration, kCurrentLoopSourceMask);

    // Stops the test here if the size is wrong, because the lines below index the vector directly.
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].Caption, QStringLiteral("0: T1"));
    EXPECT_EQ(ResultCaptions(tree[0]), QStringList{QStringLiteral("Temp [°C]")});
    // A status input gives three results, each joining the input's name with one of its texts: two
    // in seconds and a count of transitions.
    EXPECT_EQ(ResultCaptions(tree[1]),
              (QStringList{QStringLiteral("Door-open [s]"), QStringLiteral("Door-shut [s]"),
                           QStringLiteral("Door-moves [0->1]")}));
    // The internal sensor is read like the other sensors.
    EXPECT_EQ(tree[2].Caption, QStringLiteral("2: Int"));
    EXPECT_EQ(ResultCaptions(tree[2]), QStringList{QStringLiteral("Batt [V]")});
    // A pulser has no results: listed without result nodes.
    EXPECT_EQ(tree[3].Caption, QStringLiteral("3: P"));
    EXPECT_TRUE(tree[3].Results.empty());

    const std::vector<TResultTreeComponent> calculatorTree =
        FillResultTree(*configuration, kCalculatorSourceMask);
    ASSERT_EQ(calculatorTree.size(), 1u);
    // A node keeps its slot number: this one is first in the tree at position 0 but still refers
    // to slot 4.
    EXPECT_EQ(calculatorTree[0].ComponentIndex, 4);

    // No component of the sample carries the regulator bit, and the outcome is an empty tree, not
    // an error.
    EXPECT_TRUE(FillResultTree(*configuration, kRegulatorSourceMask).empty());
}

TEST(ResultTree, NeverReadsPastTheLastSlotWhateverTheComponentCount)
{
    auto configuration = MakeSourceConfiguration();
    // The count is far beyond the slots that exist, so a loop trusting it alone would run off the
    // array.
    configuration->TOVR_ModuleID.ComponentCount = 200;
    // Marking the last slot proves both ends of the rule: it must still be reached, and nothing
    // may come after it.
    NameComponent(*configuration, kComponentSlots - 1, QStringLiteral("Last"),
                  kCurrentLoopSourceMask);

    const std::vector<TResultTreeComponent> tree =
        FillResultTree(*configuration, kCurrentLoopSourceMask);
    EXPECT_EQ(tree.back().ComponentIndex, kComponentSlots - 1);

    QString name;
    // The mask 0xFF rules out a refusal for lack of availability, which leaves the index as the
    // only reason.
    EXPECT_FALSE(IsSelectableComponent(kComponentSlots, *configuration, 0xFF, name));
    EXPECT_FALSE(IsSelectableComponent(-1, *configuration, 0xFF, name));
    EXPECT_TRUE(IsSelectableComponent(kComponentSlots - 1, *configuration, 4, name));
    EXPECT_EQ(name, QStringLiteral("Last"));
    // Within the slots, the module's own count still bounds the choice.
    configuration->TOVR_ModuleID.ComponentCount = 2;
    // Slot 2 is filled and was offered in the other test; with a count of 2 only the indexes 0 and
    // 1 remain selectable.
    EXPECT_FALSE(IsSelectableComponent(2, *configuration, 0xFF, name));
}

struct SourceTextCase
{
    const char* name;
    std::uint8_t component;
    std::uint8_t result;
    // 0 is the recent value, 1 the average, 2 the minimum and 3 the maximum, as the rows below
    // show.
    std::uint8_t item;
    const char* text;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SourceTextCase& row, std::ostream* os)
{
    *os << row.name;
}

class ResultSourceText : public ::testing::TestWithParam<SourceTextCase>
{
};

TEST_P(ResultSourceText, NamesAStoredSource)
{
    const auto configuration = MakeSourceConfiguration();
    const SourceTextCase& row = GetParam();
    EXPECT_EQ(GetResultSourceText(row.component, row.result, row.item, *configuration),
              QString::fromUtf8(row.text));
}

// Two kinds of failure are kept apart. A result or item that does not exist is replaced by "?" and
// the rest of the text stays, as in "T1: ? > Minimum", where T1 has a single result at index 0. A
// component index outside the slots leaves nothing to name, so the whole text is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultSourceText,
    ::testing::Values(SourceTextCase{"Average", 0, 0, 1, "T1: Temp [°C] > Average"},
                      SourceTextCase{"InternalSensor", 2, 0, 3, "Int: Batt [V] > Maximum"},
                      SourceTextCase{"LastStatusResult", 1, 2, 0, "DI: Door-moves [0->1] > Recent"},
                      SourceTextCase{"ResultBeyondTheCount", 0, 1, 2, "T1: ? > Minimum"},
                      SourceTextCase{"ComponentWithoutResults", 3, 0, 0, "P: ? > Recent"},
                      SourceTextCase{"UnknownItem", 0, 0, 4, "T1: Temp [°C] > ?"},
                      SourceTextCase{"NothingChosenStoredAs255", 255, 0, 0,
                                     "Invalid component index"},
                      SourceTextCase{"AboveTheLastSlot", 62, 0, 0, "Invalid component index"}));

TEST(ResultSelection, AnItemCompletesTheChoiceAndAResultNodeUndoesIt)
{
    const auto configuration = MakeSourceConfiguration();
    TResultSelection selection(FillResultTree(*configuration, kCurrentLoopSourceMask));
    EXPECT_FALSE(selection.Complete());
    EXPECT_EQ(selection.ComponentLabel(), QStringLiteral("Selection incomplete!"));

    // The positions count from zero: component 1 is "DI", its result 1 is "Door-shut [s]" and item
    // 2 is the minimum.
    selection.SelectItem(1, 1, 2);
    ASSERT_TRUE(selection.Complete());
    const TResultSource source = selection.Source();
    EXPECT_EQ(source.Component, 1);
    EXPECT_EQ(source.Result, 1);
    EXPECT_EQ(source.Item, 2);
    EXPECT_EQ(source.Caption, QStringLiteral("1: DI/Door-shut [s]/Minimum"));

    // Positions the tree does not have leave the choice as it was.
    selection.SelectItem(3, 0, 0);
    // The tree has four components, so 9 does not exist; items end at 3, so 4 is refused although
    // component 0 and result 0 are there. The call before these names the pulser, which has no
    // result 0.
    selection.SelectItem(9, 0, 0);
    selection.SelectItem(0, 0, 4);
    EXPECT_EQ(selection.Source().Caption, QStringLiteral("1: DI/Door-shut [s]/Minimum"));

    // Clicking a result node takes no position: whatever was chosen is dropped, and the labels
    // return to their initial state.
    selection.SelectResult();
    EXPECT_FALSE(selection.Complete());
    EXPECT_EQ(selection.ComponentLabel(), QStringLiteral("Selection incomplete!"));
    EXPECT_TRUE(selection.ResultLabel().isEmpty());
    EXPECT_TRUE(selection.ItemLabel().isEmpty());
}

} // namespace
