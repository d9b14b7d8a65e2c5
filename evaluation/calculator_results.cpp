// The calculator's result (component type 15): its formula over the results of other
// components of the same data record.

#include "evaluation/calculator_configuration.h"
#include "evaluation/calculator_formulas.h"
#include "evaluation/component_results.h"

#include <algorithm>
#include <array>

namespace {

// The calculator has a single result, so the exits of CalculateCalculatorResult all wrap it here.
TComponentResultList oneResult(const TResult& result)
{
    return {TComponentResultValue{result, TBasicData{}}};
}

// Index i in both arrays belongs to source i of TCalcSourceValues; entries from Count on are not
// filled.
struct TSourceRanges
{
    std::array<double, kCalcMaxSources> Minimum{};
    std::array<double, kCalcMaxSources> Maximum{};
};

// The values of the formula's sources; false when one is unassigned, absent from the record,
// lacks the result asked for, or has no valid result itself.
bool collectSources(const TCalculatorConfiguration& calculator, const TDataRecordLayout& layout,
                    const TTOVR_Configuration& configuration, ConstBytes record,
                    TCalculationNotices& notices, TCalcSourceValues& values, TSourceRanges& ranges)
{
    // The caller sets values.Count beforehand. A count of 0 succeeds without reading anything.
    // After a false return the sources before the failing one are already filled in, so the caller
    // must discard both structures.
    for (int i = 0; i < values.Count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const TCalcDataSource& source = calculator.DataSources[at];
        if (source.ComponentIndex == kCalcSourceUnassigned)
            return false;
        const int position = FindLayoutEntry(source.ComponentIndex, layout);
        if (position < 0)
            return false;
        // A calculator source is never a calculator itself: that type gives no results here.
        std::uint8_t count = 0;
        // The number of results written to count is not used; only the length of the list decides
        // whether the wanted result exists. A source type without results gives an empty list and
        // therefore fails the index check.
        const TComponentResultList results =
            CalculateComponentResult(layout.Entries[static_cast<std::size_t>(position)],
                                     configuration, record, count, notices);
        if (source.ResultIndex >= results.size())
            return false;
        const TResult& result = results[source.ResultIndex].Result;
        if (result.Specifier == kSpecNoResult)
            return false;
        values.X[at] = result.MeanValue;
        values.Deviation[at] = result.Deviation;
        values.Specifier[at] = result.Specifier;
        ranges.Minimum[at] = result.Minimum;
        ranges.Maximum[at] = result.Maximum;
    }
    return true;
}

} // namespace

TComponentResultList CalculateCalculatorResult(int entryPosition, const TDataRecordLayout& layout,
                                               const TTOVR_Configuration& configuration,
                                               ConstBytes record, std::uint8_t& count,
                                               TCalculationNotices& notices)
{
    count = 1;
    if (entryPosition < 0 || entryPosition >= std::min<int>(layout.Count, kComponentSlots))
        return oneResult(kNoValidResult);
    const TDataRecordLayoutEntry& entry = layout.Entries[static_cast<std::size_t>(entryPosition)];
    if (entry.ComponentIndex >= kComponentSlots)
        return oneResult(kNoValidResult);

    TCalculatorConfiguration calculator;
    DecodeCalculatorSetup(configuration.TOVR_Components[entry.ComponentIndex], calculator,
                          configuration.TOVR_ModuleID.ByteOrder);
    TCalcSourceValues values;
    // The cap keeps the loops over the sources inside the fixed arrays.
    values.Count = std::min(GetCalculatorFormula(calculator.Formula).DataSources, kCalcMaxSources);
    TSourceRanges ranges;
    if (!collectSources(calculator, layout, configuration, record, notices, values, ranges))
        return oneResult(kNoValidResult);

    const TFormulaResult formula =
        EvaluateCalculatorFormula(calculator.Formula, values, calculator.k);
    TResult result;
    result.MeanValue = formula.Value;
    result.Deviation = formula.Deviation;
    result.Specifier = formula.Specifier;
    // The specifier decides how the range is formed. For kinds other than the two handled here,
    // Minimum and Maximum keep the defaults of TResult.
    if (formula.Specifier == kSpecPlain) {
        // The range over every combination of the sources' minima and maxima.
        bool first = true;
        // Bit i of the combination picks the maximum of source i when set and its minimum when
        // clear. Two sources give four passes: 0 takes both minima, 1 the maximum of source 0
        // only, 2 that of source 1 only, 3 both maxima. Each further source doubles the number of
        // evaluations.
        for (unsigned combination = 0; combination < (1u << values.Count); ++combination) {
            TCalcSourceValues bound = values;
            for (int i = 0; i < values.Count; ++i) {
                const auto at = static_cast<std::size_t>(i);
                bound.X[at] = (combination >> i) & 1u ? ranges.Maximum[at] : ranges.Minimum[at];
            }
            const double value =
                EvaluateCalculatorFormula(calculator.Formula, bound, calculator.k).Value;
            // The first value seeds both ends; otherwise the defaults of TResult would take part
            // in the comparison and could widen the range.
            result.Minimum = first ? value : std::min(result.Minimum, value);
            result.Maximum = first ? value : std::max(result.Maximum, value);
            first = false;
        }
    } else if (formula.Specifier == kSpecWithUncertainty) {
        // The deviation is relative: a value of 200 with a deviation of 0.05 gives the range 190
        // to 210.
        result.Minimum = formula.Value * (1 - formula.Deviation);
        result.Maximum = formula.Value * (1 + formula.Deviation);
    }
    return oneResult(result);
}
