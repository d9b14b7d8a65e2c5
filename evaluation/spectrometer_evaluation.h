#pragma once
// The evaluation of a spectrometer's data record (component type 6) by its calculation mode:
// the regions of interest of every mode, the result list, and the names and units of results
// and calibration constants. The modes themselves live in their own files: radon and thoron
// (alpha_modes), aerosols and therapy (aerosol_modes), net peak areas and NaI (net_peak_modes),
// the gamma quantifier and core gamma log (gamma_quantifier).

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/component_result_types.h"
#include "evaluation/spectrometer_configuration.h"
#include "evaluation/spectrum.h"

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

// Decodes the slot's block and evaluates the record. Sets `count` to the number of results of
// the component's calculation mode.
TComponentResultList EvaluateSpectrometer(const TSpectrometerInput& input, std::uint8_t& count);

TResultName GetSpectrometerResultName(std::uint8_t resultIndex,
                                      const TComponentInformation& component,
                                      std::uint32_t language, std::uint32_t byteOrder);

// Fills `results` (emptied first) with the mode's results, each carrying one shared copy of
// `data` (at most its first kBasicDataCapacity bytes) as its raw data, and returns their number.
// A spectrum that does not fit in those bytes, or whose evaluation meets a number that cannot be
// rounded, gives the mode's number of results, each "no valid result".
int CalculateSpectrometerResults(ConstBytes data, std::uint32_t byteOrder, std::uint64_t formatWord,
                                 std::uint32_t revision,
                                 const TSpectrometerConfiguration& configuration,
                                 TComponentResultList& results);

// The regions of the configuration's calculation mode. Throws EInvalidOp when the calibration
// gives a pulse height that is not a number.
void GetROIList(std::uint64_t formatWord, std::uint32_t revision,
                const TSpectrometerConfiguration& configuration, TROIList& rois);

// Name and unit of a result; returns the mode's number of results. An index beyond the mode's
// list leaves both unchanged; a mode without results sets both to "unknown".
int GetSpectrometerResultText(std::uint8_t resultIndex, std::uint32_t revision,
                              const TSpectrometerConfiguration& configuration, QString& name,
                              QString& unit);
// Name and unit of a calibration constant; returns the mode's number of constants. An index
// beyond the list, or a mode without constants, leaves both unchanged.
int GetCalibrationConstantText(std::uint32_t revision,
                               const TSpectrometerConfiguration& configuration,
                               std::uint8_t constantIndex, QString& name, QString& unit);
