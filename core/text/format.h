#pragma once
// Format(pattern, arguments): the program's printf-like text formatting. Patterns such as "%s",
// "%5.2f", "%0:s_%1:d" (an argument index before the colon) follow the rules that the stored
// texts and the translation catalogue were written for, not printf's. A pattern that does not fit
// its arguments (for instance a broken translation) throws EFormatError; it never reads past the
// arguments.

#include "core/text/format_settings.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <variant>
#include <vector>

class EFormatError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class FormatArg
{
public:
    using Value = std::variant<std::int64_t, std::uint64_t, double, QString>;

    FormatArg(int v) : value_(std::int64_t(v)) {}
    FormatArg(long v) : value_(std::int64_t(v)) {}
    FormatArg(long long v) : value_(std::int64_t(v)) {}
    FormatArg(unsigned v) : value_(std::uint64_t(v)) {}
    FormatArg(unsigned long v) : value_(std::uint64_t(v)) {}
    FormatArg(unsigned long long v) : value_(std::uint64_t(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const QString& v) : value_(v) {}
    FormatArg(const char* v) : value_(QString::fromUtf8(v)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

// Conversions: %d %u %x (integers), %e %f %g %n (numbers; an integer argument is taken as its
// value), %s (texts), %% ; with index "n:", "-" (left-justify), width and ".precision", either
// of them "*" (taken from the next integer argument). After an indexed specifier the following
// ones continue with the argument after it. Numbers use DefaultFormatSettings() unless given.
QString Format(const QString& pattern, std::initializer_list<FormatArg> args);
QString Format(const QString& pattern, std::initializer_list<FormatArg> args,
               const TFormatSettings& settings);
QString Format(const QString& pattern, const std::vector<FormatArg>& args,
               const TFormatSettings& settings = DefaultFormatSettings());
