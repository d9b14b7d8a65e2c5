#pragma once
// Floating-point numbers as text with the run-time library's conventions: the general format
// switches to an exponent below 1E-5 and beyond the precision, the exponent format writes
// "E+003", halves round away from zero on the decimal digits, NaN and infinities are "Nan",
// "+Inf" and "-Inf", and a result that rounds to zero carries no minus sign.

#include "core/text/format_settings.h"

#include <QString>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffGeneral: at most `precision` significant digits (-1 or more than 17: 17), trailing zeros
//            dropped. ffExponent: `precision` significant digits (at least 2, at most 17) and at
//            least `digits` exponent digits (at most 4). ffFixed and ffNumber: `digits`
//            decimals (negative: 2; at most 18 and 17), ffNumber with thousand separators.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings = DefaultFormatSettings());

// General format with 15 significant digits.
QString FloatToStr(double value, const TFormatSettings& settings = DefaultFormatSettings());

// As FloatToStrF, but rounding the decimal expansion the way the run-time library does for an
// extended-precision argument, which is what Format receives for every floating-point value.
// Differs from FloatToStrF only where the 17th significant digit decides a tie (0.15 -> "0.1"
// here, "0.2" there), exactly as the two routines differ in the run-time library.
QString FloatToStrFExtended(double value, TFloatFormat format, int precision, int digits,
                            const TFormatSettings& settings = DefaultFormatSettings());
