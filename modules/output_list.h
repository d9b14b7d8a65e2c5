#pragma once
// The output boxes of the module editors: where an alarm or warning of a component goes. The
// items are "inactive" (-1), every component of the module whose availability has bit 3 set, in
// slot order (only slots below both ComponentCount and the last slot, so a damaged count never
// reads past the configuration), and for alarm outputs "STOP CYCLE" (127).
//
// A box may show a stored index that no item stands for (a component no longer listed): the
// box then shows the index as a number and keeps it, so nothing the user did not touch changes.

#include "core/model/records.h"

#include <QString>
#include <optional>
#include <vector>

constexpr int kInactiveOutput = -1;
constexpr int kStopCycleOutput = 127;
// Availability bit of a component that can serve as an output.
constexpr std::uint8_t kOutputComponentMask = 8;

struct TOutputItem
{
    QString Text;
    int Index = kInactiveOutput; // the output index the item stands for ("item data")
};

class TOutputList
{
public:
    TOutputList() = default;
    TOutputList(const TTOVR_Configuration& configuration, bool withStopCycle);

    const std::vector<TOutputItem>& Items() const { return items_; }
    QStringList Texts() const;

    // The three ways a box is read back; each gives no value when nothing matches.
    // By item number: 0 "inactive", the listed components counted from 1, then "STOP CYCLE".
    std::optional<int> IndexOfItemNumber(int item) const;
    // By the index an item carries (the box's item data): the same index, if an item has it.
    std::optional<int> IndexOfItemData(int index) const;
    // By a typed name: the item with that text, or a number typed as it is shown for an
    // unlisted index (0..127).
    std::optional<int> IndexOfTypedName(const QString& text) const;

    // The item number that stands for an index; -1 when none does.
    int ItemOf(int index) const;
    // What a box shows for a stored index: its item's text, else the index as a number.
    QString TextOf(int index) const;

private:
    std::vector<TOutputItem> items_;
};

// One output box: its list, the index it was opened with and the user's choice.
class TOutputChoice
{
public:
    TOutputChoice() = default;
    // `selectOpened`: select the item that stands for the stored index (when one does); else
    // the box opens without a selection and shows the stored index as text.
    TOutputChoice(TOutputList list, int storedIndex, bool selectOpened);

    const TOutputList& List() const { return list_; }
    int Selected() const { return selected_; } // -1: no item selected
    void Select(int item);
    // What the box shows while nothing is selected.
    QString Shown() const { return list_.TextOf(stored_); }
    // The chosen item's index, or the stored one while no item is selected.
    int Index() const;
    bool Changed() const { return Index() != stored_; }

private:
    TOutputList list_;
    int stored_ = kInactiveOutput;
    int selected_ = -1;
};
