/*
 * Checks which main window actions are enabled for a given instrument choice, active data set and
 * running operation. A TInstrumentChoice is a snapshot handed to update() or afterExecute(), while
 * activeDataChanged() sets the file actions separately. beforeExecute() and afterExecute() bracket
 * an operation and must pair up; as long as one is open, update() cannot enable the instrument
 * actions and closing is refused.
 */
#include "ui/logic/main_action_state.h"

#include <gtest/gtest.h>

namespace {

// Gives the selected and the marked instrument the same state. Tests that need them to differ
// overwrite single fields afterwards.
TInstrumentChoice Selected(int state)
{
    TInstrumentChoice choice;
    choice.HasEntries = true;
    choice.SelectedState = state;
    choice.HasMarked = true;
    choice.FirstMarkedState = state;
    return choice;
}

} // namespace

TEST(MainActionState, InstrumentActionsFollowTheSelectedInstrumentsState)
{
    struct Case
    {
        const char* what;
        TInstrumentChoice choice;
        bool enabled;
    };
    // HasEntries is left at its default here, so the available state alone must not enable
    // anything.
    TInstrumentChoice empty;
    empty.SelectedState = kInstrumentStateAvailable; // a stale state of an emptied list
    const Case cases[] = {
        {"available", Selected(kInstrumentStateAvailable), true},
        {"unknown", Selected(0), false},
        {"reserved by another program", Selected(2), false},
        {"reserved by this program", Selected(kInstrumentStateReserved), false},
        {"no entries", empty, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMainActionState state;
        // File actions get their state from this call only, which lets the loop check that they
        // stay the same for every instrument state.
        state.activeDataChanged(fstDisk);
        state.update(c.choice);
        EXPECT_EQ(state.instrumentActionsEnabled(), c.enabled);
        EXPECT_EQ(state.timeEnabled(), c.enabled);
        // File actions do not depend on the instrument.
        EXPECT_TRUE(state.fileActions().SaveCopy);
    }
}

TEST(MainActionState, ClockAndClearLoginFollowServiceAndStoredLogin)
{
    struct Case
    {
        const char* what;
        bool clockAutomatic;
        bool marked;
        bool loginStored;
        bool timeEnabled;
        bool timeVisible;
        bool userClear;
    };
    // Clearing the login needs a marked instrument and a stored login together: the last row has
    // the login but no mark and stays disabled. An automatic clock both hides and disables the
    // manual time action.
    const Case cases[] = {
        {"clock set by hand, login stored", false, true, true, true, true, true},
        {"clock set by the service", true, true, false, false, false, false},
        {"no login stored", false, true, false, true, true, false},
        {"nothing marked", false, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TInstrumentChoice choice = Selected(kInstrumentStateAvailable);
        choice.ClockSetAutomatically = c.clockAutomatic;
        choice.HasMarked = c.marked;
        choice.FirstMarkedLoginStored = c.loginStored;
        TMainActionState state;
        state.update(choice);
        EXPECT_TRUE(state.instrumentActionsEnabled());
        EXPECT_EQ(state.timeEnabled(), c.timeEnabled);
        EXPECT_EQ(state.timeVisible(), c.timeVisible);
        EXPECT_EQ(state.timeHintAutomatic(), c.clockAutomatic);
        EXPECT_EQ(state.userClearEnabled(), c.userClear);
    }
}

// Before the first update() the instrument actions are already enabled, so a caller that must not
// offer them has to call update() first.
TEST(MainActionState, StartsWithInstrumentActionsButWithoutClearLogin)
{
    const TMainActionState state;
    EXPECT_TRUE(state.instrumentActionsEnabled());
    EXPECT_FALSE(state.userClearEnabled());
    EXPECT_EQ(state.fileActions(), TFileActionStates{});
    EXPECT_TRUE(state.mayClose());
}

TEST(MainActionState, NothingButTheAfterHookEnablesInstrumentActionsDuringAnOperation)
{
    TMainActionState state;
    const TInstrumentChoice available = Selected(kInstrumentStateAvailable);
    state.update(available);
    state.beforeExecute();
    EXPECT_FALSE(state.instrumentActionsEnabled());
    EXPECT_FALSE(state.mayClose());

    // A refresh tick, and the user choosing an available instrument in the chooser.
    state.update(available);
    // Going to reserved and back makes a real change of state during the operation, not just a
    // repeated snapshot, and even that must not enable the actions.
    state.update(Selected(kInstrumentStateReserved));
    state.update(available);
    EXPECT_FALSE(state.instrumentActionsEnabled());
    EXPECT_FALSE(state.mayClose());

    // The after-hook takes a fresh choice, because the one from before the operation may be out of
    // date by now.
    state.afterExecute(available);
    EXPECT_TRUE(state.instrumentActionsEnabled());
    EXPECT_TRUE(state.mayClose());
}

TEST(MainActionState, NestedOperationsKeepActionsDisabledUntilTheOutermostEnds)
{
    TMainActionState state;
    const TInstrumentChoice available = Selected(kInstrumentStateAvailable);
    // Two before-hooks raise the count to 2. The first after-hook brings it to 1, so actions stay
    // disabled and closing stays refused; the second brings it to 0 and the choice takes effect.
    state.beforeExecute();
    state.beforeExecute();
    state.afterExecute(available);
    EXPECT_FALSE(state.instrumentActionsEnabled());
    EXPECT_FALSE(state.mayClose());
    state.afterExecute(available);
    EXPECT_TRUE(state.instrumentActionsEnabled());

    // An after-hook without its before-hook re-evaluates and leaves the counter at zero.
    state.afterExecute(Selected(0));
    EXPECT_FALSE(state.instrumentActionsEnabled());
    // This also proves the counter did not drop below zero: an unbalanced count would make
    // update() behave as if an operation were still running.
    state.update(available);
    EXPECT_TRUE(state.instrumentActionsEnabled());
}

TEST(MainActionState, AnOperationEndingOnAnUnavailableInstrumentLeavesActionsDisabled)
{
    TMainActionState state;
    state.beforeExecute();
    state.afterExecute(Selected(2));
    EXPECT_FALSE(state.instrumentActionsEnabled());
    // Closing depends only on whether an operation is running, not on the state of the instrument.
    EXPECT_TRUE(state.mayClose());
}

// update() takes the frame's present state as input. The frame stays disabled only if it is
// already disabled and the marked instrument is reserved; an enabled frame is left enabled, and
// any other marked state enables it again.
TEST(MainActionState, AFrameDisabledForAReservedInstrumentStaysDisabled)
{
    struct Case
    {
        int markedState;
        bool frameEnabled;
        bool expected;
    };
    const Case cases[] = {
        {kInstrumentStateReserved, false, false},
        {kInstrumentStateReserved, true, true},
        {kInstrumentStateAvailable, false, true},
        {0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markedState);
        // The selected instrument stays available throughout, so the outcome can only follow from
        // the marked one.
        TInstrumentChoice choice = Selected(kInstrumentStateAvailable);
        choice.FirstMarkedState = c.markedState;
        choice.FrameEnabled = c.frameEnabled;
        TMainActionState state;
        state.update(choice);
        EXPECT_EQ(state.frameEnabled(), c.expected);
    }
}

TEST(MainActionState, FileActionsFollowTheActiveDataSetsSource)
{
    struct Case
    {
        TFileSourceType source;
        TFileActionStates expected;
    };
    const Case cases[] = {
        {fstNone, {false, false, false, false}},
        {fstDisk, {false, true, true, true}},
        {fstDevice, {true, false, true, true}},
    };
    // One object runs through all the cases, so flags must be cleared as well as set: the second
    // one is true for fstDisk and false again for fstDevice.
    TMainActionState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.source));
        state.activeDataChanged(c.source);
        EXPECT_EQ(state.fileActions(), c.expected);
    }
}

TEST(MainActionState, CyclingWrapsAroundBothWays)
{
    struct Case
    {
        int index;
        int count;
        int step;
        int expected;
    };
    // One step back from 0 of 3 gives 2. A bare remainder would not do, since -1 % 3 is -1 in C++.
    // With a count of 0 there is nothing to choose and the result is -1, without dividing by zero.
    const Case cases[] = {
        {0, 3, -1, 2}, {2, 3, 1, 0},  {1, 3, 1, 2},  {1, 3, -1, 0},
        {0, 1, 1, 0},  {0, 1, -1, 0}, {0, 0, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count << " step " << c.step);
        EXPECT_EQ(CycleIndex(c.index, c.count, c.step), c.expected);
    }
}
