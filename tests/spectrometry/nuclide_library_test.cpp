// Reading the nuclide library: line splitting, number conversion with the locale's decimal
// separator, the lines skipped and the 200-line limit.

#include "core/text/cp1252.h"
#include "spectrometry/nuclide_library.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Each test hands bytes to ReadNuclideLibrary, or a path to LoadNuclideLibrary, and then inspects
// the list that was filled. WithDecimal fixes the decimal separator, so results do not depend on
// the machine's locale. A table of single lines covers the conversion and skip rules, while
// separate tests cover name encoding, capacity and a failed open.
TFormatSettings WithDecimal(QChar separator)
{
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = separator;
    return settings;
}

struct LineCase
{
    const char* name;
    const char* line;
    char decimal;
    // When false, the three expected values after it are placeholders: the test returns once it
    // has seen an empty list.
    bool kept;
    const char* nuclide;
    std::uint16_t energy;
    float intensity;
};

class NuclideLibraryLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(NuclideLibraryLine, IsKeptOrSkipped)
{
    const LineCase& row = GetParam();
    TNuclideList list;
    // Set before reading so the last check can tell a slot filled field by field from one
    // overwritten as a whole.
    list.Entry[0].Reserved = 4.5f;
    ReadNuclideLibrary(QByteArray(row.line), list, WithDecimal(QLatin1Char(row.decimal)));
    ASSERT_EQ(list.Size, row.kept ? 1 : 0);
    if (!row.kept)
        return;
    EXPECT_EQ(list.Entry[0].Name, QString::fromUtf8(row.nuclide));
    EXPECT_EQ(list.Entry[0].Energy, row.energy);
    EXPECT_EQ(list.Entry[0].Intensity, row.intensity);
    EXPECT_EQ(list.Entry[0].Reserved, 4.5f) << "the slot keeps its reserved value";
}

// Energies round to the nearest integer, with ties going to the even one: 356.5 gives 356 but
// 357.5 gives 358. The range is judged with rounding in mind, so 65535.4 is kept as 65535 while
// 65536 is skipped. Names are cut to five characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, NuclideLibraryLine,
    ::testing::Values(
        LineCase{"plain", "Cs137\t661.7\t85.1", '.', true, "Cs137", 662, 85.1f},
        LineCase{"crLf", "Cs137\t661.7\t85.1\r\n", '.', true, "Cs137", 662, 85.1f},
        LineCase{"commaLocale", "Cs137\t661,7\t85,1", ',', true, "Cs137", 662, 85.1f},
        LineCase{"pointInCommaLocale", "Cs137\t661.7\t85.1", ',', false, "", 0, 0},
        LineCase{"longNameCut", "Cs-137m\t661.7\t85.1", '.', true, "Cs-13", 662, 85.1f},
        LineCase{"halfToEven", "Ba\t356.5\t62", '.', true, "Ba", 356, 62},
        LineCase{"halfToEvenUp", "Ba\t357.5\t62", '.', true, "Ba", 358, 62},
        LineCase{"restIgnored", "K40\t1460.8\t10.7\tnatural\tx", '.', true, "K40", 1461, 10.7f},
        // Without an intensity field the energy text is taken as the intensity.
        LineCase{"noIntensity", "K40\t1460.8", '.', true, "K40", 1461, 1460.8f},
        LineCase{"noTabs", "Cs137 661.7 85.1", '.', false, "", 0, 0},
        LineCase{"emptyName", "\t661.7\t85.1", '.', false, "", 0, 0},
        LineCase{"energyMinusOne", "X\t-1\t5", '.', false, "", 0, 0},
        LineCase{"negativeEnergy", "X\t-3\t5", '.', false, "", 0, 0},
        LineCase{"energyAbove16Bits", "X\t65536\t5", '.', false, "", 0, 0},
        LineCase{"energyAtTheTop", "X\t65535.4\t5", '.', true, "X", 65535, 5},
        LineCase{"intensityMinusOne", "X\t100\t-1", '.', false, "", 0, 0},
        LineCase{"intensityText", "X\t100\tn/a", '.', false, "", 0, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(NuclideLibrary, NamesAreWindows1252)
{
    TNuclideList list;
    ReadNuclideLibrary(StringToCp1252(QString::fromUtf8("Ra-226µ\t186.2\t3.6")), list,
                       WithDecimal(QLatin1Char('.')));
    ASSERT_EQ(list.Size, 1);
    EXPECT_EQ(list.Entry[0].Name, QStringLiteral("Ra-22"));
    // The same list is read into again, and entry 0 is replaced. The euro sign is byte 0x80 in
    // Windows-1252 but a control character in Latin-1, so this name tells the two decodings apart.
    ReadNuclideLibrary(StringToCp1252(QString::fromUtf8("µ€\t186.2\t3.6")), list,
                       WithDecimal(QLatin1Char('.')));
    EXPECT_EQ(list.Entry[0].Name, QString::fromUtf8("µ€"));
}

TEST(NuclideLibrary, KeepsAtMost200LinesAndSkipsBadOnesOnTheWay)
{
    // The bad line must not use up a slot. The 201 good lines are N0 to N200, so N0 lands in entry
    // 0, N199 in entry 199, and N200 is dropped.
    QByteArray text = "bad line\n";
    for (int i = 0; i < 201; ++i)
        text += "N" + QByteArray::number(i) + "\t" + QByteArray::number(100 + i) + "\t1\n";
    TNuclideList list;
    ReadNuclideLibrary(text, list, WithDecimal(QLatin1Char('.')));
    ASSERT_EQ(list.Size, 200);
    EXPECT_EQ(list.Entry[0].Name, QStringLiteral("N0"));
    EXPECT_EQ(list.Entry[199].Name, QStringLiteral("N199"));
}

TEST(NuclideLibrary, FileThatDoesNotOpenLeavesTheList)
{
    TNuclideList list;
    // A nonzero count makes a list cleared before the failed open visible.
    list.Size = 3;
    EXPECT_FALSE(LoadNuclideLibrary(QStringLiteral("/nonexistent/NaI_Library.txt"), list));
    EXPECT_EQ(list.Size, 3);
}

} // namespace
