/*
 * Checks the conversion between calendar parts and TDateTime, a double whose whole part counts
 * days from 30 December 1899 and whose fraction is the time of day. Encoding is held against known
 * day numbers and impossible parts, decoding against rounding at midnight and the ends of the
 * calendar, years 1 to 9999. Below day 0 the fraction still counts forward within the day, so
 * -1.25 is 06:00 on 29 December 1899.
 */
#include "core/text/datetime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(DateTime, EncodesDaysSinceDecember1899)
{
    struct Case
    {
        int y, m, d;
        double days;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},    {1899, 12, 29, -1},
        {2024, 1, 2, 45293}, {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days);
        const DateTimeParts back = DecodeDateTime(c.days);
        EXPECT_EQ(back, (DateTimeParts{c.y, c.m, c.d, 0, 0, 0, 0}));
    }
}

TEST(DateTime, RefusesImpossibleDatesAndTimes)
{
    // The refused calls share this variable and must leave it alone, so one comparison after them
    // covers them all.
    TDateTime out = 123;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, out));
    EXPECT_FALSE(TryEncodeDate(2024, 2, 31, out));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, out));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, out));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, out));
    EXPECT_EQ(out, 123);
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29, out));
    // 1900 is divisible by 100 but not by 400 and so has no 29 February, unlike 2000 in the table
    // above.
    EXPECT_THROW(EncodeDate(1900, 2, 29), std::invalid_argument);
}

TEST(DateTime, DecodesTimeRoundedToTheMillisecond)
{
    const TDateTime t = EncodeDateTime({2024, 1, 2, 10, 30, 59, 999});
    EXPECT_EQ(DecodeDateTime(t), (DateTimeParts{2024, 1, 2, 10, 30, 59, 999}));
    // Just short of midnight rounds into the next day instead of giving 24:00:00.
    EXPECT_EQ(DecodeDateTime(EncodeDate(2024, 1, 2) + 0.9999999999),
              (DateTimeParts{2024, 1, 3, 0, 0, 0, 0}));
    // Before day 0 as well: 29 Dec 1899 23:59:59.99999 is midnight of the 30th, not the 28th.
    EXPECT_EQ(DecodeDateTime(-1.9999999999), (DateTimeParts{1899, 12, 30, 0, 0, 0, 0}));
    // The whole part is 0 here, so this is the end of 30 December and rounds up to the 31st.
    EXPECT_EQ(DecodeDateTime(-0.9999999999), (DateTimeParts{1899, 12, 31, 0, 0, 0, 0}));
    // The first day's evening lies below its day number.
    EXPECT_EQ(DecodeDateTime(EncodeDateTime({1, 1, 1, 23, 59, 59, 999})),
              (DateTimeParts{1, 1, 1, 23, 59, 59, 999}));
    EXPECT_THROW(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(DecodeDateTime(1e9), std::out_of_range);
    EXPECT_THROW(DecodeDateTime(-693594.0), std::out_of_range);
    // Midnight after the last day would belong to year 10000.
    EXPECT_THROW(DecodeDateTime(2958465.9999999999), std::out_of_range);
}
