#pragma once
// The one door from the component results to the spectrometer evaluation (component type 6).
// The evaluation by calculation mode plugs in behind these two functions; until it does, a
// spectrometer yields no results and no names.

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/component_results.h"

#include <cstdint>

struct TSpectrometerInput
{
    const TComponentInformation& Component; // slot with its configuration blocks
    std::uint32_t Language = 0;
    std::uint32_t ByteOrder = 0;
    std::uint64_t FormatWord = 0; // the slot's capability, 0x20002 for software version 1
    std::uint32_t Revision = 0;   // the slot's ComponentRevision
    ConstBytes Data;              // the component's bytes of the data record
};

// Sets `count` to the number of results of the component's calculation mode.
TComponentResultList EvaluateSpectrometer(const TSpectrometerInput& input, std::uint8_t& count);

TResultName GetSpectrometerResultName(std::uint8_t resultIndex,
                                      const TComponentInformation& component,
                                      std::uint32_t language, std::uint32_t byteOrder);
