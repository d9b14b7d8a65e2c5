/*
 * Translates a regulator block between its packed bytes and TVREG_Configuration, in both
 * directions. A table of byte positions, picked by the slot's ComponentRevision, drives decoder
 * and encoder alike, so both use the same offsets and skip the fields marked -1. Floats go through
 * the frame codec with a flag derived from the caller's byte order, texts through the block text
 * helpers with the caller's language. The revision is read from the component and not written
 * here, so it must be set before decoding or encoding.
 */
#include "evaluation/vreg_configuration.h"

#include "core/model/codec.h"
#include "evaluation/component_block.h"

namespace {

// Positions of one block layout; -1 marks a field the layout does not carry.
struct TVregLayout
{
    // Present or absent together with InputUnit: the code tests this position alone before it uses
    // both.
    int InputValue;
    int InputUnit;
    int RegInputSourceIndex;
    int OutputValue;
    int OutputUnit;
    int InputCharacteristic;
    int OutputCharacteristic;
    int RegulatorCharacteristic;
    int StartUpVoltage;
    int LogData;
    int Tolerance;
    int OutOfRangeAlarmIndex;
};

// Fields lie back to back: a name takes 17 bytes, a unit 9, a characteristic 17, the regulator
// constants 13 and a float 4. The input name at 18 thus ends where its unit starts, at 35, and the
// output name follows at 44. The last byte used is 123.
constexpr TVregLayout kRevision0Layout{18, 35, -1, 44, 61, 70, 87, 104, 117, 121, 122, 123};
// One source index byte at 18 stands in place of the input name and unit, so the output name moves
// up to 19 and its unit to 36. Tolerance at 79 directly follows the float at 75.
constexpr TVregLayout kLaterRevisionLayout{-1, -1, 18, 19, 36, -1, 45, 62, 75, -1, 79, -1};

// Mode and name come before the part that varies: 1 + 17 = 18, the first position in both tables.
constexpr int kOperationModeAt = 0;
constexpr int kRegulatorNameAt = 1;
constexpr int kNameSize = 17;
constexpr int kUnitSize = 9;

const TVregLayout& layoutOf(const TComponentInformation& component)
{
    // Every nonzero revision shares one layout; a revision with other positions needs its own
    // table and a case here.
    return component.ComponentRevision == 0 ? kRevision0Layout : kLaterRevisionLayout;
}

// One byte, then four floats in steps of 4: with at = 70 they start at 71, 75, 79 and 83 and end
// just before 87.
TSensorCharacteristic readCharacteristic(ConstBytes block, int at, std::uint8_t flag)
{
    TSensorCharacteristic c;
    c.TransferFunction = ReadBlockByte(block, at);
    c.Cal0 = GetFrameSingle(block, static_cast<std::uint16_t>(at + 1), flag);
    c.Cal1 = GetFrameSingle(block, static_cast<std::uint16_t>(at + 5), flag);
    c.Cal2 = GetFrameSingle(block, static_cast<std::uint16_t>(at + 9), flag);
    c.Cal3 = GetFrameSingle(block, static_cast<std::uint16_t>(at + 13), flag);
    return c;
}

// Mirrors readCharacteristic; the offsets of the two must change together.
void writeCharacteristic(const TSensorCharacteristic& c, MutableBytes block, int at,
                         std::uint8_t flag)
{
    WriteBlockByte(c.TransferFunction, block, at);
    PutFrameSingle(block, static_cast<std::uint16_t>(at + 1), flag, c.Cal0);
    PutFrameSingle(block, static_cast<std::uint16_t>(at + 5), flag, c.Cal1);
    PutFrameSingle(block, static_cast<std::uint16_t>(at + 9), flag, c.Cal2);
    PutFrameSingle(block, static_cast<std::uint16_t>(at + 13), flag, c.Cal3);
}

} // namespace

void DecodeVREGInputCharacteristic(const TComponentInformation& component, std::uint32_t byteOrder,
                                   TSensorCharacteristic& characteristic)
{
    const TVregLayout& layout = layoutOf(component);
    if (layout.InputCharacteristic >= 0)
        characteristic = readCharacteristic(component.ComponentConfiguration,
                                            layout.InputCharacteristic, ByteOrderFlag(byteOrder));
}

void DecodeVREGConfiguration(const TComponentInformation& component,
                             TVREG_Configuration& configuration, std::uint32_t language,
                             std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    const TVregLayout& layout = layoutOf(component);

    configuration.OperationMode = ReadBlockByte(block, kOperationModeAt);
    configuration.RegulatorName = ReadBlockText(language, block, kRegulatorNameAt, kNameSize);
    // Read as signed, so a stored 0xFF arrives as -1.
    if (layout.RegInputSourceIndex >= 0)
        configuration.RegInputSourceIndex = ReadBlockInt8(block, layout.RegInputSourceIndex);
    if (layout.InputValue >= 0) {
        configuration.InputValue = ReadBlockText(language, block, layout.InputValue, kNameSize);
        configuration.InputUnit = ReadBlockText(language, block, layout.InputUnit, kUnitSize);
    }
    configuration.OutputValue = ReadBlockText(language, block, layout.OutputValue, kNameSize);
    configuration.OutputUnit = ReadBlockText(language, block, layout.OutputUnit, kUnitSize);
    // Does its own layout check, so no guard is needed here, and the full decoder and the result
    // calculation share one path.
    DecodeVREGInputCharacteristic(component, byteOrder, configuration.InputCharacteristic);
    configuration.OutputCharacteristic =
        readCharacteristic(block, layout.OutputCharacteristic, flag);

    const int regulatorAt = layout.RegulatorCharacteristic;
    // The type byte comes first, then KP, TI and TD as floats: from 104 they sit at 105, 109 and
    // 113.
    configuration.RegulatorCharacteristic.RegulatorType = ReadBlockByte(block, regulatorAt);
    configuration.RegulatorCharacteristic.KP =
        GetFrameSingle(block, static_cast<std::uint16_t>(regulatorAt + 1), flag);
    configuration.RegulatorCharacteristic.TI =
        GetFrameSingle(block, static_cast<std::uint16_t>(regulatorAt + 5), flag);
    configuration.RegulatorCharacteristic.TD =
        GetFrameSingle(block, static_cast<std::uint16_t>(regulatorAt + 9), flag);

    configuration.StartUpVoltage =
        GetFrameSingle(block, static_cast<std::uint16_t>(layout.StartUpVoltage), flag);
    if (layout.LogData >= 0)
        configuration.LogData = ReadBlockByte(block, layout.LogData);
    configuration.Tolerance = ReadBlockByte(block, layout.Tolerance);
    // Out-of-range values are reset, not clamped: 10 stays 10, 11 becomes 0.
    if (configuration.Tolerance > kMaxRegulatorTolerance)
        configuration.Tolerance = 0;
    if (layout.OutOfRangeAlarmIndex >= 0)
        configuration.OutOfRangeAlarmIndex = ReadBlockByte(block, layout.OutOfRangeAlarmIndex);
}

void EncodeVREGConfiguration(const TVREG_Configuration& configuration,
                             TComponentInformation& component, std::uint32_t language,
                             std::uint32_t byteOrder)
{
    const MutableBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    const TVregLayout& layout = layoutOf(component);

    WriteBlockByte(configuration.OperationMode, block, kOperationModeAt);
    WriteBlockText(configuration.RegulatorName, language, block, kRegulatorNameAt, kNameSize);
    if (layout.InputValue >= 0) {
        WriteBlockText(configuration.InputValue, language, block, layout.InputValue, kNameSize);
        WriteBlockText(configuration.InputUnit, language, block, layout.InputUnit, kUnitSize);
    }
    // The cast keeps the bit pattern, so -1 is stored as 0xFF and decodes to -1 again.
    if (layout.RegInputSourceIndex >= 0)
        WriteBlockByte(static_cast<std::uint8_t>(configuration.RegInputSourceIndex), block,
                       layout.RegInputSourceIndex);
    WriteBlockText(configuration.OutputValue, language, block, layout.OutputValue, kNameSize);
    WriteBlockText(configuration.OutputUnit, language, block, layout.OutputUnit, kUnitSize);
    // Without this check a position of -1 would put Cal0 at offset 0, over the operation mode and
    // the start of the name.
    if (layout.InputCharacteristic >= 0)
        writeCharacteristic(configuration.InputCharacteristic, block, layout.InputCharacteristic,
                            flag);
    writeCharacteristic(configuration.OutputCharacteristic, block, layout.OutputCharacteristic,
                        flag);

    const int regulatorAt = layout.RegulatorCharacteristic;
    WriteBlockByte(configuration.RegulatorCharacteristic.RegulatorType, block, regulatorAt);
    PutFrameSingle(block, static_cast<std::uint16_t>(regulatorAt + 1), flag,
                   configuration.RegulatorCharacteristic.KP);
    PutFrameSingle(block, static_cast<std::uint16_t>(regulatorAt + 5), flag,
                   configuration.RegulatorCharacteristic.TI);
    PutFrameSingle(block, static_cast<std::uint16_t>(regulatorAt + 9), flag,
                   configuration.RegulatorCharacteristic.TD);

    // Needs no guard, as both tables give a position for it.
    PutFrameSingle(block, static_cast<std::uint16_t>(layout.StartUpVoltage), flag,
                   configuration.StartUpVoltage);
    if (layout.LogData >= 0)
        WriteBlockByte(configuration.LogData, block, layout.LogData);
    WriteBlockByte(configuration.Tolerance, block, layout.Tolerance);
    if (layout.OutOfRangeAlarmIndex >= 0)
        WriteBlockByte(configuration.OutOfRangeAlarmIndex, block, layout.OutOfRangeAlarmIndex);
}

int GetVREGResultText(std::uint8_t index, const TVREG_Configuration& configuration, QString& name,
                      QString& unit)
{
    // Any index but 0 clears both texts, yet the count returned stays 1. For later revisions the
    // texts are those the caller placed in the record, because decoding leaves them alone.
    name = index == 0 ? configuration.InputValue : QString();
    unit = index == 0 ? configuration.InputUnit : QString();
    return 1;
}
