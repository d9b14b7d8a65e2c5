/*
 * Checks how value and time axes are divided. GetScaleDivision and GetTimeScale turn a range and a
 * wanted number of subdivisions into a rounded step, limits and a first mark, and ScaleMarks and
 * TimeScaleMarks list the marks from that definition. The cases centre on rounding: ties, single
 * against double precision, and ranges that are empty, huge or not finite. The last test covers
 * the pixel lengths and mark counts that depend on the device.
 */
#include "core/text/datetime.h"
#include "diagram/diagram_scales.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// A multiple of 10^digits as the scale limits compute it (the power in single precision).
double times(double k, int digits)
{
    // In single precision 10^-1 comes out slightly above 0.1, so limits expected from plain double
    // arithmetic would differ by more than EXPECT_DOUBLE_EQ allows.
    return k * static_cast<double>(std::pow(10.0f, static_cast<float>(digits)));
}

TDateTime at(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return EncodeDateTime({year, month, day, hour, minute, second, msec});
}

std::vector<double> secondsAfter(TDateTime origin, const std::vector<TDateTime>& marks)
{
    // Differences of day counts near 45000 carry an error of about a microsecond, so they are
    // rounded to milliseconds before the exact comparisons.
    std::vector<double> out;
    for (const TDateTime t : marks)
        out.push_back(std::round((t - origin) * kSecondsPerDay * 1000) / 1000);
    return out;
}

} // namespace

TEST(DiagramScales, ValueScalesRoundTheStepToAPowerOfTen)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double min, max;
        int subDivs;
        double subDivision, lower, upper;
    };
    // In the first row 5.5 / 10 = 0.55 rounds to 6 tenths; 18.4 / 0.1f lies just below 184 and
    // floors to 183, while 23.9 / 0.1f rises to 239. The limits follow the power of ten, not the
    // step: 0 .. 50 and 0 .. 55 both get step 10, but only the second, with digits 1, rounds its
    // limits to tens.
    const Case cases[] = {
        // The step is rounded in double precision (6 x 0.1, not 5 x 0.1f), the limits in single.
        {18.4, 23.9, 10, 6 * 0.1, times(183, -1), times(239, -1)},
        {0, 0.25, 10, 0.02, 0, times(26, -2)},         // 0.025 / 0.01 lies just below 2.5
        {0, 37, 5, 7, 0, 37},                          // step 7.4, marks 0 .. 35
        {0, 0, 5, 0.4, times(-10, -1), times(10, -1)}, // widened to -1 .. 1
        {0.5, 1, 5, 0.1, times(4, -1), times(10, -1)}, // 0.5 / 0.1f floors to 4
        {0, 25, 5, 5, 0, 25},                          // step 5: digits 0
        {0, 50, 5, 10, 0, 50},                         // step 10: digits 0
        {0, 55, 5, 10, 0, 60},                         // step 11: digits 1, 1.1 rounds to 1
        {0, 250, 5, 50, 0, 250},                       // step 50: digits 1
        // step 0.05: digits -2; 0.25 / 0.01f lies just above 25
        {0, 0.25, 5, 0.05, 0, times(26, -2)},
        {0, 12.5, 5, 2, 0, 13}, // step 2.5: the half goes to the even 2
        {0, 17.5, 5, 4, 0, 18}, // step 3.5: the half goes to the even 4
        {-7, 3, 5, 2, -7, 3},
        {1e10, 1e10 + 10, 5, 2, 1e10, 1e10 + 10}, // quotients beyond 32 bits
        {0, 1e-25, 5, 2, -10, 10},                // exponent -20: fall-back
        {0, 1e25, 5, 2, -10, 10},                 // exponent 20: fall-back
        {nan, 1, 5, 2, -10, 10},
        {0, std::numeric_limits<double>::infinity(), 5, 2, -10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " / " << c.subDivs);
        const TScaleDefinition s = GetScaleDivision(c.min, c.max, c.subDivs, true);
        EXPECT_EQ(s.SubDivision, c.subDivision);
        EXPECT_DOUBLE_EQ(s.LowerLimit, c.lower);
        EXPECT_DOUBLE_EQ(s.UpperLimit, c.upper);
        EXPECT_DOUBLE_EQ(s.AlignedMark, s.LowerLimit);
        EXPECT_TRUE(s.Aligned);
    }
}

TEST(DiagramScales, UnalignedScaleKeepsTheLimitsAndAlignsTheFirstMark)
{
    // The raw step 36.87 / 5 = 7.374 gives digits 0, so the first mark is 0.33 rounded up to the
    // whole number 1, not to a multiple of the step 7.
    const TScaleDefinition s = GetScaleDivision(0.33, 37.2, 5, false);
    EXPECT_DOUBLE_EQ(s.LowerLimit, 0.33);
    EXPECT_DOUBLE_EQ(s.UpperLimit, 37.2);
    EXPECT_DOUBLE_EQ(s.AlignedMark, 1);
    EXPECT_FALSE(s.Aligned);
}

TEST(DiagramScales, MarksRunFromTheAlignedMarkToTheUpperLimit)
{
    EXPECT_EQ(ScaleMarks(GetScaleDivision(0, 37, 5, true)),
              (std::vector<double>{0, 7, 14, 21, 28, 35}));
    EXPECT_EQ(ScaleMarks(GetScaleDivision(1e10, 1e10 + 10, 5, true)).size(), 6u);
    EXPECT_EQ(ScaleMarks(GetScaleDivision(18.4, 23.9, 10, true)).size(), 10u);
    // Near the end of double precision adding the step changes nothing: the marks still end.
    const std::vector<double> huge = ScaleMarks(GetScaleDivision(1e17, 1e17 + 10, 5, true));
    // Neighbouring doubles near 1e17 are 16 apart, so a step of a few units is lost in the
    // addition; a loop that ended on the upper limit alone would never stop.
    EXPECT_GE(huge.size(), 1u);
    EXPECT_LE(huge.size(), 10u);
    EXPECT_TRUE(ScaleMarks(TScaleDefinition{0, 0, 10, 0, true}).empty());
}

TEST(DiagramScales, EqualLimitsGiveMarksAroundTheValue)
{
    // A track whose shown values are all one number: its axis must still carry marks and show
    // the number between them, however large.
    for (const double v : {0.0, 1.0, -7.5, 45000.0, 1e-9, 1e12, 1e15, 1e17, -3e18, 1e30}) {
        for (const std::uint8_t subDivs : {5, 10}) {
            SCOPED_TRACE(testing::Message() << v << " / " << int(subDivs));
            const TScaleDefinition s = GetScaleDivision(v, v, subDivs, true);
            EXPECT_LT(s.LowerLimit, v);
            EXPECT_GT(s.UpperLimit, v);
            const std::vector<double> marks = ScaleMarks(s);
            // At least two marks for 5 subdivisions and five for 10. ASSERT, because front() and
            // back() below need a non-empty vector.
            ASSERT_GE(marks.size(), std::size_t(subDivs) / 2);
            EXPECT_LE(marks.size(), 2 * std::size_t(subDivs));
            EXPECT_LE(marks.front(), v);
            EXPECT_GE(marks.back(), v - s.SubDivision);
        }
    }
}

TEST(DiagramScales, RoundToAPowerOfTenInSinglePrecision)
{
    struct Case
    {
        double value;
        int digits;
        double up, down;
    };
    // 0.5 / 0.1f lies just below 5, so up gives 5 and down 4. Up and down mean towards larger and
    // smaller numbers, also below zero. The last two rows have quotients beyond 32 bits.
    const Case cases[] = {
        {0.5, -1, times(5, -1), times(4, -1)},
        {37, 0, 37, 37},
        {36.2, 1, 40, 30},
        {-36.2, 1, -30, -40},
        {1e10 + 3, 0, 1e10 + 3, 1e10 + 3},
        {5e15, 2, 5e15, 5e15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " digits " << c.digits);
        EXPECT_DOUBLE_EQ(RoundUpTo(c.value, c.digits), c.up);
        EXPECT_DOUBLE_EQ(RoundDownTo(c.value, c.digits), c.down);
    }
}

TEST(DiagramScales, TimeScaleStepsAndAlignment)
{
    const TDateTime start = at(2024, 3, 5, 10, 15, 30, 400);
    struct Case
    {
        const char* name;
        TDateTime start, end;
        int subDivs;
        double stepSeconds;
        TDateTime aligned;
    };
    // The raw step picks the unit: 600 s / 13 = 46.2 s becomes 46 seconds, 76 h / 6 = 12.7 h
    // becomes 13 hours. Up to 60 s the first mark is the full second; above that it is the next
    // full minute, hour or day, even from an exact minute or midnight. So 60 s in 1 starts at
    // 10:15:30, but 61 s at 10:16. The step is at least 1 s, and no subdivision counts as one.
    const Case cases[] = {
        {"10 min in 13", start, start + 600 / kSecondsPerDay, 13, 46, at(2024, 3, 5, 10, 15, 30)},
        {"3 d 4 h in 6", start, start + 3 + 4 / 24.0, 6, 13 * 3600, at(2024, 3, 5, 11, 0, 0)},
        {"1 h in 6", start, start + 1 / 24.0, 6, 600, at(2024, 3, 5, 10, 16, 0)},
        {"30 d in 6", start, start + 30, 6, 5 * 86400, at(2024, 3, 6, 0, 0, 0)},
        {"exact minute", at(2024, 3, 5, 10, 15, 0), at(2024, 3, 5, 11, 15, 0), 6, 600,
         at(2024, 3, 5, 10, 16, 0)},
        {"hair below a minute", at(2024, 3, 5, 10, 15, 0) - 1e-12, at(2024, 3, 5, 11, 15, 0), 6,
         600, at(2024, 3, 5, 10, 16, 0)},
        {"exact midnight", at(2024, 3, 5, 0, 0, 0), at(2024, 3, 25, 0, 0, 0), 4, 5 * 86400,
         at(2024, 3, 6, 0, 0, 0)},
        {"61 s in 1", start, start + 61 / kSecondsPerDay, 1, 60, at(2024, 3, 5, 10, 16, 0)},
        {"60 s in 1", start, start + 60 / kSecondsPerDay, 1, 60, at(2024, 3, 5, 10, 15, 30)},
        {"3 s in 13", start, start + 3 / kSecondsPerDay, 13, 1, at(2024, 3, 5, 10, 15, 30)},
        {"no subdivision", start, start + 600 / kSecondsPerDay, 0, 600, at(2024, 3, 5, 10, 16, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTimeScaleDefinition s = GetTimeScale(c.start, c.end, c.subDivs, true);
        EXPECT_NEAR(s.SubDivision * kSecondsPerDay, c.stepSeconds, 1e-6);
        EXPECT_NEAR((s.AlignedTime - c.aligned) * kSecondsPerDay, 0, 1e-4);
        EXPECT_DOUBLE_EQ(s.StartTime, c.start);
        EXPECT_DOUBLE_EQ(s.EndTime, c.end);
        EXPECT_TRUE(s.Aligned);
    }
}

TEST(DiagramScales, EmptyTimeRangeIsWidenedByTheGapTolerance)
{
    const TDateTime t = at(2024, 3, 5, 10, 15, 30);
    const TTimeScaleDefinition s = GetTimeScale(t, t, 13, true);
    EXPECT_NEAR((s.EndTime - t) * kSecondsPerDay, 5, 1e-6);
    EXPECT_NEAR(s.SubDivision * kSecondsPerDay, 1, 1e-9);
    const std::vector<double> marks = secondsAfter(t, TimeScaleMarks(s));
    // The mark at 5 s falls on the end itself, where rounding decides, so only the first five are
    // compared. ASSERT keeps begin() + 5 within the vector.
    ASSERT_GE(marks.size(), 5u);
    EXPECT_EQ(std::vector<double>(marks.begin(), marks.begin() + 5),
              (std::vector<double>{0, 1, 2, 3, 4}));
}

TEST(DiagramScales, TwoHourMarksStartAtTheNextFullHour)
{
    const TDateTime start = at(2024, 3, 5, 9, 20, 0);
    const TTimeScaleDefinition s = GetTimeScale(start, start + 12 / 24.0, 6, true);
    const std::vector<double> marks = secondsAfter(start, TimeScaleMarks(s));
    // 12 h / 6 is a two-hour step from 10:00; the sixth mark is 20:00, and 22:00 would pass the
    // end at 21:20.
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks.front(), 40 * 60);
    EXPECT_EQ(marks[1], 40 * 60 + 7200);
}

TEST(DiagramScales, UnalignedTimeScaleStartsAtTheStart)
{
    const TDateTime start = at(2024, 3, 5, 9, 20, 17, 300);
    const TTimeScaleDefinition s = GetTimeScale(start, start + 1, 4, false);
    EXPECT_DOUBLE_EQ(s.AlignedTime, start);
    EXPECT_FALSE(s.Aligned);
}

TEST(DiagramScales, PixelLengthsAndSubdivisionsFollowTheDevice)
{
    struct DpiCase
    {
        int dpi, n, pixels;
    };
    // Pixels are n * dpi / 96 with halves going to the even number: 144 * 3 / 96 = 4.5 gives 4,
    // 144 * 5 / 96 = 7.5 gives 8.
    for (const DpiCase c : {DpiCase{96, 60, 60}, DpiCase{600, 8, 50}, DpiCase{144, 3, 4},
                            DpiCase{144, 5, 8}, DpiCase{120, 1, 1}, DpiCase{72, 7, 5}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.n);
        EXPECT_EQ(ScaleToDpi(c.dpi, c.n), c.pixels);
    }
    struct SubDivCase
    {
        int width, font, subDivs;
    };
    // A larger font leaves room for fewer marks. The count is held between 1 and 255, as the
    // widths 20, 0 and 60000 show.
    for (const SubDivCase c :
         {SubDivCase{800, 15, 13}, SubDivCase{800, 10, 17}, SubDivCase{20, 15, 1},
          SubDivCase{0, 12, 1}, SubDivCase{60000, 12, 255}}) {
        SCOPED_TRACE(testing::Message() << c.width << " px, font " << c.font);
        EXPECT_EQ(TimeSubDivisions(c.width, c.font), c.subDivs);
    }
}
