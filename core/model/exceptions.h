#pragma once
// Exceptions raised while decoding instrument data. Each derives from the standard exception of
// its kind: bytes that are no valid value from std::invalid_argument, an index or position
// outside what exists from std::out_of_range, the rest from std::runtime_error. Callers catch
// one kind, or all of them as std::exception, without knowing every class.

#include "core/model/records.h"

#include <QString>
#include <stdexcept>
#include <string>

class EFrameError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class EUnexpectedSingle : public EFrameError
{
public:
    EUnexpectedSingle(const std::string& message, const TIEEE754Components& cause)
        : EFrameError(message), cause_(cause)
    {
    }
    const TIEEE754Components& Cause() const { return cause_; }

private:
    TIEEE754Components cause_;
};

class EInvalidResultID : public std::out_of_range
{
public:
    EInvalidResultID(const std::string& message, std::uint8_t tried, std::uint8_t maxId)
        : std::out_of_range(message), tried_(tried), maxId_(maxId)
    {
    }
    std::uint8_t Tried() const { return tried_; }
    std::uint8_t MaxId() const { return maxId_; }

private:
    std::uint8_t tried_;
    std::uint8_t maxId_;
};

class EDateFormatException : public std::runtime_error
{
public:
    EDateFormatException(std::int32_t year, std::int32_t month, std::int32_t day)
        : std::runtime_error("Impossible Date"), Year(year), Month(month), Day(day)
    {
    }
    std::int32_t Year;
    std::int32_t Month;
    std::int32_t Day;
};

class EShortStringConvertError : public std::runtime_error
{
public:
    EShortStringConvertError()
        : std::runtime_error("Strings longer than 255 characters cannot be converted")
    {
    }
};

// A read or write outside the bytes at hand: a malformed block or file, never an over-read.
class EBufferRange : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// The class name of an exception, as a failure message names it ("EBufferRange").
QString ExceptionTypeName(const std::exception& exception);
