#pragma once
// Float to integer as the run-time library does it, but guarded: a NaN, an infinity or a value
// outside the 64-bit range raises EInvalidOp (or makes the Try form return false) instead of
// producing an arbitrary number.

#include <cstdint>
#include <stdexcept>

class EInvalidOp : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// Halves go to the even neighbour: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
std::int64_t Round(double value);
// Toward zero.
std::int64_t Trunc(double value);
std::int64_t Ceil(double value);
std::int64_t Floor(double value);

bool TryRound(double value, std::int64_t& result);
bool TryTrunc(double value, std::int64_t& result);
