/*
 * Checks that IntToStr and AppendIntToStr write the same plain decimal text, up to both ends of
 * the 64-bit range. The lowest value has no positive counterpart, so simply negating it would
 * overflow.
 */
#include "core/text/integer_text.h"

#include <gtest/gtest.h>
#include <limits>

TEST(IntegerText, DecimalWithoutGrouping)
{
    const struct
    {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {1234567, "1234567"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntToStr(c.value), QString::fromLatin1(c.text)) << c.value;
        QString appended = QStringLiteral("n=");
        // Appending must keep the "n=" that is already there.
        AppendIntToStr(appended, c.value);
        EXPECT_EQ(appended, QStringLiteral("n=") + QString::fromLatin1(c.text));
    }
}
