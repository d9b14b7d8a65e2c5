/*
 * Keeps the enabled states of the main window's actions as plain flags. A nesting counter brackets
 * instrument operations: while it is above zero, update() is ignored, and the afterExecute() that
 * brings it back to zero evaluates the choice passed to it. The file actions follow the data
 * source alone, independent of the counter.
 */
#include "ui/logic/main_action_state.h"

void TMainActionState::beforeExecute()
{
    ++running_;
    instrumentActions_ = false;
}

void TMainActionState::afterExecute(const TInstrumentChoice& choice)
{
    // An unmatched call must not push the counter below zero, or the next operation would not
    // count as running.
    if (running_ > 0)
        --running_;
    if (running_ == 0)
        evaluate(choice);
}

void TMainActionState::update(const TInstrumentChoice& choice)
{
    if (!operationRunning())
        evaluate(choice);
}

void TMainActionState::evaluate(const TInstrumentChoice& choice)
{
    if (choice.HasEntries && choice.SelectedState == kInstrumentStateAvailable) {
        instrumentActions_ = true;
        timeEnabled_ = !choice.ClockSetAutomatically;
        timeVisible_ = !choice.ClockSetAutomatically;
        if (choice.ClockSetAutomatically)
            timeHintAutomatic_ = true;
        userClear_ = choice.HasMarked && choice.FirstMarkedLoginStored;
    } else {
        // The clock and login flags keep their last values; their enabled getters also require
        // instrumentActions_.
        instrumentActions_ = false;
    }
    // A frame that a reservation switched off stays so while the instrument is reserved.
    frameEnabled_ = !(choice.FirstMarkedState == kInstrumentStateReserved && !choice.FrameEnabled);
}

void TMainActionState::activeDataChanged(TFileSourceType source)
{
    files_ = {};
    files_.Save = source == fstDevice;
    files_.SaveCopy = source == fstDisk;
    files_.Export = source != fstNone;
    files_.Print = source != fstNone;
}

int CycleIndex(int index, int count, int step)
{
    if (count <= 0)
        return -1;
    // In C++ the remainder of a negative number is negative, hence the added count: index 0, count
    // 5, step -1 gives -1, then 4.
    return ((index + step) % count + count) % count;
}
