// The efficiency formula with its cut, and the "*.rcal" record on disk.

#include "spectrometry/detector_efficiency.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks the efficiency formula around its cut and the 16-byte calibration record, first in memory
// and then on disk. The cut table runs typed values through EfficiencyCut and compares both
// branches of DetectorEfficiency with a power law computed here. The encoder is held against fixed
// bytes and then serves as the reference for what the save and load functions write and read. The
// file tests share a fixture that gives each of them its own temporary folder and error text.
struct CutCase
{
    float typed;
    double used;
};

class EfficiencyCutOf : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(EfficiencyCutOf, IsTheTypedCutInsideFiftyToOneFiftyElseOneHundred)
{
    const CutCase& c = GetParam();
    EXPECT_EQ(EfficiencyCut(c.typed), c.used);
    // Wherever the cut lies, the two branches meet there, and the line branch holds it.
    const TEfficiencyCalibration cal{2.5f, -0.9f, c.typed, 0.0004f};
    // The exponent is widened from the single, not written as -0.9: the two differ by about 2e-8,
    // which would already break the 1e-12 tolerance.
    const double power = 2.5 * std::pow(c.used, double{-0.9f});
    EXPECT_NEAR(DetectorEfficiency(c.used, cal), power, 1e-12);
    EXPECT_NEAR(DetectorEfficiency(c.used + 1e-9, cal), power, 1e-9);
    // Below the cut the curve is a line through the value at the cut. Ten keV lower it has dropped
    // by 10 * 0.0004 = 0.004, so a positive m means efficiency rising with energy.
    EXPECT_NEAR(DetectorEfficiency(c.used - 10, cal), power - 10 * double{0.0004f}, 1e-9);
}

// Both limits, 50 and 150, are still accepted; half a unit outside either one gives 100.
INSTANTIATE_TEST_SUITE_P(Table, EfficiencyCutOf,
                         ::testing::Values(CutCase{200, 100}, CutCase{150, 150}, CutCase{50, 50},
                                           CutCase{49.5f, 100}, CutCase{150.5f, 100},
                                           CutCase{0, 100}, CutCase{-80, 100}, CutCase{120, 120}));

TEST(EfficiencyCalibrationRecord, IsFourLittleEndianSingles)
{
    // All four values are exact in single precision, so the decoded fields can be compared with
    // EXPECT_EQ.
    const TEfficiencyCalibration cal{1.5f, -2.0f, 150.0f, 0.25f};
    const QByteArray bytes = EncodeEfficiencyCalibration(cal);
    EXPECT_EQ(bytes.toHex(), QByteArray("0000c03f000000c000001643"
                                        "0000803e"));
    const auto back = DecodeEfficiencyCalibration(
        ConstBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 16));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->A0, 1.5f);
    EXPECT_EQ(back->B0, -2.0f);
    EXPECT_EQ(back->Ecut, 150.0f);
    EXPECT_EQ(back->m, 0.25f);
    // One byte short of a record gives an empty result, not a partly filled one.
    EXPECT_FALSE(DecodeEfficiencyCalibration(
        ConstBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 15)));
}

class RcalFiles : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Returns void because ASSERT_TRUE needs that; a failure leaves this helper, not the calling
    // test. The file is flushed and closed when it goes out of scope, before the code under test
    // opens it.
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Deleted with its contents when the fixture is destroyed after each test.
    QTemporaryDir dir;
    QString error;
};

TEST_F(RcalFiles, SaveReplacesTheFileAndLoadReadsTheFirstRecord)
{
    // The old file is as long as a record but filled with other bytes, so an unchanged file cannot
    // pass the comparison below.
    write("cal.rcal", QByteArray(16, '\x7f'));
    const TEfficiencyCalibration cal{0.012346f, -0.75f, 120.0f, 1e-4f};
    ASSERT_TRUE(SaveEfficiencyCalibration(path("cal.rcal"), cal, error)) << error.toStdString();
    QFile file(path("cal.rcal"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole file, so nothing may precede or follow the record.
    EXPECT_EQ(file.readAll(), EncodeEfficiencyCalibration(cal));
    file.close();

    // Bytes after the record are not read.
    write("long.rcal", EncodeEfficiencyCalibration(cal) + QByteArray("trailing"));
    const auto loaded = LoadEfficiencyCalibration(path("long.rcal"), error);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->A0, cal.A0);
    EXPECT_EQ(loaded->m, cal.m);
}

TEST_F(RcalFiles, ShortOrMissingFilesAreReportedAndLoadNothing)
{
    write("short.rcal", QByteArray(15, '\0'));
    EXPECT_FALSE(LoadEfficiencyCalibration(path("short.rcal"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("short.rcal")));
    error.clear();
    EXPECT_FALSE(LoadEfficiencyCalibration(path("missing.rcal"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.rcal")));
}

TEST_F(RcalFiles, AFailedSaveIsReportedAndKeepsWhatWasThere)
{
    // A folder in the way of the file: the save cannot be completed.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.rcal")));
    EXPECT_FALSE(SaveEfficiencyCalibration(path("taken.rcal"), {}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path("taken.rcal")).isDir());
    // Here the parent folder is missing; the save must fail and not create it.
    EXPECT_FALSE(SaveEfficiencyCalibration(path("no/such/folder/x.rcal"), {}, error));
    // Nothing half-written is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

} // namespace
