/*
 * Formats integers with std::to_chars straight into a QString, independent of the locale.
 */
#include "core/text/integer_text.h"

#include <array>
#include <charconv>

QString IntToStr(std::int64_t value)
{
    QString text;
    AppendIntToStr(text, value);
    return text;
}

void AppendIntToStr(QString& text, std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters. No terminating zero is
    // written, so the length comes from the end pointer.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text.append(QLatin1StringView(digits.data(), end - digits.data()));
}
