#pragma once
// The results of one component in one data record, computed from its raw bytes and its decoded
// configuration. A component's results are returned in result-index order; `count` says how
// many results the component has, which may exceed the values returned (a missing value becomes
// a "no valid result" value in its track).

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/component_result_types.h"
#include "evaluation/record_layout.h"

#include <cstdint>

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

// Name and unit of one result of a component, by component type, with the component's number of
// results; empty, count 0, for other types and for a slot beyond the last.
TResultName GetComponentResultName(std::uint8_t componentIndex, std::uint8_t resultIndex,
                                   const TTOVR_Configuration& configuration);
