/*
 * Turns the raw bytes of a spectrometer record into the results of the configured calculation
 * mode, each carrying the same raw data. EvaluateSpectrometer decodes the configuration block and
 * hands over to CalculateSpectrometerResults, which asks the name tables for the number of
 * results, decodes the spectrum into a buffer kept per thread and lets evaluateMode pick the
 * evaluator. A spectrum that does not decode, or an EInvalidOp on the way, ends in a full list of
 * "no valid result" values, so the length of the list still fits the mode. Name lookups decode the
 * block afresh and do not touch a spectrum.
 */
#include "evaluation/spectrometer_evaluation.h"

#include "core/text/rounding.h"
#include "evaluation/aerosol_modes.h"
#include "evaluation/alpha_modes.h"
#include "evaluation/gamma_quantifier.h"
#include "evaluation/net_peak_modes.h"
#include "evaluation/spectrometer_results.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kRegionSums = 6;

// One scratch spectrum per thread: a spectrum is 64 KiB and every record decodes one.
TSpectrum& scratchSpectrum()
{
    // Allocated on the thread's first call and reused afterwards. The next evaluation on the same
    // thread works in the same buffer, so nothing may hold on to the reference beyond its own
    // record.
    thread_local const auto spectrum = std::make_unique<TSpectrum>();
    return *spectrum;
}

TAlphaInput alphaInput(const TSpectrum& spectrum, const TROIList& rois, std::uint32_t revision,
                       const TSpectrometerConfiguration& configuration)
{
    TAlphaInput input{spectrum, {}, revision, configuration};
    // Only the first six regions are summed, whatever RoiCount says. With three regions S[0] to
    // S[2] are filled and the others keep their empty initial value.
    for (int i = 0; i < std::min<int>(rois.RoiCount, kRegionSums); ++i) {
        const TROI& roi = rois.List[std::size_t(i)];
        input.S[std::size_t(i)] = SumChannels(roi.SpecChannelLo, roi.SpecChannelHi, spectrum);
    }
    return input;
}

// The mode's results; false for a mode without results.
bool evaluateMode(const TSpectrum& spectrum, std::uint64_t formatWord, std::uint32_t revision,
                  const TSpectrometerConfiguration& configuration, TComponentResultList& results)
{
    const std::uint8_t mode = configuration.CalculationMode;
    switch (mode) {
    case smRadonThoron:
    case smRadonProgeny:
    case smUnattached:
    case smLonglivedAerosols:
    case smRadioactiveAerosols:
    case smThoriumTherapy:
    case smActiniumTherapy: {
        TROIList rois;
        GetROIList(formatWord, revision, configuration, rois);
        const TAlphaInput input = alphaInput(spectrum, rois, revision, configuration);
        // The last branch takes the two modes not tested by name, smRadonProgeny and smUnattached.
        // A mode added to the case labels above needs its own test here or it ends up in
        // EvaluateProgeny.
        if (mode == smRadonThoron)
            EvaluateRadonThoron(input, results);
        else if (mode == smLonglivedAerosols)
            EvaluateLonglivedAerosols(input, results);
        else if (mode == smRadioactiveAerosols)
            EvaluateRadioactiveAerosols(input, results);
        else if (mode == smThoriumTherapy)
            EvaluateThoriumTherapy(input, results);
        else if (mode == smActiniumTherapy)
            EvaluateActiniumTherapy(input, results);
        else
            EvaluateProgeny(input, results);
        return true;
    }
    case smNetPeakArea: {
        TROIList rois;
        GetROIList(formatWord, revision, configuration, rois);
        EvaluateNetPeakAreas(spectrum, rois, configuration, results);
        return true;
    }
    case smNaIIdea:
    case smNaITrapez:
        EvaluateNaIPeaks(formatWord, revision, configuration, spectrum, results);
        return true;
    case smGammaQuantifier:
    case smCoreGammaLog: {
        TGammaQuantifierResultList peaks;
        QuantifyGammaSpectrum(formatWord, revision, configuration, spectrum, peaks, results);
        // The core gamma log works on the results the quantifier has just written, so it must run
        // after it.
        if (mode == smCoreGammaLog)
            CalculateCoreGammaLog(results);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int CalculateSpectrometerResults(ConstBytes data, std::uint32_t byteOrder, std::uint64_t formatWord,
                                 std::uint32_t revision,
                                 const TSpectrometerConfiguration& configuration,
                                 TComponentResultList& results)
{
    results.clear();
    QString name;
    QString unit;
    // Index 0 is asked only for the count; both texts are dropped. A mode without results returns
    // here, before any decoding.
    const int count = GetSpectrometerResultText(0, revision, configuration, name, unit);
    if (count == 0)
        return 0;
    // A value carries at most kBasicDataCapacity raw bytes: a spectrum beyond them could not be
    // shown again from its value, and no instrument stores one.
    const ConstBytes kept = data.first(std::min<std::size_t>(data.size(), kBasicDataCapacity));
    TSpectrum& spectrum = scratchSpectrum();
    bool valid = DecodeSpectrum(kept, byteOrder, formatWord, spectrum);
    if (valid) {
        try {
            valid = evaluateMode(spectrum, formatWord, revision, configuration, results);
        } catch (const EInvalidOp&) {
            // A count or channel edge that is not a number: no value rather than an arbitrary one.
            valid = false;
        }
    }
    // assign also discards whatever an evaluator had appended before it threw. Mode 3, for
    // example, then yields exactly four invalid values.
    if (!valid)
        results.assign(std::size_t(count), TComponentResultValue{kNoValidResult, TBasicData{}});
    // Attached after the evaluation, so valid and invalid values alike carry the bytes they came
    // from.
    const TBasicData basicData = MakeBasicData(kept);
    for (TComponentResultValue& value : results)
        value.BasicData = basicData;
    return int(results.size());
}

TComponentResultList EvaluateSpectrometer(const TSpectrometerInput& input, std::uint8_t& count)
{
    TSpectrometerConfiguration configuration;
    DecodeSpectrometerConfiguration(input.Component, configuration, input.Language,
                                    input.ByteOrder);
    TComponentResultList results;
    count = static_cast<std::uint8_t>(CalculateSpectrometerResults(
        input.Data, input.ByteOrder, input.FormatWord, input.Revision, configuration, results));
    return results;
}

TResultName GetSpectrometerResultName(std::uint8_t resultIndex,
                                      const TComponentInformation& component,
                                      std::uint32_t language, std::uint32_t byteOrder)
{
    // Starts from the defaults, because the decoder leaves fields that the revision does not carry
    // as they are.
    TSpectrometerConfiguration configuration;
    DecodeSpectrometerConfiguration(component, configuration, language, byteOrder);
    TResultName name;
    name.Count = GetSpectrometerResultText(resultIndex, component.ComponentRevision, configuration,
                                           name.Value, name.Unit);
    return name;
}
