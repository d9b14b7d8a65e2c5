// Results and result names of status inputs, regulators, transmitters, I2C sensors and the
// types without results; components whose data are too short.

#include "config_blocks.h"
#include "evaluation/vreg08_configuration.h"

#include <QLoggingCategory>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The tests below pair this value with MakeConfiguration(4), and kBig with MakeConfiguration(2)
// and MakeConfiguration(3).
constexpr std::uint8_t kLittle = 1;
constexpr std::uint8_t kBig = 0;

// Collects the messages of the result calculation's log category while it lives.
class LogCapture
{
public:
    // Empties the shared list before the handler goes in, so entries of an earlier capture are not
    // counted. Construct it before the calculation whose messages are wanted.
    LogCapture()
    {
        captured().clear();
        previous_ = qInstallMessageHandler(&LogCapture::handler);
    }
    // Puts back the handler found at construction. Nested captures would have to end in reverse
    // order, and they would share one list.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    // A copy would restore the handler a second time when destroyed, possibly while another
    // capture is active, so copying is ruled out.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Static because Qt takes a plain function as message handler, which has no object to store
    // into. The lines therefore outlive the capture, until the next one clears them.
    static QStringList& captured()
    {
        static QStringList lines;
        return lines;
    }

private:
    // Keeps only critical messages of the one category. Everything else is dropped and not passed
    // on to the previous handler, so other log output is silent while a capture lives.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtCriticalMsg &&
            QString::fromUtf8(context.category) == QStringLiteral("mkestra.evaluation"))
            captured().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

// One component yields three results in a fixed order. They are plain counters without spread, so
// minimum and maximum equal the value, and -1 shows that the sign survives.
TEST(StatusInputResults, ThreeCountersWithTheirNamesAndUnits)
{
    auto configuration = MakeConfiguration(4);
    WriteStatusInputBlock(AddComponent(*configuration, 2, 3), QStringLiteral("Door"),
                          QStringLiteral("open"), QStringLiteral("closed"),
                          QStringLiteral("opened"));
    TestRecord record(*configuration);
    record.place(2, StatusInputData(kLittle, 3600, -1, 7));

    std::uint8_t count = 0;
    const TComponentResultList results = record.results(2, count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(results.size(), 3u);
    const std::array<double, 3> expected{3600, -1, 7};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i].Result.MeanValue, expected[i]);
        EXPECT_EQ(results[i].Result.Minimum, expected[i]);
        EXPECT_EQ(results[i].Result.Maximum, expected[i]);
        EXPECT_EQ(results[i].Result.Specifier, kSpecPlain);
    }

    // Asks for one index more than there are results. Index 3 must answer "unknown" for both name
    // and unit; the valid names join the block's name and the text of the input state with a
    // hyphen.
    const std::array<TResultName, 4> names{
        GetComponentResultName(2, 0, *configuration), GetComponentResultName(2, 1, *configuration),
        GetComponentResultName(2, 2, *configuration), GetComponentResultName(2, 3, *configuration)};
    EXPECT_EQ(names[0].Value, QStringLiteral("Door-open"));
    EXPECT_EQ(names[0].Unit, QStringLiteral("s"));
    EXPECT_EQ(names[1].Value, QStringLiteral("Door-closed"));
    EXPECT_EQ(names[1].Unit, QStringLiteral("s"));
    EXPECT_EQ(names[2].Value, QStringLiteral("Door-opened"));
    EXPECT_EQ(names[2].Unit, QStringLiteral("0->1"));
    EXPECT_EQ(names[3].Value, QStringLiteral("unknown"));
    EXPECT_EQ(names[3].Unit, QStringLiteral("unknown"));
}

// The stored minimum 1.5 and maximum 4 are the same for each case and are set in the test; the
// last three fields are expected results.
struct TransmitterCase
{
    const char* name;
    float sum;
    std::int32_t count;
    float unitFactor;
    double mean, minimum, maximum;
};

class TransmitterResults : public ::testing::TestWithParam<TransmitterCase>
{
};

// The mean is sum / count * unitFactor, and the range is scaled by the same factor: 10 / 4 * 2 = 5
// with 1.5 * 2 = 3 and 4 * 2 = 8.
TEST_P(TransmitterResults, ScaleAndClampTheMean)
{
    const TransmitterCase& c = GetParam();
    auto configuration = MakeConfiguration(2);
    WriteTransmitterBlock(AddComponent(*configuration, 0, 12), c.unitFactor);
    TestRecord record(*configuration);
    record.place(0, TransmitterData(kBig, c.sum, c.count, 1.5f, 4.0f));
    const TResult r = record.result(0);
    EXPECT_DOUBLE_EQ(r.MeanValue, c.mean) << c.name;
    EXPECT_DOUBLE_EQ(r.Minimum, c.minimum) << c.name;
    EXPECT_DOUBLE_EQ(r.Maximum, c.maximum) << c.name;
    EXPECT_EQ(r.Specifier, kSpecPlain);
}

// A count of 0 gives a mean of 0 without a division and keeps the range. A mean outside the limits
// replaces all three values by -100, also when it is too large: -300 * 0.5 = -150 and 1e12 * 10 =
// 1e13 end alike. Exactly -100 is still inside, which the untouched range 3 to 8 proves.
INSTANTIATE_TEST_SUITE_P(
    Table, TransmitterResults,
    ::testing::Values(TransmitterCase{"scaled", 10, 4, 2, 5, 3, 8},
                      TransmitterCase{"no count", 5, 0, 2, 0, 3, 8},
                      TransmitterCase{"below -100", -300, 1, 0.5f, -100, -100, -100},
                      TransmitterCase{"above 1e12", 1e12f, 1, 10, -100, -100, -100},
                      TransmitterCase{"exactly -100", -50, 1, 2, -100, 3, 8}));

TEST(RegulatorResults, CurrentGenerationAppliesTheInputCharacteristic)
{
    auto configuration = MakeConfiguration(4);
    WriteVregBlock(AddComponent(*configuration, 1, 8), 0, {-10, 20, 0, 0});
    TestRecord record(*configuration);
    // Sum 1280 over 5 samples is 256, and 128 steps make one volt. The stored minimum 64 and
    // maximum 192 are 0.5 V and 1.5 V, so the characteristic 20 x - 10 gives 30 with a range of 0
    // to 20.
    record.place(1, RegulatorData(kLittle, 1280, 5, 64, 192));
    const TResult r = record.result(1);
    EXPECT_DOUBLE_EQ(r.MeanValue, 20 * 2.0 - 10); // 256 / 128 V
    EXPECT_DOUBLE_EQ(r.Minimum, 20 * 0.5 - 10);
    EXPECT_DOUBLE_EQ(r.Maximum, 20 * 1.5 - 10);
    EXPECT_EQ(GetComponentResultName(1, 0, *configuration).Value, QStringLiteral("Temp"));
    EXPECT_EQ(GetComponentResultName(1, 0, *configuration).Unit, QStringLiteral("°C"));
}

TEST(RegulatorResults, LaterRevisionWithoutCharacteristicGivesItsInputVoltage)
{
    auto configuration = MakeConfiguration(4);
    // No characteristic is written for this block, so the voltage itself is the result.
    AddComponent(*configuration, 1, 8, 0, 1).byte(18, 4);
    TestRecord record(*configuration);
    record.place(1, RegulatorData(kLittle, 256, 1, 0, 255));
    const TResult r = record.result(1);
    EXPECT_DOUBLE_EQ(r.MeanValue, 2.0);
    // The maximum, about 1.992, lies below the mean of 2.0: the mean is not limited to the stored
    // range.
    EXPECT_DOUBLE_EQ(r.Maximum, 255 / 128.0);
}

TEST(RegulatorResults, CharacteristicThatCannotBeEvaluatedGivesZeroAndAnErrorEntry)
{
    // Has to exist before the record is evaluated, or the messages would go to the handler
    // installed before.
    LogCapture log;
    auto configuration = MakeConfiguration(4);
    // ln(-1 x + 0.5): defined for the minimum 0 V only.
    WriteVregBlock(AddComponent(*configuration, 1, 8), 3, {0.5f, 2, -1, 0});
    TestRecord record(*configuration);
    record.place(1, RegulatorData(kLittle, 256, 1, 0, 128));
    // Mean 256 / 128 = 2 V gives ln(-1.5) and maximum 1 V gives ln(-0.5), both undefined. Each
    // becomes 0 on its own, while the minimum keeps its value 2 ln(0.5).
    const TResult r = record.result(1);
    EXPECT_EQ(r.MeanValue, 0);
    EXPECT_DOUBLE_EQ(r.Minimum, 2 * std::log(0.5));
    EXPECT_EQ(r.Maximum, 0);
    // One entry for each failed value, the mean first, as the 2.00 in its text shows. ASSERT stops
    // the test here, so the access to entry 0 below cannot go past the end.
    ASSERT_EQ(LogCapture::captured().size(), 2);
    EXPECT_EQ(
        LogCapture::captured()[0],
        QStringLiteral(
            "Error with Voltage: 2.00 SensorCharacterics(C_tfLogarithmic,0.50,2.00,-1.00,0.00)"));
}

TEST(RegulatorResults, OldGenerationGoesThroughTheWrapper)
{
    auto configuration = MakeConfiguration(3);
    // Writes the fields one by one at their offsets in the block. The coefficients at 88, 92 and
    // 96 are 1, 0 and 4.
    FieldWriter block = AddComponent(*configuration, 0, 8);
    block.byte(0, kVregOutputCharacteristic)
        .text(1, 17, QStringLiteral("Valve"))
        .text(18, 17, QStringLiteral("Flow"));
    block.text(35, 9, QStringLiteral("l/h")).byte(87, 1).single(88, 1).single(92, 0).single(96, 4);
    TestRecord record(*configuration);
    // 384 / 3 = 128 steps are 1 V, so the result is 5; the stored minimum 0 leaves just the
    // constant 1.
    record.place(0, RegulatorData(kBig, 384, 3, 0, 255));
    const TResult r = record.result(0);
    EXPECT_DOUBLE_EQ(r.MeanValue, 4 * 1.0 * 1.0 + 1); // 4 v² + 1 at 1 V
    EXPECT_DOUBLE_EQ(r.Minimum, 1);
    // With this first byte the name is the text at offset 18 and not the one at offset 1. The
    // component has a single result, so index 1 gives an empty name.
    EXPECT_EQ(GetComponentResultName(0, 0, *configuration).Value, QStringLiteral("Flow"));
    EXPECT_EQ(GetComponentResultName(0, 0, *configuration).Unit, QStringLiteral("l/h"));
    EXPECT_EQ(GetComponentResultName(0, 1, *configuration).Value, QString());
}

TEST(I2cSensorResults, TwoChannelsWithTheirOwnCalibrations)
{
    auto configuration = MakeConfiguration(4);
    // The calibrations differ in kind, so using one channel's for the other would change the
    // numbers: channel 0 is 1 + 2 x and channel 1 is x².
    WriteI2cBlock(AddComponent(*configuration, 4, 14),
                  {0, {1, 2, 0, 0}, QStringLiteral("T"), QStringLiteral("°C")},
                  {1, {0, 0, 1, 0}, QStringLiteral("rH"), QStringLiteral("%")});
    TestRecord record(*configuration);
    record.place(4, I2cData(SensorData(kLittle, 30, 3, 5, 15), SensorData(kLittle, 8, 2, 1, 3)));

    std::uint8_t count = 0;
    const TComponentResultList results = record.results(4, count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(results.size(), 2u);
    // Channel 0 has the mean 30 / 3 = 10, thus 21, and its limits 5 and 15 become 11 and 31.
    // Channel 1 has the mean 8 / 2 = 4, thus 16, and its maximum 3 becomes 9.
    EXPECT_DOUBLE_EQ(results[0].Result.MeanValue, 21);
    EXPECT_DOUBLE_EQ(results[0].Result.Minimum, 11);
    EXPECT_DOUBLE_EQ(results[0].Result.Maximum, 31);
    EXPECT_DOUBLE_EQ(results[1].Result.MeanValue, 16);
    EXPECT_DOUBLE_EQ(results[1].Result.Maximum, 9);

    EXPECT_EQ(GetComponentResultName(4, 1, *configuration).Value, QStringLiteral("rH"));
    EXPECT_EQ(GetComponentResultName(4, 1, *configuration).Unit, QStringLiteral("%"));
    EXPECT_EQ(GetComponentResultName(4, 2, *configuration).Value, QString());
}

TEST(I2cSensorResults, ChannelOneWithoutSamplesOrBytesIsMissing)
{
    auto configuration = MakeConfiguration(4);
    WriteI2cBlock(AddComponent(*configuration, 0, 14), {}, {});
    AddComponent(*configuration, 1, 14);
    TestRecord record(*configuration);
    // Slot 0 carries both channels, but the second has a sample count of 0. Slot 1 carries the
    // bytes of one channel only. Both must lead to the same outcome.
    record.place(0, I2cData(SensorData(kLittle, 4, 1, 0, 0), SensorData(kLittle, 4, 0, 0, 0)));
    record.place(1, I2cData(SensorData(kLittle, 4, 1, 0, 0)));
    for (int slot : {0, 1}) {
        std::uint8_t count = 0;
        const TComponentResultList results = record.results(slot, count);
        // The count still names the two channels of the type while the list holds one result, so a
        // loop over the results has to go by the list's size.
        EXPECT_EQ(count, 2);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].Result.Specifier, kSpecPlain);
    }
}

// The count is the number of results the type reports even when its data cannot be read.
struct ShortCase
{
    std::uint32_t type;
    std::size_t length;
    std::uint8_t count;
};

class ShortComponent : public ::testing::TestWithParam<ShortCase>
{
};

TEST_P(ShortComponent, HasNoValidResultInsteadOfAnOverRead)
{
    const ShortCase& c = GetParam();
    auto configuration = MakeConfiguration(4);
    AddComponent(*configuration, 0, c.type);
    TestRecord record(*configuration);
    // Filled with 0x7F and not with zeros, so that values taken from the short data would show up
    // against the zeros expected below.
    record.place(0, Bytes(c.length, 0x7F));
    std::uint8_t count = 0;
    const TComponentResultList results = record.results(0, count);
    EXPECT_EQ(count, c.count);
    // Without this check an empty list would skip the loop and pass unnoticed.
    ASSERT_FALSE(results.empty());
    for (const TComponentResultValue& value : results) {
        EXPECT_EQ(value.Result.Specifier, kSpecNoResult);
        EXPECT_EQ(value.Result.MeanValue, 0);
        EXPECT_EQ(value.Result.Maximum, 0);
    }
}

// Type 3 still reports its three results and type 14 its two channels; the other types report one.
// Length 0 covers an entry without any data.
INSTANTIATE_TEST_SUITE_P(Table, ShortComponent,
                         ::testing::Values(ShortCase{1, 13, 1}, ShortCase{10, 0, 1},
                                           ShortCase{3, 11, 3}, ShortCase{8, 10, 1},
                                           ShortCase{12, 19, 1}, ShortCase{14, 13, 2}));

TEST(ComponentsWithoutResults, LeaveTheCountAndGiveNothing)
{
    auto configuration = MakeConfiguration(4);
    for (std::uint32_t type : {5u, 7u, 9u, 11u, 13u, 15u, 0u, 99u})
        AddComponent(*configuration, static_cast<int>(type % 62), type);
    TestRecord record(*configuration);
    for (std::uint32_t type : {5u, 7u, 9u, 11u, 13u, 15u, 0u, 99u}) {
        // The layout entry is built by hand and passed straight to CalculateComponentResult. Type
        // 15, the calculator's, gives nothing on this path either.
        TDataRecordLayoutEntry entry;
        entry.ComponentIndex = static_cast<std::uint8_t>(type % 62);
        entry.ComponentType = static_cast<std::uint8_t>(type);
        // An arbitrary start value; finding it unchanged shows that the function did not write to
        // the count.
        std::uint8_t count = 77;
        const Bytes data(40, 1);
        TCalculationNotices notices;
        EXPECT_TRUE(CalculateComponentResult(entry, *configuration, data, count, notices).empty())
            << type;
        EXPECT_EQ(count, 77) << type;
    }
    EXPECT_EQ(GetComponentResultName(13, 0, *configuration).Value, QString());
}

TEST(SpectrometerResults, InvalidCalculationModeGivesNoResults)
{
    auto configuration = MakeConfiguration(4);
    AddComponent(*configuration, 0, 6, 0x20002, 25);
    // Overwrites a single byte of the finished block, so the mode is the one setting made invalid.
    configuration->TOVR_Components[0].ComponentConfiguration[34] = 200; // calculation mode
    TestRecord record(*configuration);
    record.place(0, Bytes(200, 3));
    std::uint8_t count = 9;
    EXPECT_TRUE(record.results(0, count).empty());
    // Here the count is reset from 9 to 0, unlike for the types without results, which leave it
    // alone.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetComponentResultName(0, 0, *configuration).Value, QStringLiteral("unknown"));
}

TEST(ResultNames, SensorAndTransmitterNamesComeFromTheirBlocks)
{
    auto configuration = MakeConfiguration(4);
    WriteSensorBlock(AddComponent(*configuration, 0, 10), 0, 0, {0, 1, 0, 0},
                     QStringLiteral("Pressure"), QStringLiteral("hPa"));
    // The micro sign checks that text beyond ASCII survives being written to the block and read
    // back.
    WriteTransmitterBlock(AddComponent(*configuration, 1, 12), 1, QStringLiteral("Dose rate"),
                          QStringLiteral("µSv/h"));
    EXPECT_EQ(GetComponentResultName(0, 0, *configuration).Value, QStringLiteral("Pressure"));
    EXPECT_EQ(GetComponentResultName(0, 0, *configuration).Unit, QStringLiteral("hPa"));
    EXPECT_EQ(GetComponentResultName(1, 0, *configuration).Value, QStringLiteral("Dose rate"));
    EXPECT_EQ(GetComponentResultName(1, 0, *configuration).Unit, QStringLiteral("µSv/h"));
    // Slot 62 was never configured in this test; asking for its name must give an empty text and
    // not fail.
    EXPECT_EQ(GetComponentResultName(62, 0, *configuration).Value, QString());
}

} // namespace
