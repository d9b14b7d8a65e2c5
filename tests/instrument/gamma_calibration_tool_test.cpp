// The gamma detector tools without their window: what a spectrum record becomes, what each
// control changes, the spectrum the energy calibration gets and the component for a data file.

#include "core/text/format_settings.h"
#include "evaluation/gamma_quantifier.h"
#include "instrument/gamma_calibration_tool.h"
#include "tests/instrument/gamma_probe_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace gamma_probe;

class GammaToolTest : public ::testing::Test
{
protected:
    // The stored code goes only into the component's description. The value still carries 4096
    // channels, whichever code is given.
    void load(const TSpectrometerConfiguration& c, std::uint8_t storedCode = kChannelCode)
    {
        tool.Load(QStringLiteral("SIM.512"), Module(), Component(c, storedCode), Value());
    }

    TGammaCalibrationTool tool;
};

TEST_F(GammaToolTest, ARecordStartsWithoutResultsUntilQuantified)
{
    // Load by itself evaluates nothing, so the result list stays empty until Quantify runs.
    load(Configuration());
    EXPECT_EQ(tool.DeviceId(), QStringLiteral("SIM.512"));
    EXPECT_TRUE(tool.IsQuantifierSpectrum());
    EXPECT_EQ(tool.SpectrometerConfiguration().PeakList.Size, 2);
    EXPECT_EQ(tool.Spectrum().SampleTime, 3600);
    EXPECT_TRUE(tool.Results().empty());

    tool.Quantify();
    EXPECT_EQ(tool.BasicResultList().Size, 2);
    // One node for the dose rate comes first, then one for each of the two peaks.
    ASSERT_EQ(tool.Results().size(), 3u);
    EXPECT_EQ(tool.BasicResultList().Peak[0].Status, gpsFound);

    // The next record replaces everything, also the results of the one before.
    load(Configuration(smNaIIdea));
    EXPECT_FALSE(tool.IsQuantifierSpectrum());
    EXPECT_TRUE(tool.Results().empty());
    EXPECT_EQ(tool.BasicResultList().Size, 0);
}

// The loop visits each mode number from 0 up to smCoreGammaLog, so the modes outside the four
// named ones are checked to be refused as well.
TEST_F(GammaToolTest, EnergyCalibrationIsOfferedForTheModesThatUseOne)
{
    for (std::uint8_t mode = 0; mode <= smCoreGammaLog; ++mode) {
        SCOPED_TRACE(int(mode));
        load(Configuration(mode));
        const bool expected = mode == smNetPeakArea || mode == smNaIIdea || mode == smNaITrapez ||
                              mode == smGammaQuantifier;
        EXPECT_EQ(tool.OffersEnergyCalibration(), expected);
    }
}

TEST_F(GammaToolTest, CalibrationSpectrumNeverHoldsMoreThanItsChannels)
{
    struct Case
    {
        const char* name;
        std::uint8_t storedCode;
        std::int32_t size;
        bool cut;
    };
    // Each step of the code doubles the channels: 6 is 4096, 7 is 8192 and 8 is 16384. Whatever
    // exceeds kCalSpectrumChannels is cut to it and reported through the flag.
    const std::vector<Case> cases = {
        {"4096 stored", 6, 4096, false},
        {"8192 stored", 7, kCalSpectrumChannels, true},
        {"16384 stored", 8, kCalSpectrumChannels, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(Configuration(), c.storedCode);
        // Starting from the opposite of the expected value proves that the call itself sets the
        // flag in both directions.
        bool cut = !c.cut;
        const std::unique_ptr<TCalSpectrum> spectrum = tool.CalibrationSpectrum(cut);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(spectrum->Size, c.size);
        // The resolution follows the converter's own channel code, which the fixture keeps at 6,
        // and not the number of stored channels. It therefore stays 4096 even when the spectrum is
        // cut.
        EXPECT_EQ(spectrum->AdcResolution, 4096);
        EXPECT_DOUBLE_EQ(spectrum->RefVoltage, 4096);
    }
    load(Configuration());
    bool cut = true;
    const std::unique_ptr<TCalSpectrum> spectrum = tool.CalibrationSpectrum(cut);
    EXPECT_EQ(spectrum->LifeTime, 3600);
    EXPECT_EQ(spectrum->Channels[662], tool.Spectrum().Channel[662]);
    EXPECT_EQ(spectrum->Channels[4095], tool.Spectrum().Channel[4095]);
    // The array goes on behind the 4096 recorded channels, and the first channel there must be
    // zero.
    EXPECT_EQ(spectrum->Channels[4096], 0);
}

TEST_F(GammaToolTest, AcceptedPolynomialsBecomeTheCalibration)
{
    load(Configuration());
    tool.Quantify();
    // Nothing fitted: nothing changes.
    EXPECT_FALSE(tool.ApplyEnergyCalibration({}, {1, 2, 3}));
    // The energy polynomial comes first and is empty here. The call then refuses the whole fit, so
    // the given width polynomial is not taken either and the gain keeps the fixture's 1.
    EXPECT_EQ(tool.SpectrometerConfiguration().EnergyGain, 1.0f);

    // A quadratic fit: the cubic term is 0.
    ASSERT_TRUE(tool.ApplyEnergyCalibration({0.5, 1.01, 1e-6}, {2.0, 0.01}));
    const TSpectrometerConfiguration& c = tool.SpectrometerConfiguration();
    EXPECT_EQ(c.EnergyOffset, 0.5f);
    EXPECT_EQ(c.EnergyGain, 1.01f);
    EXPECT_EQ(c.ECal2, 1e-6f);
    // Three energy coefficients and two width coefficients were passed. The missing last term of
    // each becomes 0, here and in constant 2 below.
    EXPECT_EQ(c.Ecal3, 0.0f);
    EXPECT_EQ(c.CalibrationConstants[0], 2.0f);
    EXPECT_EQ(c.CalibrationConstants[1], 0.01f);
    EXPECT_EQ(c.CalibrationConstants[2], 0.0f);
    // The width calibration owns constants 0 to 2, so applying it may not touch A0 at index 3.
    EXPECT_EQ(c.CalibrationConstants[3], 0.01f) << "the efficiency stays";
    EXPECT_EQ(tool.Results().size(), 3u) << "evaluated anew";
}

// The four efficiency values land at indexes 3 to 6 in the order A0, the energy coefficient, the
// cut energy and m. The neighbours 2 and 7 are checked too, so a shift by one place would show.
TEST_F(GammaToolTest, EfficiencyLivesInConstantsThreeToSix)
{
    load(Configuration());
    tool.SetEfficiency({2.5f, -0.9f, 120, 4e-4f});
    const TCalibrationConstants& c = tool.SpectrometerConfiguration().CalibrationConstants;
    EXPECT_EQ(c[2], 0.0f);
    EXPECT_EQ(c[3], 2.5f);
    EXPECT_EQ(c[4], -0.9f);
    EXPECT_EQ(c[5], 120.0f);
    EXPECT_EQ(c[6], 4e-4f);
    EXPECT_EQ(c[7], 0.0f);
    const TEfficiencyCalibration back = tool.Efficiency();
    EXPECT_EQ(back.A0, 2.5f);
    EXPECT_EQ(back.m, 4e-4f);
}

TEST_F(GammaToolTest, SelectionsChangeTheirFieldAndTheResults)
{
    load(Configuration());
    tool.Quantify();
    // The first node is the dose rate, which depends on the calibration factor. The value is
    // copied, since the next setter evaluates the spectrum again.
    const double dose = tool.Results().front().Result.MeanValue;
    tool.SetDoseRateCalibration(40);
    EXPECT_EQ(tool.SpectrometerConfiguration().DoseRateCal, 40);
    // No call to Quantify stands between the setter and this check: changing the factor from 80 to
    // 40 has to renew the results by itself.
    EXPECT_NE(tool.Results().front().Result.MeanValue, dose);

    tool.SelectActivityUnit(5);
    EXPECT_EQ(tool.SpectrometerConfiguration().UnitScheme, 5);
    tool.SelectActivityUnit(-1); // nothing selected: stays
    EXPECT_EQ(tool.SpectrometerConfiguration().UnitScheme, 5);

    tool.SelectPeakMode(qpmTrapezoid);
    EXPECT_EQ(tool.SpectrometerConfiguration().PeakList.Mode, qpmTrapezoid);
    tool.SelectDetectorType(3);
    EXPECT_EQ(tool.SpectrometerConfiguration().DetectorType, 3);

    // The configuration is handed out for reading, so a changed peak list is made as a copy and
    // given back whole. One peak then leaves two nodes, the dose rate and that peak.
    TTOVRPeakList one = tool.SpectrometerConfiguration().PeakList;
    one.Size = 1;
    tool.SetPeakList(one);
    EXPECT_EQ(tool.BasicResultList().Size, 1);
    EXPECT_EQ(tool.Results().size(), 2u);
}

TEST(DoseRateCalibration, TypedTextsAndWhatIsStored)
{
    struct Case
    {
        const char* typed;
        std::uint8_t stored;
        const char* shown;
    };
    TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    // Halves round to the even neighbour, so 80,5 gives 80 and 81,5 gives 82. Text that is no
    // number, and values of 0 or less or above 255, fall back to 60. The range is judged before
    // rounding: "0" becomes 60, but 0,4 lies above zero and is stored as 0.
    const std::vector<Case> cases = {
        {"60", 60, "60,0"},    {"80,4", 80, "80,0"}, {"80,5", 80, "80,0"}, {"81,5", 82, "82,0"},
        {"255", 255, "255,0"}, {"300", 60, "60,0"},  {"0", 60, "60,0"},    {"-5", 60, "60,0"},
        {"abc", 60, "60,0"},   {"", 60, "60,0"},     {"0,4", 0, "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::uint8_t stored = DoseRateCalibrationOf(QString::fromLatin1(c.typed), comma);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(DoseRateCalibrationText(stored, comma), QString::fromLatin1(c.shown));
    }
}

TEST(AdministratorCode, OnlyTheExactCodeUnlocks)
{
    EXPECT_TRUE(IsAdministratorCode(QStringLiteral("PlumeHarborKVX9")));
    // A different last character, other letter case, a trailing space and an empty text are each
    // refused, so the comparison neither trims nor folds case.
    for (const char* other : {"PlumeHarborKVX8", "plumeharborkvx9", "PlumeHarborKVX9 ", ""})
        EXPECT_FALSE(IsAdministratorCode(QString::fromLatin1(other))) << other;
}

TEST_F(GammaToolTest, TheDataFileGetsModeEightWithThePeakListInItsExtendedBlock)
{
    struct Case
    {
        const char* name;
        std::uint8_t mode;
        std::uint32_t revision;
        std::uint64_t availability;
    };
    const std::vector<Case> cases = {
        {"mode 8, revision 7", smGammaQuantifier, 7, kExtendedConfigurationFlag},
        {"mode 5 without an extended block", smNaIIdea, 7, 0},
        {"a later revision is written as 7", smGammaQuantifier, 9, kExtendedConfigurationFlag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComponentInformation stored = Component(Configuration(c.mode), kChannelCode, c.revision);
        // Component always sets the extended flag, so the case's own value replaces it here. The
        // extra bit 0x01 must come through to the copy unchanged.
        stored.ComponentAvailability = c.availability | 0x01;
        tool.Load(QStringLiteral("SIM.512"), Module(), stored, Value());
        TTOVRPeakList list = Configuration().PeakList;
        // The mode differs from the fixture's list, so the decoded copy can match only if the list
        // set in the tool was written, not the one loaded.
        list.Mode = 2;
        tool.SetPeakList(list);
        tool.SetDoseRateCalibration(70);

        const TComponentInformation copy = tool.ComponentForDataFile();
        // Revision 9 comes down to 7, and the case that had no extended block gets the flag for
        // one, because the peak list is stored there.
        EXPECT_EQ(copy.ComponentRevision, 7u);
        EXPECT_EQ(copy.ComponentAvailability, kExtendedConfigurationFlag | 0x01);
        TSpectrometerConfiguration back;
        // Decoding the copy checks the bytes that would go into the file and not merely the fields
        // held in memory.
        DecodeSpectrometerConfiguration(copy, back, 0, kByteOrder);
        EXPECT_EQ(back.CalculationMode, smGammaQuantifier);
        EXPECT_EQ(back.PeakList, list);
        EXPECT_EQ(back.DoseRateCal, 70);
        // What the tools hold keeps its mode.
        EXPECT_EQ(tool.SpectrometerConfiguration().CalculationMode, c.mode);
    }
}

} // namespace
