#pragma once
// Choosing a result source inside an instrument's configuration (one component, one of its
// results, one item of that result) and turning a stored source back into a caption. The
// picker window (modules/windows/result_selection_form.h) shows the tree built here and keeps
// the indices in its items.
//
// Component indices are read only within the slots that exist: an index at or above the
// module's ComponentCount or above the last slot (61) names no component, so a damaged
// ComponentCount never reads past the configuration.

#include "core/model/records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Availability masks of the callers.
constexpr std::uint8_t kCurrentLoopSourceMask = 4;
constexpr std::uint8_t kCalculatorSourceMask = 16;
constexpr std::uint8_t kRegulatorSourceMask = 32;

// Items of a result: 0 Recent, 1 Average, 2 Minimum, 3 Maximum.
constexpr int kResultItemCount = 4;
const std::array<QString, kResultItemCount>& ResultItemNames();

struct TComponentResultText
{
    QString Name;
    QString Unit;
    int Count = 0; // the component's number of results
};
// Name and unit of result `resultIndex` of the component in slot `componentIndex` (empty when
// the component has no such result) and the component's number of results; types without
// results, and slots beyond the last, give count 0.
TComponentResultText GetComponentResultText(const TTOVR_Configuration& configuration,
                                            int componentIndex, std::uint8_t resultIndex);

// True, with the component's name, when the index names a component of the module whose
// availability (low byte) shares a bit with `mask`.
bool IsSelectableComponent(int index, const TTOVR_Configuration& configuration, std::uint8_t mask,
                           QString& name);

// "T1: Temp [°C] > Average"; "Invalid component index" for a component above 61 (-1 is stored
// as 255), "?" for a result the component does not have, " > ?" for an item above 3.
QString GetResultSourceText(std::uint8_t component, std::uint8_t result, std::uint8_t item,
                            const TTOVR_Configuration& configuration);

struct TResultTreeResult
{
    QString Caption; // "Temp [°C]"
};

struct TResultTreeComponent
{
    std::int8_t ComponentIndex = -1;
    QString Caption; // "3: T1"
    std::vector<TResultTreeResult> Results;
};

// Every selectable component in index order with its results; the four items under each
// result are ResultItemNames().
std::vector<TResultTreeComponent> FillResultTree(const TTOVR_Configuration& configuration,
                                                 std::uint8_t mask);

struct TResultSource
{
    std::int8_t Component = -1; // -1: nothing chosen
    std::uint8_t Result = 0;
    std::uint8_t Item = 0;
    QString Caption; // "component/result/item" as the picker's labels show them
};

// What the picker shows and returns while the user clicks through its tree.
class TResultSelection
{
public:
    explicit TResultSelection(std::vector<TResultTreeComponent> tree);

    const std::vector<TResultTreeComponent>& Tree() const { return tree_; }

    // An item node: the source becomes complete. Positions outside the tree are ignored.
    void SelectItem(std::size_t componentPosition, std::size_t resultPosition, int item);
    // A result node: the selection becomes incomplete again.
    void SelectResult();

    bool Complete() const { return source_.Component >= 0; }
    QString ComponentLabel() const;
    const QString& ResultLabel() const { return resultLabel_; }
    const QString& ItemLabel() const { return itemLabel_; }
    // The chosen source with its caption; call only when Complete().
    TResultSource Source() const;

private:
    std::vector<TResultTreeComponent> tree_;
    TResultSource source_;
    QString componentLabel_;
    QString resultLabel_;
    QString itemLabel_;
};
