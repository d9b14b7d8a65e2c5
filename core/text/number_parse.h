#pragma once
// Text to number as the run-time library reads it. Integers: optional leading blanks, a sign,
// decimal digits or "$"/"0x" hexadecimal; nothing may follow. Floats: blanks around, a sign,
// digits with the settings' decimal separator, an optional exponent; no thousand separators.
// Unlike the run-time library, a value that does not fit is refused (never wrapped) and the
// texts "Nan" and "Inf" are refused, so that a typed text never becomes a non-finite number.

#include "core/text/format_settings.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

bool TryStrToInt(const QString& text, int& value);
bool TryStrToInt64(const QString& text, std::int64_t& value);
// Throw EConvertError ""x" is an invalid integer".
int StrToInt(const QString& text);
std::int64_t StrToInt64(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);

bool TryStrToFloat(const QString& text, double& value,
                   const TFormatSettings& settings = DefaultFormatSettings());
// Throws EConvertError ""x" is an invalid float".
double StrToFloat(const QString& text, const TFormatSettings& settings = DefaultFormatSettings());
double StrToFloatDef(const QString& text, double defaultValue,
                     const TFormatSettings& settings = DefaultFormatSettings());
