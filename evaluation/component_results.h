#pragma once
// The results of one component in one data record, computed from its raw bytes and its decoded
// configuration. A component's results are returned in result-index order; `count` says how
// many results the component has, which may exceed the values returned (a missing value becomes
// a "no valid result" value in its track).

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/record_layout.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TComponentResultValue
{
    TResult Result;
    TBasicData BasicData; // raw bytes; only spectrometer results carry any
};
using TComponentResultList = std::vector<TComponentResultValue>;

// Messages the result calculation owes the user, each shown at most once per data-file read:
// one bad calibration must not raise a message box for every stored value.
class TCalculationNotices
{
public:
    // Shows the translated message through the dialog service unless this one was shown already.
    void showOnce(const QString& sourceText);

private:
    QStringList shown_;
};

// Types without results (5, 7, 9, 11, 13, 15) return an empty list and leave `count` untouched.
// The bytes of `entry` are inside `record`: the caller checked Offset + Length against it.
TComponentResultList CalculateComponentResult(const TDataRecordLayoutEntry& entry,
                                              const TTOVR_Configuration& configuration,
                                              ConstBytes record, std::uint8_t& count,
                                              TCalculationNotices& notices);
// The calculator (type 15), computed from other components' results in the same record.
TComponentResultList CalculateCalculatorResult(int entryPosition, const TDataRecordLayout& layout,
                                               const TTOVR_Configuration& configuration,
                                               ConstBytes record, std::uint8_t& count,
                                               TCalculationNotices& notices);

struct TResultName
{
    QString Value;
    QString Unit;
    int Count = 0; // the component's number of results
};
// Name and unit of one result of a component, by component type, with the component's number of
// results; empty, count 0, for other types and for a slot beyond the last.
TResultName GetComponentResultName(std::uint8_t componentIndex, std::uint8_t resultIndex,
                                   const TTOVR_Configuration& configuration);
