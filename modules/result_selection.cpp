/*
 * Lists the components and results that can serve as a source, and tracks which one the user has
 * clicked. FillResultTree() filters the slots by an availability mask and builds the tree that
 * TResultSelection takes over; clicks arrive as positions in that tree and are turned back into
 * slot indices. The same lookups also produce captions for sources already stored.
 */
#include "modules/result_selection.h"

#include "core/i18n/translate.h"
#include "evaluation/component_results.h"

#include <QStringList>

namespace {

// Typed as a byte to compare directly with the unsigned component index of GetResultSourceText().
constexpr std::uint8_t kLastComponentSlot = kComponentSlots - 1;

// The sign is tested before the cast, which would turn -1 into a huge unsigned number.
bool isModuleComponent(int index, const TTOVR_Configuration& configuration)
{
    return index >= 0 && index < kComponentSlots &&
           std::uint32_t(index) < configuration.TOVR_ModuleID.ComponentCount;
}

QString resultCaption(const TComponentResultText& text)
{
    return text.Name + QStringLiteral(" [") + text.Unit + QLatin1Char(']');
}

} // namespace

// The order is the stored item code. The array is built once, so the returned reference stays
// valid.
const std::array<QString, kResultItemCount>& ResultItemNames()
{
    static const std::array<QString, kResultItemCount> names{
        QStringLiteral("Recent"), QStringLiteral("Average"), QStringLiteral("Minimum"),
        QStringLiteral("Maximum")};
    return names;
}

TComponentResultText GetComponentResultText(const TTOVR_Configuration& configuration,
                                            int componentIndex, std::uint8_t resultIndex)
{
    // Checked before the index is narrowed to a byte, where 256 would become 0 and name the first
    // slot.
    if (componentIndex < 0 || componentIndex >= kComponentSlots)
        return {};
    const TResultName name =
        GetComponentResultName(std::uint8_t(componentIndex), resultIndex, configuration);
    return {name.Value, name.Unit, name.Count};
}

bool IsSelectableComponent(int index, const TTOVR_Configuration& configuration, std::uint8_t mask,
                           QString& name)
{
    if (!isModuleComponent(index, configuration))
        return false;
    const TComponentInformation& component = configuration.TOVR_Components[std::size_t(index)];
    // Only the low byte counts: with mask 32, availability 0x120 passes and 0x200 does not. `name`
    // is left alone on refusal.
    if ((component.ComponentAvailability & 0xFF & mask) == 0)
        return false;
    name = component.ComponentName;
    return true;
}

QString GetResultSourceText(std::uint8_t component, std::uint8_t result, std::uint8_t item,
                            const TTOVR_Configuration& configuration)
{
    if (component > kLastComponentSlot)
        return QStringLiteral("Invalid component index");
    QString text = configuration.TOVR_Components[component].ComponentName + QStringLiteral(": ");
    const TComponentResultText resultText =
        GetComponentResultText(configuration, component, result);
    // An unknown result or item becomes "?" on its own, so the other parts stay readable.
    text += result < resultText.Count ? resultCaption(resultText) : QStringLiteral("?");
    text += QStringLiteral(" > ");
    text += item < kResultItemCount ? ResultItemNames()[item] : QStringLiteral("?");
    return text;
}

std::vector<TResultTreeComponent> FillResultTree(const TTOVR_Configuration& configuration,
                                                 std::uint8_t mask)
{
    std::vector<TResultTreeComponent> tree;
    for (int index = 0; index < kComponentSlots; ++index) {
        QString name;
        if (!IsSelectableComponent(index, configuration, mask, name))
            continue;
        TResultTreeComponent node;
        node.ComponentIndex = std::int8_t(index);
        node.Caption = QString::number(index) + QStringLiteral(": ") + name;
        // Result 0 is asked for only to learn the count; a component with no results still gets a
        // node, with nothing under it.
        const int count = GetComponentResultText(configuration, index, 0).Count;
        for (int result = 0; result < count; ++result)
            node.Results.push_back({resultCaption(
                GetComponentResultText(configuration, index, std::uint8_t(result)))});
        tree.push_back(std::move(node));
    }
    return tree;
}

TResultSelection::TResultSelection(std::vector<TResultTreeComponent> tree) : tree_(std::move(tree))
{
}

// All checks come before the first write, so an ignored click leaves the earlier selection whole.
// The position in the tree is not the slot: if only slots 0 and 3 are selectable, position 1 means
// slot 3. Result positions do equal result indices, as FillResultTree() adds them all from 0.
void TResultSelection::SelectItem(std::size_t componentPosition, std::size_t resultPosition,
                                  int item)
{
    if (componentPosition >= tree_.size() || item < 0 || item >= kResultItemCount)
        return;
    const TResultTreeComponent& component = tree_[componentPosition];
    if (resultPosition >= component.Results.size())
        return;
    source_.Component = component.ComponentIndex;
    source_.Result = std::uint8_t(resultPosition);
    source_.Item = std::uint8_t(item);
    componentLabel_ = component.Caption;
    resultLabel_ = component.Results[resultPosition].Caption;
    itemLabel_ = ResultItemNames()[std::size_t(item)];
}

void TResultSelection::SelectResult()
{
    // Resetting the component is enough, since Complete() looks at nothing else; the old result
    // and item numbers stay behind unused.
    source_.Component = -1;
    componentLabel_.clear();
    resultLabel_.clear();
    itemLabel_.clear();
}

QString TResultSelection::ComponentLabel() const
{
    return Complete() ? componentLabel_
                      : translate(QStringLiteral("TResultSelectionForm"),
                                  QStringLiteral("Selection incomplete!"));
}

TResultSource TResultSelection::Source() const
{
    TResultSource source = source_;
    // The caption is joined from the current labels at each call, for example "3: T1/Temp
    // [°C]/Average".
    source.Caption = QStringList{componentLabel_, resultLabel_, itemLabel_}.join(QLatin1Char('/'));
    return source;
}
