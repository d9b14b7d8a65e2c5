/*
 * Checks how a stored deviation is turned into an uncertainty relative to the measured value. The
 * component decides the scale first: its type and, for a spectrometer, the mode byte in its
 * configuration block. That scale then tells whether the deviation is already a fraction or a
 * percentage to be divided by 100. Using the scale of another component would be wrong by a factor
 * of 100.
 */
#include "evaluation/result_uncertainty.h"

#include <gtest/gtest.h>
#include <memory>

TEST(ResultUncertainty, ScaleByProducer)
{
    struct Case
    {
        std::uint32_t type;
        std::uint8_t mode;
        TDeviationScale scale;
    };
    const Case cases[] = {
        {ctCounter, 0, TDeviationScale::Fraction},
        {ctAnalogue12Bit, 3, TDeviationScale::Fraction}, // the mode byte means nothing here
        {ctCalculator, 8, TDeviationScale::Fraction},
        {ctSpectrometer, 0, TDeviationScale::Fraction},
        {ctSpectrometer, 1, TDeviationScale::Fraction},
        {ctSpectrometer, 4, TDeviationScale::Fraction},
        {ctSpectrometer, 7, TDeviationScale::Fraction},
        {ctSpectrometer, 9, TDeviationScale::Fraction},
        {ctSpectrometer, 10, TDeviationScale::Fraction},
        {ctSpectrometer, 2, TDeviationScale::Percentage},
        {ctSpectrometer, 3, TDeviationScale::Percentage},
        {ctSpectrometer, 5, TDeviationScale::Percentage},
        {ctSpectrometer, 6, TDeviationScale::Percentage},
        {ctSpectrometer, 8, TDeviationScale::Percentage},
        {ctSpectrometer, 11, TDeviationScale::Percentage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << int(c.mode));
        // A new zeroed component for each row keeps a mode byte from carrying over.
        auto component = std::make_unique<TComponentInformation>();
        component->ComponentType = c.type;
        // Written for every type, so the analogue row with mode 3 would come out as a percentage
        // if the type were not checked first.
        component->ComponentConfiguration[kSpectrometerCalculationModeOffset] = c.mode;
        EXPECT_EQ(DeviationScaleOf(*component), c.scale);
    }
}

TEST(ResultUncertainty, FractionOfTheValue)
{
    struct Case
    {
        double deviation;
        TDeviationScale scale;
        double fraction;
    };
    // A deviation of 5 percent becomes 0.05, while -1 is a marker and must give 0, not -0.01.
    const Case cases[] = {
        {0.05, TDeviationScale::Fraction, 0.05}, {5, TDeviationScale::Percentage, 0.05},
        {-1, TDeviationScale::Percentage, 0}, // below the detection limit
        {-1, TDeviationScale::Fraction, 0},      {0, TDeviationScale::Percentage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviation);
        TResult r;
        // The deviation is already relative, so the value of 12 must not enter the result.
        r.MeanValue = 12;
        r.Deviation = c.deviation;
        EXPECT_DOUBLE_EQ(RelativeUncertainty(r, c.scale), c.fraction);
    }
}
