// Names and units of the results and constants of the gamma, aerosol and therapy modes, with
// the texts some modes keep in their configuration (packed constants, NaI and peak-list names).

#include "evaluation/spectrometer_evaluation.h"
#include "tests/support/mkb/mkb_builder.h"

#include <gtest/gtest.h>

namespace {

// Builds one configuration that serves both test tables. The name sources are filled at their
// first and last places, so an index that is off by one finds an empty or wrong entry.
TSpectrometerConfiguration Named(std::uint8_t mode, std::uint8_t scheme, std::uint8_t detector)
{
    TSpectrometerConfiguration c;
    c.CalculationMode = mode;
    c.UnitScheme = scheme;
    c.DetectorType = detector;
    // A packed text occupies two neighbouring constants, so a text packed at 4 also uses 5, and
    // the next may start at 6 at the earliest. Together the pair holds eight characters.
    const auto pack = [&](int first, const char* text) {
        const auto packed = MkbPackedName(QString::fromLatin1(text));
        c.CalibrationConstants[first] = packed[0];
        c.CalibrationConstants[first + 1] = packed[1];
    };
    // Only this mode gets texts in its constants. For the others they keep their defaults, so a
    // lookup that read packed names in the wrong mode would not find these texts.
    if (mode == smNetPeakArea) {
        pack(1, "nSv/h");
        pack(4, "Bq/kg");
        pack(6, "Cs-137");
        pack(9, "K-40");
        pack(12, "Tl208abcd"); // nine characters: eight are kept
    }
    // Result 0 is the rate, so the peaks are shifted by one: result 1 takes its name from
    // PeakDef[0] and result 6 from PeakDef[5].
    c.NaIPeakDefs.PeakDef[0].Name = QStringLiteral("K40");
    c.NaIPeakDefs.PeakDef[5].Name = QStringLiteral("Tl");
    // With the size held to seven, mode 8 reports 8 results, the rate and seven peaks. Result 7
    // reads Peak[6], and result 8 is already past the end.
    c.PeakList.Size = 9; // never more than seven
    c.PeakList.Peak[0] = {QStringLiteral("U"), 1765, 15.4f, 0};
    c.PeakList.Peak[6] = {QStringLiteral("Th"), 2615, 35.6f, 0};
    return c;
}

// One row of either table. The first five fields are the input, count is the expected return
// value, and name and unit are the expected texts, where "kept" means that the function must not
// touch that string.
struct NameCase
{
    std::uint8_t mode;
    std::uint32_t revision;
    std::uint8_t scheme;
    std::uint8_t detector;
    std::uint8_t index;
    int count;
    const char* name;
    const char* unit;
};

class ResultNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ResultNames, ByModeRevisionSchemeAndConfiguration)
{
    const NameCase& c = GetParam();
    // Both strings start with a marker, so a text left alone can be told from one that was
    // overwritten, even by an empty string.
    QString name = QStringLiteral("kept");
    QString unit = QStringLiteral("kept");
    // The count is checked for indexes past the end too: it depends on the mode and revision, not
    // on whether the index was valid.
    EXPECT_EQ(GetSpectrometerResultText(c.index, c.revision, Named(c.mode, c.scheme, c.detector),
                                        name, unit),
              c.count);
    EXPECT_EQ(name, QString::fromUtf8(c.name));
    EXPECT_EQ(unit, QString::fromUtf8(c.unit));
}

// Rows whose index equals the count test the first index past the end. Modes 2 and 7 then write
// "unknown", while modes 3, 8 and 10 leave both strings as they were. Mode 7 also changes with the
// revision: with scheme 1 its dose unit is mrem at 8 and DACh at 9, and it has 6 results at 12 but
// 8 at 13.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultNames,
    ::testing::Values(NameCase{2, 5, 0, 0, 1, 4, "Alpha Dose", "µSv"},
                      NameCase{2, 5, 1, 0, 3, 4, "Beta Dose", "DACh"},
                      NameCase{2, 5, 1, 0, 2, 4, "Beta Exp.", "Bqh/m³"},
                      NameCase{2, 5, 0, 0, 4, 4, "unknown", "unknown"},
                      NameCase{3, 5, 0, 0, 0, 4, "Dose rate", "nSv/h"},
                      NameCase{3, 5, 1, 0, 1, 4, "Cs-137", "Bq/kg"},
                      NameCase{3, 5, 0, 0, 3, 4, "Tl208abc", "Bq/kg"},
                      NameCase{3, 5, 0, 0, 4, 4, "kept", "kept"},
                      NameCase{5, 7, 1, 0, 0, 7, "Count rate", "cps"},
                      NameCase{6, 8, 1, 1, 0, 7, "Dose rate", "uSv/h"},
                      NameCase{6, 8, 2, 1, 1, 7, "K40", "Bq/kg"},
                      NameCase{5, 8, 12, 1, 6, 7, "Tl", "kept"}, // no activity unit 12
                      NameCase{7, 8, 1, 0, 3, 6, "Alpha Dose", "mrem"},
                      NameCase{7, 9, 1, 0, 5, 6, "Beta Dose", "DACh"},
                      NameCase{7, 12, 0, 0, 1, 6, "EEC Thoron", "Bq/m³"},
                      NameCase{7, 12, 0, 0, 6, 6, "unknown", "unknown"},
                      NameCase{7, 13, 1, 0, 0, 8, "EEC Radon", "pCi/L"},
                      NameCase{7, 13, 1, 0, 4, 8, "Alpha Avg. Conc.", "Bq/m³"},
                      NameCase{7, 13, 0, 0, 7, 8, "Beta Avg. Conc.", "Bq/m³"},
                      NameCase{8, 7, 5, 0, 0, 8, "Count rate", "cps"},
                      NameCase{8, 7, 5, 2, 1, 8, "U (1765keV)", "pCi"},
                      NameCase{8, 7, 5, 2, 7, 8, "Th (2615keV)", "pCi"},
                      NameCase{8, 7, 5, 2, 8, 8, "kept", "kept"},
                      NameCase{9, 7, 0, 0, 0, 2, "Th227/Ra223 conc.", "mBq/m³"},
                      NameCase{10, 7, 1, 0, 1, 2, "Detection limit", "mBq/m³"},
                      NameCase{10, 7, 0, 0, 2, 2, "kept", "kept"},
                      NameCase{11, 7, 0, 0, 0, 5, "Dose rate", "uSv/h"},
                      NameCase{11, 7, 0, 0, 3, 5, "Potassium", "ppm"},
                      NameCase{11, 7, 0, 0, 4, 5, "API units", ""}));

class ConstantNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ConstantNames, ByModeRevisionSchemeAndConfiguration)
{
    const NameCase& c = GetParam();
    QString name = QStringLiteral("kept");
    QString unit = QStringLiteral("kept");
    // The configuration comes before the index here, the other way round from
    // GetSpectrometerResultText.
    EXPECT_EQ(GetCalibrationConstantText(c.revision, Named(c.mode, c.scheme, c.detector), c.index,
                                         name, unit),
              c.count);
    EXPECT_EQ(name, QString::fromUtf8(c.name));
    EXPECT_EQ(unit, QString::fromUtf8(c.unit));
}

// Here an index past the end leaves the strings alone in mode 2 as well, unlike its result names.
// Constant 14 of mode 7 depends on two things: with detector 3 it is the breathing rate at
// revision 8 and a gamma filter ratio at 9, and with detector 1 at revision 9 a fixed background.
// Constant 5 of mode 8 sets a name but no unit, and mode 6 has no constants at all. Texts are
// compared exactly, including spelling and brackets.
INSTANTIATE_TEST_SUITE_P(
    Table, ConstantNames,
    ::testing::Values(NameCase{2, 5, 0, 0, 1, 9, "Tailing Po218 -> LLRD", "%"},
                      NameCase{2, 5, 0, 0, 2, 9, "Detection Rate Pb214", "%"},
                      NameCase{2, 5, 1, 0, 6, 9, "Dose Coefficient Beta", "DACh/(Bqh/m³"},
                      NameCase{2, 5, 0, 0, 7, 9, "Anual Breathing Rate", "m³/a"},
                      NameCase{2, 5, 0, 0, 9, 9, "kept", "kept"},
                      NameCase{3, 5, 1, 0, 0, 16, "Dose Rate Coeff.", "<Unit>/cps"},
                      NameCase{3, 5, 0, 0, 10, 16, "Width Peak B", "0/00 of Peak-Energy"},
                      NameCase{3, 5, 0, 0, 15, 16, "Background Peak C", "0/0 of Peak-Width"},
                      NameCase{7, 8, 1, 0, 2, 16, "Dose Coeff. (Tn)", "mrem/WLM"},
                      NameCase{7, 8, 1, 0, 4, 16, "Dose Coeff. (Unat)", "Sv/Bq"},
                      NameCase{7, 9, 1, 0, 4, 16, "Dose Coeff. (Unat)", "DACh/(Bqh/m³)"},
                      NameCase{7, 8, 0, 0, 12, 16, "Alpha e(50)", "Sv/Bq"},
                      NameCase{7, 9, 0, 0, 13, 16, "Dose Coefficient Beta", "µSv/(Bqh/m³)"},
                      NameCase{7, 8, 0, 3, 14, 16, "Breathing Rate", "m³/a"},
                      NameCase{7, 9, 0, 3, 14, 16, "Ratio Gamma Filter/Compensation", "-"},
                      NameCase{7, 9, 0, 1, 14, 16, "Fixed Background Count Rate", "cpm"},
                      NameCase{7, 9, 0, 0, 6, 16, "Ratio K218/K214", "-"},
                      NameCase{8, 7, 0, 0, 5, 7, "Efficiency Ecut", "kept"},
                      NameCase{8, 7, 0, 0, 7, 7, "kept", "kept"},
                      NameCase{11, 7, 0, 0, 4, 10, "Efficiency B0", ""},
                      NameCase{11, 7, 0, 0, 6, 10, "Efficiency m", "1/keV"},
                      NameCase{11, 7, 0, 0, 8, 10, "Background Th", "ppm"},
                      NameCase{11, 7, 0, 0, 9, 10, "Background K", "%"},
                      NameCase{9, 7, 0, 0, 1, 4, "Pump Interval", "s"},
                      NameCase{9, 7, 0, 0, 4, 4, "kept", "kept"},
                      NameCase{10, 7, 0, 0, 5, 6, "u(k)", "-"},
                      NameCase{6, 7, 0, 0, 0, 0, "kept", "kept"}));

} // namespace
