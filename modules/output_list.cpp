/*
 * Builds the items of an output box and translates between item numbers, output indices and texts.
 * Item numbers are positions in items_, so the order in which the constructor adds the items
 * decides what they mean. TOutputChoice keeps the opened index beside the selection, which lets a
 * box with no matching item still return its stored value.
 */
#include "modules/output_list.h"

#include "modules/captions.h"
#include "modules/result_selection.h"

#include <QStringList>

TOutputList::TOutputList(const TTOVR_Configuration& configuration, bool withStopCycle)
{
    items_.push_back({C_S_Inactive(), kInactiveOutput});
    for (int index = 0; index < kComponentSlots; ++index) {
        QString name;
        // The item carries the slot, not its own position: when only slots 2 and 5 qualify, item 2
        // stands for index 5.
        if (IsSelectableComponent(index, configuration, kOutputComponentMask, name))
            items_.push_back({name, index});
    }
    if (withStopCycle)
        items_.push_back({C_S_StopCycle(), kStopCycleOutput});
}

QStringList TOutputList::Texts() const
{
    QStringList texts;
    for (const TOutputItem& item : items_)
        texts << item.Text;
    return texts;
}

std::optional<int> TOutputList::IndexOfItemNumber(int item) const
{
    if (item < 0 || std::size_t(item) >= items_.size())
        return std::nullopt;
    return items_[std::size_t(item)].Index;
}

std::optional<int> TOutputList::IndexOfItemData(int index) const
{
    if (ItemOf(index) < 0)
        return std::nullopt;
    return index;
}

std::optional<int> TOutputList::IndexOfTypedName(const QString& text) const
{
    // Names are compared before numbers, so typing "5" picks a component named "5", whatever its
    // slot. Of equal names the first wins.
    for (const TOutputItem& item : items_) {
        if (item.Text == text)
            return item.Index;
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // A number is accepted even if no item has it, but "-1" is not: inactive can be typed only by
    // its text.
    if (ok && number >= 0 && number <= kStopCycleOutput)
        return number;
    return std::nullopt;
}

int TOutputList::ItemOf(int index) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].Index == index)
            return int(i);
    }
    return -1;
}

QString TOutputList::TextOf(int index) const
{
    const int item = ItemOf(index);
    return item >= 0 ? items_[std::size_t(item)].Text : QString::number(index);
}

TOutputChoice::TOutputChoice(TOutputList list, int storedIndex, bool selectOpened)
    : list_(std::move(list)), stored_(storedIndex)
{
    if (selectOpened)
        selected_ = list_.ItemOf(storedIndex);
}

void TOutputChoice::Select(int item)
{
    // Keeps selected_ at -1 or at an existing item, which Index() relies on when it dereferences
    // the lookup.
    selected_ = list_.IndexOfItemNumber(item) ? item : -1;
}

int TOutputChoice::Index() const
{
    return selected_ >= 0 ? *list_.IndexOfItemNumber(selected_) : stored_;
}
