/*
 * Each conversion first forms a whole double by its own rounding rule and then tests the range
 * before casting, because casting a NaN or an out-of-range double to an integer is undefined. The
 * plain forms throw through checked, while the Try forms return false and leave result untouched.
 */
#include "core/text/rounding.h"

#include <cmath>
#include <string>

namespace {

// The doubles that convert to an int64: [-2^63, 2^63).
bool fitsInt64(double whole)
{
    // A NaN fails both comparisons. The upper bound is exclusive because 2^63 is one more than the
    // largest int64.
    return whole >= -9223372036854775808.0 && whole < 9223372036854775808.0;
}

double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below; // exact
    // For -2.5, below is -3 and fraction 0.5; fmod gives -1, so odd -3 moves up to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        return below + 1.0;
    return below;
}

std::int64_t checked(double whole, double value, const char* operation)
{
    if (!fitsInt64(whole))
        throw EInvalidOp(std::string("Invalid floating point operation: ") + operation + "(" +
                         std::to_string(value) + ") has no integer value");
    return static_cast<std::int64_t>(whole);
}

} // namespace

std::int64_t Round(double value)
{
    return checked(roundHalfEven(value), value, "Round");
}

std::int64_t Trunc(double value)
{
    return checked(std::trunc(value), value, "Trunc");
}

std::int64_t Ceil(double value)
{
    return checked(std::ceil(value), value, "Ceil");
}

std::int64_t Floor(double value)
{
    return checked(std::floor(value), value, "Floor");
}

bool TryRound(double value, std::int64_t& result)
{
    const double whole = roundHalfEven(value);
    if (!fitsInt64(whole))
        return false;
    result = static_cast<std::int64_t>(whole);
    return true;
}

bool TryTrunc(double value, std::int64_t& result)
{
    const double whole = std::trunc(value);
    if (!fitsInt64(whole))
        return false;
    result = static_cast<std::int64_t>(whole);
    return true;
}
