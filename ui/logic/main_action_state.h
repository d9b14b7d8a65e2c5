#pragma once
// Which actions of the main window are enabled: the three instrument categories (device, data and
// settings control) around instrument operations and the instrument chooser's selection, the
// clock action by the registration service's configuration, Clear Login by the stored login, and
// Save, Save Copy, Export and Print by the source of the active data set.
//
// An instrument operation pumps events (read-out progress, modal dialogs), so a refresh tick or a
// choice in the chooser can arrive while it runs. Until the access routine's after-hook nothing
// but that hook enables the instrument actions again, so no second operation can start inside the
// first, and closing the program is refused.

#include "core/model/records.h"

// What the chooser shows when the actions are re-evaluated.
struct TInstrumentChoice
{
    bool HasEntries = false;
    int SelectedState = 0; // state of the selected entry: 1 available, 3 reserved by this program
    bool HasMarked = false;
    int FirstMarkedState = 0;
    // A login window is stored for the first marked instrument and holds a login.
    bool FirstMarkedLoginStored = false;
    // The reservation left the chooser switched on (not: the running operation disabled it).
    bool FrameEnabled = true;
    // The registration service sets the instruments' clocks itself.
    bool ClockSetAutomatically = false;
};

constexpr int kInstrumentStateAvailable = 1;
constexpr int kInstrumentStateReserved = 3;

struct TFileActionStates
{
    bool Save = false;
    bool SaveCopy = false;
    bool Export = false;
    bool Print = false;

    bool operator==(const TFileActionStates&) const = default;
};

class TMainActionState
{
public:
    // Every action of the three categories (device, data, settings control).
    bool instrumentActionsEnabled() const { return instrumentActions_; }
    bool timeEnabled() const { return instrumentActions_ && timeEnabled_; }
    bool timeVisible() const { return timeVisible_; }
    // The clock action carries the hint that the service sets the clock.
    bool timeHintAutomatic() const { return timeHintAutomatic_; }
    bool userClearEnabled() const { return instrumentActions_ && userClear_; }
    bool frameEnabled() const { return frameEnabled_; }
    const TFileActionStates& fileActions() const { return files_; }

    // The access routine's before-hook; operations may nest.
    void beforeExecute();
    // The access routine's after-hook: once the outermost operation ends, re-evaluate.
    void afterExecute(const TInstrumentChoice& choice);
    bool operationRunning() const { return running_ > 0; }
    // Closing the program is refused while an instrument operation runs.
    bool mayClose() const { return !operationRunning(); }

    // A selection in the chooser or a state change of the selected instrument. Ignored while an
    // operation runs.
    void update(const TInstrumentChoice& choice);

    // The active page or card changed: the source of the active data set (fstNone when the active
    // page is no instrument page).
    void activeDataChanged(TFileSourceType source);

private:
    void evaluate(const TInstrumentChoice& choice);

    int running_ = 0;
    // At start the instrument actions are enabled until the first evaluation; Clear Login is not.
    bool instrumentActions_ = true;
    bool timeEnabled_ = true;
    bool timeVisible_ = true;
    bool timeHintAutomatic_ = false;
    bool userClear_ = false;
    bool frameEnabled_ = true;
    TFileActionStates files_;
};

// Index of the next or previous of `count` items (pages, cards), wrapping around; -1 for none.
int CycleIndex(int index, int count, int step);
