// Expected values come from the Free Pascal run-time library (Round, Trunc, Math.Ceil64,
// Math.Floor64).
#include "core/text/rounding.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

// Round takes halves to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The value
// 0.49999999999999994 guards against adding 0.5 and cutting off, since that sum is rounded to 1 in
// double precision. Trunc goes towards zero, so -1.5 gives -1 where Floor gives -2.
TEST(Rounding, MatchesTheRunTimeLibrary)
{
    struct Case
    {
        double value;
        std::int64_t round, trunc, ceil, floor;
    };
    const Case cases[] = {
        {0.5, 0, 0, 1, 0},
        {1.5, 2, 1, 2, 1},
        {2.5, 2, 2, 3, 2},
        {-0.5, 0, 0, 0, -1},
        {-1.5, -2, -1, -1, -2},
        {-2.5, -2, -2, -2, -3},
        {2.4999999999999996, 2, 2, 3, 2},
        {2.5000000000000004, 3, 2, 3, 2},
        {0.49999999999999994, 0, 0, 1, 0},
        {-3.7, -4, -3, -3, -4},
        {3.7, 4, 3, 4, 3},
        {4503599627370497.0, 4503599627370497, 4503599627370497, 4503599627370497,
         4503599627370497},
        {1000000000000000.5, 1000000000000000, 1000000000000000, 1000000000000001,
         1000000000000000},
        {-9.2233720368547748e18, -9223372036854774784, -9223372036854774784, -9223372036854774784,
         -9223372036854774784},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round(c.value), c.round);
        EXPECT_EQ(Trunc(c.value), c.trunc);
        EXPECT_EQ(Ceil(c.value), c.ceil);
        EXPECT_EQ(Floor(c.value), c.floor);
    }
}

TEST(Rounding, RefusesValuesWithoutAnInteger)
{
    // 9223372036854775808.0 is 2 to the power of 63, one more than the highest 64-bit integer. The
    // range is uneven: the same number with a minus sign fits and is checked at the end.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          9223372036854775808.0,
                          -9.3e18,
                          1e300};
    for (const double v : bad) {
        SCOPED_TRACE(v);
        EXPECT_THROW(Round(v), EInvalidOp);
        EXPECT_THROW(Trunc(v), EInvalidOp);
        EXPECT_THROW(Ceil(v), EInvalidOp);
        EXPECT_THROW(Floor(v), EInvalidOp);
        // The Try forms return false instead of throwing, and must leave the 7 in `out` untouched.
        std::int64_t out = 7;
        EXPECT_FALSE(TryTrunc(v, out));
        EXPECT_FALSE(TryRound(v, out));
        EXPECT_EQ(out, 7);
    }
    std::int64_t out = 0;
    EXPECT_TRUE(TryTrunc(-9223372036854775808.0, out));
    EXPECT_EQ(out, std::numeric_limits<std::int64_t>::min());
}
