#include "evaluation/spectrometer_evaluation.h"

TComponentResultList EvaluateSpectrometer(const TSpectrometerInput& /*input*/, std::uint8_t& count)
{
    count = 0;
    return {};
}

TResultName GetSpectrometerResultName(std::uint8_t /*resultIndex*/,
                                      const TComponentInformation& /*component*/,
                                      std::uint32_t /*language*/, std::uint32_t /*byteOrder*/)
{
    return {};
}
