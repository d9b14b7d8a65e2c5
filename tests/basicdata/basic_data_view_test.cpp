/*
 * Checks how a track, a value and a component become display texts, control flags, scale-bar
 * states and print positions, with no widget involved. For the texts, radonTrack supplies name and
 * unit, valueOf wraps a result with a fixed time, and textsOf sends both through BasicDataTexts
 * with the default format settings. The spectrum cases take their module, components and channels
 * from the shared fixture, where the calculation mode is the main thing varied. Everything a
 * function needs is passed in, so the tests share no state and can run in any order.
 */
#include "basicdata/basic_data_view.h"
#include "spectrum_fixture.h"

#include <gtest/gtest.h>

using namespace basicdata_test;

namespace {

TTrack radonTrack()
{
    TTrack track;
    track.TrackOrigin = QStringLiteral("Monitor 123");
    track.TrackValue = QStringLiteral("Radon");
    track.TrackUnit = QStringLiteral("Bq/m3");
    return track;
}

TTrackValue valueOf(const TResult& result)
{
    TTrackValue value;
    // The stamp counts days, with the time of day as the fraction: .5 is noon and 3 / 24 / 60 of a
    // day adds three minutes. The 1.0 keeps the divisions in floating point; with integers they
    // would give 0.
    value.TimeStamp = 45356.5 + 1.0 / 24 / 60 * 3; // 5 March 2024 12:03
    value.Result = result;
    return value;
}

TBasicDataTexts textsOf(const TResult& result,
                        const TComponentInformation& component = TComponentInformation())
{
    return BasicDataTexts(radonTrack(), valueOf(result), component, DefaultFormatSettings());
}

TEST(BasicDataTexts, CaptionValueNameAndTimeInTheRegionalFormat)
{
    TFormatSettings regional = DefaultFormatSettings();
    regional.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // The slashes in the date format are placeholders for this separator, so "dd/mm/yyyy" comes
    // out as 05.03.2024.
    regional.DateSeparator = QLatin1Char('.');
    regional.LongTimeFormat = QStringLiteral("hh:nn:ss");
    const TBasicDataTexts texts =
        BasicDataTexts(radonTrack(), valueOf({}), TComponentInformation(), regional);
    EXPECT_EQ(texts.Caption, "Monitor 123");
    EXPECT_EQ(texts.Value, "Radon");
    EXPECT_EQ(texts.Time, "05.03.2024 12:03:00");
}

TEST(BasicDataTexts, SpecifierDecidesAverageErrorAndExtremes)
{
    struct Case
    {
        const char* name;
        // The braces hold mean, error, minimum, maximum and specifier. The error is a fraction
        // here, so 0.0512 shows as 5.12 %. It appears only for the uncertainty and uranium dose
        // specifiers: the plain row carries 0.5 and still shows a dash. The two limit rows hide
        // the extremes as well, even where a maximum of 12.3 is stored. Texts are rounded without
        // trailing zeros, so 100.004 becomes 100, and the exact tie 7.125 goes to the even 7.12.
        TResult result;
        const char* average;
        const char* error;
        const char* minimum;
        const char* maximum;
    } cases[] = {
        {"with uncertainty",
         {123.456, 0.0512, 100.004, 150.005, kSpecWithUncertainty},
         "123.46 Bq/m3",
         "5.12 %",
         "100 Bq/m3",
         "150 Bq/m3"},
        {"uranium dose",
         {2.5, 0.25, 2, 3, kSpecUraniumDose},
         "2.5 Bq/m3",
         "25 %",
         "2 Bq/m3",
         "3 Bq/m3"},
        {"below limit", {12.3, 0, 0, 12.3, kSpecBelowLimit}, "< 12.3 Bq/m3", "-", "-", "-"},
        {"above limit", {9999, 0, 0, 0, kSpecAboveLimit}, "> 9999 Bq/m3", "-", "-", "-"},
        {"plain", {7.125, 0.5, 7, 7.25, kSpecPlain}, "7.12 Bq/m3", "-", "7 Bq/m3", "7.25 Bq/m3"},
        {"large", {123456789, 0, 0, 0, kSpecPlain}, "1.2345679E8 Bq/m3", "-", "0 Bq/m3", "0 Bq/m3"},
    };
    for (const Case& c : cases) {
        const TBasicDataTexts texts = textsOf(c.result);
        EXPECT_EQ(texts.Average, c.average) << c.name;
        EXPECT_EQ(texts.Error, c.error) << c.name;
        EXPECT_EQ(texts.Minimum, c.minimum) << c.name;
        EXPECT_EQ(texts.Maximum, c.maximum) << c.name;
    }
}

TEST(BasicDataTexts, ErrorIsThePercentageWhicheverScaleTheProducerWrote)
{
    // The alpha modes store a fraction, the gamma modes a percentage: both mean 5 %.
    const TComponentInformation alpha = spectrometerComponent(spectrometerConfiguration(0));
    const TComponentInformation gamma = spectrometerComponent(spectrometerConfiguration(3));
    EXPECT_EQ(textsOf({10, 0.05, 9, 11, kSpecWithUncertainty}, alpha).Error, "5 %");
    EXPECT_EQ(textsOf({10, 5, 9, 11, kSpecWithUncertainty}, gamma).Error, "5 %");
    // The default component that textsOf fills in has no spectrometer configuration and is read on
    // the fraction scale.
    EXPECT_EQ(textsOf({10, 0.05, 9, 11, kSpecWithUncertainty}).Error, "5 %");
}

TEST(BasicDataTexts, PositionOnlyWithAValidFix)
{
    TTrackValue value = valueOf({});
    // The longitude keeps its stored sign in the text, and the letters N and W are not written.
    // The altitude 412.6 is rounded to a whole 413, the deviation 3.25 to one decimal, 3.3.
    value.GlobalPosition = {
        1, 47.5, QLatin1Char('N'), -8.25, QLatin1Char('W'), 412.6, QLatin1Char('M'), 3.25};
    const TBasicDataTexts texts =
        BasicDataTexts(radonTrack(), value, TComponentInformation(), DefaultFormatSettings());
    EXPECT_TRUE(texts.PositionVisible);
    EXPECT_EQ(texts.Position, "Latitude: 47.500000° / Longitude: -8.250000°");
    EXPECT_EQ(texts.Altitude, "413M");
    EXPECT_EQ(texts.Deviation, "(Dev. 3.3M)");

    // Status 1 is the valid fix above; 2 is tried next to 0 so that a mere test for non-zero would
    // fail.
    for (std::uint8_t status : {0, 2}) {
        value.GlobalPosition.GPS_Status = status;
        EXPECT_FALSE(
            BasicDataTexts(radonTrack(), value, TComponentInformation(), DefaultFormatSettings())
                .PositionVisible)
            << int(status);
    }
}

TEST(SpectrumControls, CalibrationOnlyForTheGammaModesWithCalibrationData)
{
    for (std::uint8_t mode = 0; mode <= 11; ++mode) {
        const TSpectrumControls controls = SpectrumControls(
            spectrometerModule(), spectrometerComponent(spectrometerConfiguration(mode)));
        // The mode is cast for the message because a std::uint8_t would be streamed as a
        // character.
        EXPECT_TRUE(controls.Print) << int(mode);
        EXPECT_EQ(controls.Calibrate, mode == 3 || mode == 5 || mode == 6 || mode == 8)
            << int(mode);
    }
    TComponentInformation counter;
    counter.ComponentType = ctCounter;
    const TSpectrumControls none = SpectrumControls(spectrometerModule(), counter);
    EXPECT_FALSE(none.Print);
    EXPECT_FALSE(none.Calibrate);
}

TEST(HasSpectrumToShow, NeedsASpectrometerAndRawData)
{
    const TComponentInformation spectrometer = spectrometerComponent(spectrometerConfiguration(0));
    const TTrackValue raw = spectrumValue(peakedChannels());
    EXPECT_TRUE(HasSpectrumToShow(spectrometer, raw));
    // Each negative case takes away one condition: here the raw data, below the spectrometer.
    EXPECT_FALSE(HasSpectrumToShow(spectrometer, TTrackValue()));
    TComponentInformation counter;
    counter.ComponentType = ctCounter;
    EXPECT_FALSE(HasSpectrumToShow(counter, raw));
}

TEST(ScaleBar, LogViewKeepsThePositionWithinTheBases)
{
    // The braces hold lowest value, highest value and position. In the log view the position is
    // the base of the logarithm, limited to 2 to 20 whatever the largest count is: 1 is raised to
    // 2, 10 stays and 300 is cut to 20.
    EXPECT_EQ(ResizedScaleBar(true, 500, {1, 500, 1}), (TScaleBarState{2, 20, 2}));
    EXPECT_EQ(ResizedScaleBar(true, 500, {1, 500, 10}), (TScaleBarState{2, 20, 10}));
    EXPECT_EQ(ResizedScaleBar(true, 500, {1, 500, 300}), (TScaleBarState{2, 20, 20}));
}

TEST(ScaleBar, LinearViewResetsOnlyForAnotherLargestCount)
{
    // The bar's highest value is compared with the largest count, and a difference restarts the
    // bar at position 1. On a match the whole state is returned untouched, so {2, 20, 7} passes
    // through for a largest count of 20. A count of 0 still gives a highest value of 1.
    EXPECT_EQ(ResizedScaleBar(false, 500, {2, 20, 7}), (TScaleBarState{1, 500, 1}));
    EXPECT_EQ(ResizedScaleBar(false, 500, {1, 500, 42}), (TScaleBarState{1, 500, 42}));
    EXPECT_EQ(ResizedScaleBar(false, 20, {2, 20, 7}), (TScaleBarState{2, 20, 7}));
    EXPECT_EQ(ResizedScaleBar(false, 0, {1, 500, 42}), (TScaleBarState{1, 1, 1}));
}

TEST(ScaleBar, ZoomIsTheBaseOrTheCountAtFullHeight)
{
    EXPECT_EQ(ZoomOfScaleBar(true, {2, 20, 7}), 7);
    EXPECT_EQ(ZoomOfScaleBar(false, {1, 500, 1}), 500); // top: largest count fills the height
    EXPECT_EQ(ZoomOfScaleBar(false, {1, 500, 500}), 1); // bottom: one count fills it
    // The linear bar runs downwards, so the zoom is lowest plus highest minus position: 1 + 500 -
    // 101 = 400.
    EXPECT_EQ(ZoomOfScaleBar(false, {1, 500, 101}), 400);
}

TEST(PrintFrame, MarginsOfATenthAtTheSidesAndAbout15PercentAboveAndBelow)
{
    const TPrintFrame frame = PrintFrame(3508, 2480);
    EXPECT_EQ(frame.Left, 351);   // 350.8
    EXPECT_EQ(frame.Right, 3157); // 3157.2
    // The vertical values are 0.15 * 2480 = 372 and 2480 - 372 = 2108; all four are coordinates on
    // the page, not margin widths.
    EXPECT_EQ(frame.Top, 372);
    EXPECT_EQ(frame.Bottom, 2108);
    const TPrintFrame even = PrintFrame(45, 10); // 4.5 rounds to 4, 40.5 to 40
    EXPECT_EQ(even.Left, 4);
    EXPECT_EQ(even.Right, 40);
}

TEST(PrintedValueLine, CarriesTheUnroundedMeanAndTheDate)
{
    TTrackValue value = valueOf({123.4567, 0, 0, 0, kSpecWithUncertainty});
    TFormatSettings regional = DefaultFormatSettings();
    // DateSeparator keeps its default here, which turns the slashes into hyphens.
    regional.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(PrintedValueLine(radonTrack(), value, regional), "Radon 2024-03-05: 123.4567 Bq/m3");
    // The same result is rounded to two decimals on screen, which shows that the printed line
    // bypasses that rounding.
    EXPECT_EQ(textsOf(value.Result).Average, "123.46 Bq/m3");
}

} // namespace
