#include "tests/core/text/qstring_printer.h"
#include "ui/logic/product_page.h"

#include <gtest/gtest.h>

TEST(ProductPage, NameAndVersionAreAppendedAsQueryValues)
{
    struct Case
    {
        QString program, version, expected;
    };
    const QString page = QStringLiteral("https://host.example/p?x=1");
    const Case cases[] = {
        {"mKestra_V4", "4.0.34", page + "&appName=mKestra_V4&appVersion=4.0.34"},
        // A blank, "&" or "=" in a renamed program file must not end or split the value.
        {"my copy&=1", "4.0", page + "&appName=my%20copy%26%3D1&appVersion=4.0"},
        {"Me\u00dfger\u00e4t", "4", page + "&appName=Me%C3%9Fger%C3%A4t&appVersion=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        EXPECT_EQ(ProductPageUrl(page, c.program, c.version), c.expected);
    }
}
