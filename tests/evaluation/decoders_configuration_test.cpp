// Decoding the component configuration blocks: byte order, text fields, the revision-dependent
// regulator layout, the I2C block and the calculator's capability and formula table.

#include "config_blocks.h"
#include "evaluation/calculator_configuration.h"
#include "evaluation/i2c_sensor_configuration.h"
#include "evaluation/sensor_configuration.h"
#include "evaluation/status_input_configuration.h"
#include "evaluation/transmitter_configuration.h"
#include "evaluation/vreg_configuration.h"

#include <gtest/gtest.h>

namespace {

// The same number is written once per byte order and both decodings must agree. Here the flag
// comes from the configuration's own TOVR_ModuleID, so this also ties MakeConfiguration(4) to
// little-endian and MakeConfiguration(2) to big-endian. The later tests pass the matching flag as
// a literal: 1 after MakeConfiguration(4), 0 after MakeConfiguration(2).
TEST(SensorConfigurationDecoder, ReadsTheCoefficientsInTheInstrumentsByteOrder)
{
    // 1.5f is 0x3FC00000.
    auto little = MakeConfiguration(4);
    // The bytes go in raw, so the expected order is spelled out here and does not depend on how
    // the writer stores a single. Offset 45 is where A[0] begins.
    AddComponent(*little, 0, 2).raw(45, {0x00, 0x00, 0xC0, 0x3F});
    auto big = MakeConfiguration(2);
    AddComponent(*big, 0, 2).raw(45, {0x3F, 0xC0, 0x00, 0x00});

    TSensorConfiguration fromLittle, fromBig;
    DecodeSensorConfiguration(little->TOVR_Components[0], fromLittle, 0,
                              little->TOVR_ModuleID.ByteOrder);
    DecodeSensorConfiguration(big->TOVR_Components[0], fromBig, 0, big->TOVR_ModuleID.ByteOrder);
    EXPECT_EQ(fromLittle.SensorCalibration.A[0], 1.5f);
    EXPECT_EQ(fromBig.SensorCalibration.A[0], 1.5f);
    // Any flag other than 1 is big-endian.
    TSensorConfiguration fromOdd;
    // 257 is 0x101, whose low byte is 1. A decoder that cut the flag down to eight bits would take
    // it for little-endian, read 0x0000C03F and return a tiny number instead of 1.5.
    DecodeSensorConfiguration(big->TOVR_Components[0], fromOdd, 0, 257);
    EXPECT_EQ(fromOdd.SensorCalibration.A[0], 1.5f);
}

TEST(SensorConfigurationDecoder, ReadsEveryField)
{
    auto configuration = MakeConfiguration(4);
    FieldWriter block = AddComponent(*configuration, 0, 4);
    WriteSensorBlock(block, 2, 3, {1, -2, 0.25f, 8}, QStringLiteral("Radon"),
                     QStringLiteral("Bq/m³"));
    // The four coefficients take bytes 45 to 60, so the alarm levels follow at 61 and 65 and the
    // single-byte fields start at 69. The two alarm indexes are signed: 0xFF must come back as -1,
    // while 127 stays the largest positive value.
    block.single(61, -5).single(65, 300).byte(69, 0xFF).byte(70, 127).byte(71, 3);

    TSensorConfiguration c;
    DecodeSensorConfiguration(configuration->TOVR_Components[0], c, 0, 1);
    EXPECT_EQ(c.InputConfiguration, 2);
    EXPECT_EQ(c.SensorName, QStringLiteral("Sensor"));
    EXPECT_EQ(c.SensorValue, QStringLiteral("Radon"));
    EXPECT_EQ(c.PhysicalUnit, QStringLiteral("Bq/m³"));
    EXPECT_EQ(c.SensorCalibration.TransferFunction, 3);
    EXPECT_EQ(c.SensorCalibration.A, (TCalibrationCoefficients{1, -2, 0.25f, 8}));
    EXPECT_EQ(c.AlarmLevelLo, -5);
    EXPECT_EQ(c.AlarmLevelHi, 300);
    EXPECT_EQ(c.AlarmIndexLo, -1);
    EXPECT_EQ(c.AlarmIndexHi, 127);
    EXPECT_EQ(c.AlertFlags, 3);
}

TEST(TextFields, FillTheirWholeFieldOrEndAtAZeroByte)
{
    auto configuration = MakeConfiguration(4);
    // The 17 letters fill bytes 1 to 17 and leave no room for a terminator, so the name has to end
    // by its field width. The zero at byte 18 makes the next text empty, and the letters stored
    // after it must not show up in SensorValue.
    AddComponent(*configuration, 0, 10).raw(1, Bytes(17, 'A')).byte(18, 0).raw(19, {'x', 'y'});
    TSensorConfiguration c;
    DecodeSensorConfiguration(configuration->TOVR_Components[0], c, 0, 1);
    EXPECT_EQ(c.SensorName, QString(17, QLatin1Char('A')));
    EXPECT_EQ(c.SensorValue, QString());
}

TEST(TextFields, FollowTheInstrumentsLanguage)
{
    auto configuration = MakeConfiguration(4);
    // One byte pair is read under two languages, 2 and 0. 0xC0 is a different letter in each, and
    // 0xF8 is a Cyrillic letter in the first but the degree sign in the second, where Latin-1
    // would give ø. A plain Latin-1 conversion would therefore fail the western check.
    AddComponent(*configuration, 0, 3).raw(0, {0xC0, 0xF8, 0x00});
    TStatusInputConfiguration cyrillic, western;
    DecodeStatusInputConfiguration(configuration->TOVR_Components[0], cyrillic, 2, 1);
    DecodeStatusInputConfiguration(configuration->TOVR_Components[0], western, 0, 1);
    EXPECT_EQ(cyrillic.InputName, QString::fromUtf8("Аш"));
    EXPECT_EQ(western.InputName, QString::fromUtf8("À°"));
}

TEST(StatusInputConfigurationDecoder, ReadsCountersAndSignedIndexes)
{
    auto configuration = MakeConfiguration(2);
    FieldWriter block = AddComponent(*configuration, 0, 3);
    WriteStatusInputBlock(block, "Door", "open", "closed", "opened");
    // 100000 is 0x000186A0 and changes when its bytes are swapped, so it proves the big-endian
    // read; -1 is the same in both orders and proves only the sign.
    block.int32(68, 3600)
        .int32(72, -1)
        .int32(76, 100000)
        .byte(80, 0xFF)
        .byte(81, 127)
        .byte(82, 5)
        .byte(83, 1);
    TStatusInputConfiguration c;
    DecodeStatusInputConfiguration(configuration->TOVR_Components[0], c, 0, 0);
    EXPECT_EQ(c.TransitionText, QStringLiteral("opened"));
    EXPECT_EQ(c.ActiveAlarm, 3600);
    EXPECT_EQ(c.InactiveAlarm, -1);
    EXPECT_EQ(c.TransitionAlarm, 100000);
    EXPECT_EQ(c.ActiveAlarmIndex, -1);
    EXPECT_EQ(c.InactiveAlarmIndex, 127);
    EXPECT_EQ(c.TransitionAlarmIndex, 5);
    EXPECT_EQ(c.AlertFlags, 1);
}

TEST(TransmitterConfigurationDecoder, ReadsLimitsAndIndexes)
{
    auto configuration = MakeConfiguration(4);
    FieldWriter block = AddComponent(*configuration, 0, 12);
    WriteTransmitterBlock(block, 0.001f);
    // Two groups of the same shape lie one after the other, each with a lower and an upper single
    // and two signed index bytes: 48 to 57 for the transmitter limits, 58 to 67 for the warning
    // limits. They hold different values, so mixing up the groups shows.
    block.byte(47, 2).single(48, -1).single(52, 99).byte(56, 3).byte(57, 127);
    block.single(58, 1).single(62, 50).byte(66, 0xFF).byte(67, 4).byte(68, 6);
    TTransmitterConfiguration c;
    DecodeTransmitterConfiguration(configuration->TOVR_Components[0], c, 0, 1);
    EXPECT_EQ(c.SensorValue, QStringLiteral("Flow"));
    EXPECT_EQ(c.PhysicalUnit, QStringLiteral("l/min"));
    EXPECT_EQ(c.UnitFactor, 0.001f);
    EXPECT_EQ(c.FormatSpecifier, 2);
    EXPECT_EQ(c.TransmitterLimits.LowerLimit, -1);
    EXPECT_EQ(c.TransmitterLimits.UpperLimit, 99);
    EXPECT_EQ(c.UpperLimitAlarmIndex, 127);
    EXPECT_EQ(c.TrmtWarnLimits.UpperLimit, 50);
    EXPECT_EQ(c.LowerLimitWarnIndex, -1);
    EXPECT_EQ(c.UpperLimitWarnIndex, 4);
    EXPECT_EQ(c.AlertFlags, 6);
}

// One block is decoded twice, with nothing but the component's revision changed in between. That
// way each difference in the result comes from the layout chosen by the decoder and not from the
// data.
TEST(VregConfigurationDecoder, LayoutFollowsTheRevision)
{
    auto configuration = MakeConfiguration(4);
    FieldWriter block = AddComponent(*configuration, 0, 8);
    block.byte(0, 1).text(1, 17, QStringLiteral("Heater"));
    block.raw(
        18, {7, 'T', 'e', 'm', 'p', 0}); // revision 0: InputValue "\aTemp"; later: source 7, "Temp"
    // These offsets belong to the revision 0 layout: the input characteristic starts at 70 and the
    // output characteristic at 87, each with its transfer function in the first byte and Cal0
    // right behind it.
    block.byte(70, 2).single(71, 0.5f).byte(87, 1).single(88, 2).single(117, 1.25f);
    block.byte(121, 1).byte(122, 4).byte(123, 9);

    TVREG_Configuration revision0;
    DecodeVREGConfiguration(configuration->TOVR_Components[0], revision0, 0, 1);
    EXPECT_EQ(revision0.OperationMode, 1);
    EXPECT_EQ(revision0.RegulatorName, QStringLiteral("Heater"));
    // Byte 18 holds 7, the code of the \a character, so revision 0 reads it as the first letter of
    // the text. Later revisions take the same byte as the source index and start the text at byte
    // 19.
    EXPECT_EQ(revision0.InputValue, QStringLiteral("\aTemp"));
    EXPECT_EQ(revision0.InputCharacteristic.TransferFunction, 2);
    EXPECT_EQ(revision0.InputCharacteristic.Cal0, 0.5f);
    EXPECT_EQ(revision0.OutputCharacteristic.TransferFunction, 1);
    EXPECT_EQ(revision0.OutputCharacteristic.Cal0, 2);
    EXPECT_EQ(revision0.StartUpVoltage, 1.25f);
    EXPECT_EQ(revision0.LogData, 1);
    EXPECT_EQ(revision0.Tolerance, 4);
    EXPECT_EQ(revision0.OutOfRangeAlarmIndex, 9);
    EXPECT_EQ(revision0.RegInputSourceIndex, 0);

    configuration->TOVR_Components[0].ComponentRevision = 1;
    TVREG_Configuration later;
    // Preset values show which fields the later layout leaves alone. The decoder must neither fill
    // nor reset InputValue and LogData, so a caller reusing a structure would still see the
    // earlier contents there.
    later.InputValue = QStringLiteral("kept");
    later.LogData = 42;
    DecodeVREGConfiguration(configuration->TOVR_Components[0], later, 0, 1);
    EXPECT_EQ(later.RegInputSourceIndex, 7);
    EXPECT_EQ(later.OutputValue, QStringLiteral("Temp"));
    EXPECT_EQ(later.InputValue, QStringLiteral("kept"));
    EXPECT_EQ(later.LogData, 42);
}

TEST(VregConfigurationDecoder, ToleranceAboveTenBecomesZero)
{
    // 10 is the largest tolerance that is kept. 11 becomes 0 and is not cut down to 10, and 255
    // covers the top of the byte. The stored value is printed on failure to tell the rounds apart.
    for (const auto& [stored, decoded] :
         std::vector<std::pair<int, int>>{{10, 10}, {11, 0}, {255, 0}}) {
        auto configuration = MakeConfiguration(4);
        AddComponent(*configuration, 0, 8).byte(122, static_cast<std::uint8_t>(stored));
        TVREG_Configuration c;
        DecodeVREGConfiguration(configuration->TOVR_Components[0], c, 0, 1);
        EXPECT_EQ(c.Tolerance, decoded) << stored;
    }
}

TEST(I2cSensorConfigurationDecoder, ReadsBusChannelsAndSteps)
{
    auto configuration = MakeConfiguration(2);
    FieldWriter block = AddComponent(*configuration, 0, 14);
    WriteI2cBlock(block, {1, {1, 2, 3, 4}, QStringLiteral("Temperature"), QStringLiteral("°C")},
                  {4, {5, 6, 7, 8}, QStringLiteral("Humidity"), QStringLiteral("%rH")});
    // The raw bytes must be written after WriteI2cBlock, because they replace part of what it
    // stored.
    block.raw(0, Bytes(16, 'S')).byte(16, 'X'); // a name filling its 16 bytes; byte 16 is not read
    // -2 is FF FE in big-endian order; read the other way round it would be -257. The init count
    // at byte 21 is 3, yet five sequence bytes are stored, and the decoder is expected to return
    // all five.
    block.int16(17, -2).byte(19, 1).byte(20, 2).byte(21, 3).raw(22, {1, 2, 3, 4, 5});
    // 84 is the start of the second channel's record, and the small numbers are offsets inside it.
    // The last byte written is 84 + 56 = 140, directly before the steps at 141.
    block.single(84 + 43, -10)
        .single(84 + 47, 90)
        .raw(84 + 51, {0xAB, 0xCD})
        .raw(84 + 53, {4, 2, 1, 1});
    // A step takes seven bytes: write count, read count and five bytes to write, so the second one
    // starts at 141 + 7 = 148. Its write count is 1, but the 9 in the fifth place must survive:
    // the sequence is copied whole, whatever the count says.
    block.raw(141, {2, 6, 0xAC, 0x33, 0, 0, 0}).raw(148, {1, 0, 0xE7, 0, 0, 0, 9});

    TI2cSensorConfiguration c;
    DecodeI2cSensorConfiguration(configuration->TOVR_Components[0], c, 0, 0);
    EXPECT_EQ(c.SensorName, QString(16, QLatin1Char('S')));
    EXPECT_EQ(c.BusConfiguration.SensorAddress, -2);
    EXPECT_EQ(c.BusConfiguration.AddressType, 1);
    EXPECT_EQ(c.BusConfiguration.ClockMode, 2);
    EXPECT_EQ(c.NumberOfInitBytes, 3);
    EXPECT_EQ(c.InitSequence, (TI2cWriteSequence{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.I2cChannelarray[0].ValueName, QStringLiteral("Temperature"));
    EXPECT_EQ(c.I2cChannelarray[0].Calibration.TransferFunction, 1);
    EXPECT_EQ(c.I2cChannelarray[0].Calibration.A, (TCalibrationCoefficients{1, 2, 3, 4}));
    const TI2cChannel& second = c.I2cChannelarray[1];
    EXPECT_EQ(second.Unit, QStringLiteral("%rH"));
    EXPECT_EQ(second.Calibration.TransferFunction, 4);
    EXPECT_EQ(second.LowerAlertLimit, -10);
    EXPECT_EQ(second.UpperAlertLimit, 90);
    EXPECT_EQ(second.UninterpretedBytes, (std::array<std::uint8_t, 2>{0xAB, 0xCD}));
    EXPECT_EQ(second.ResultPosition, 4);
    EXPECT_EQ(second.ResultSize, 2);
    EXPECT_EQ(second.ResultFormat, 1);
    EXPECT_EQ(second.ReadResultAtStep, 1);
    EXPECT_EQ(c.I2cStep[0].NumberOfWriteBytes, 2);
    EXPECT_EQ(c.I2cStep[0].NumberOfReadBytes, 6);
    EXPECT_EQ(c.I2cStep[0].WriteSequence, (TI2cWriteSequence{0xAC, 0x33, 0, 0, 0}));
    EXPECT_EQ(c.I2cStep[1].WriteSequence, (TI2cWriteSequence{0xE7, 0, 0, 0, 9}));
}

TEST(CalculatorConfigurationDecoder, CapabilitySaysHowManySourcesAndCoefficientsTheBlockHolds)
{
    auto configuration = MakeConfiguration(4);
    // In the capability 0x23 the low four bits give 3 sources and the next four give 2
    // coefficients.
    FieldWriter block = AddComponent(*configuration, 0, 15, 0x23);
    // A source is a pair of bytes, component then result. Three pairs from 44 end at 49, which
    // puts the coefficients at 50 and 54. The 9 at 58 lies beyond the two announced coefficients,
    // so k[2] must stay 0.
    block.byte(43, 7).raw(44, {1, 0, 2, 1, 0xFF, 0}).single(50, 2.5f).single(54, -1).single(58, 9);
    TCalculatorConfiguration c;
    DecodeCalculatorConfiguration(configuration->TOVR_Components[0], c, 0, 1);
    EXPECT_EQ(c.Formula, 7);
    EXPECT_EQ(c.DataSources[0].ComponentIndex, 1);
    EXPECT_EQ(c.DataSources[1].ComponentIndex, 2);
    EXPECT_EQ(c.DataSources[1].ResultIndex, 1);
    EXPECT_EQ(c.DataSources[2].ComponentIndex, kCalcSourceUnassigned);
    EXPECT_EQ(c.DataSources[3].ComponentIndex, kCalcSourceUnassigned); // not in the block
    EXPECT_EQ(c.k, (TCalcCoefficients{2.5, -1, 0, 0, 0, 0}));
}

TEST(CalculatorConfigurationDecoder, CapabilityFieldsAreLimited)
{
    const TCalculatorCapability small = DecodeCalculatorCapability(0x0C23);
    EXPECT_EQ(small.DataSources, 3);
    EXPECT_EQ(small.Coefficients, 2);
    EXPECT_EQ(small.Formulas, 12);
    // The bits above the low byte hold 0x1F, which is 31, but the count stops at 16. That fits the
    // formula table, whose last valid index is 15.
    EXPECT_EQ(DecodeCalculatorCapability(0x1FFF).Formulas, 16);

    // More than five sources and coefficients: the block still holds five of each.
    auto configuration = MakeConfiguration(4);
    // Both four-bit fields hold 15 here. The block has room for five pairs, 44 to 53, and five
    // singles, 54 to 73, so the fifth coefficient sits at 54 + 4 * 4 = 70. k[5] has no place in
    // the block and stays 0.
    FieldWriter block = AddComponent(*configuration, 0, 15, 0x0FF);
    block.raw(44, {0, 0, 1, 0, 2, 0, 3, 0, 4, 0}).single(54, 11).single(70, 15);
    TCalculatorConfiguration c;
    DecodeCalculatorConfiguration(configuration->TOVR_Components[0], c, 0, 1);
    EXPECT_EQ(c.DataSources[4].ComponentIndex, 4);
    EXPECT_EQ(c.k[0], 11);
    EXPECT_EQ(c.k[4], 15);
    EXPECT_EQ(c.k[5], 0);
}

TEST(CalculatorFormulaTable, CountsAndDescriptions)
{
    EXPECT_EQ(GetCalculatorFormula(0).DataSources, 2);
    EXPECT_EQ(GetCalculatorFormula(0).Coefficients, 3);
    EXPECT_EQ(GetCalculatorFormula(0).Description, QStringLiteral("k0*X0 + k1*X1 + k2"));
    EXPECT_EQ(GetCalculatorFormula(9).Description,
              QString::fromUtf8("Vapor conc. [g/m³]: X0=T[°C]; X1=rH[%]"));
    EXPECT_EQ(GetCalculatorFormula(13).DataSources, 5);
    EXPECT_EQ(GetCalculatorFormula(14).Coefficients, 5);
    EXPECT_EQ(GetCalculatorFormula(15).DataSources, 1);
    // 16 is the first index past the table. The lookup must answer with zero counts and a fixed
    // text, so that callers can ask for any stored formula number without checking it first.
    const TCalculatorFormula invalid = GetCalculatorFormula(16);
    EXPECT_EQ(invalid.DataSources, 0);
    EXPECT_EQ(invalid.Coefficients, 0);
    EXPECT_EQ(invalid.Description, QStringLiteral("invalid"));
}

} // namespace
