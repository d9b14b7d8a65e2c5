/*
 * Builds, byte by byte, the input that the result tests decode. A configuration is made first,
 * then each slot is given a type and hands back a writer over its block, which the block functions
 * fill at fixed offsets. The data functions return separate buffers that a record appends in the
 * order of placing, noting offset and type for each. Results are then calculated from the
 * configuration, the layout and the collected bytes together. A slot therefore has to be set up
 * before its data is placed, and placed before its results are asked for.
 */
#include "config_blocks.h"

#include "evaluation/calculator_configuration.h"

#include <stdexcept>

// The range is checked before the position is cast, since a negative position would turn into a
// huge index. Returning the writer allows calls to be chained.
FieldWriter& FieldWriter::byte(int position, std::uint8_t value)
{
    RequireRange(bytes_.size(), position, 1);
    bytes_[static_cast<std::size_t>(position)] = value;
    return *this;
}

FieldWriter& FieldWriter::int16(int position, std::int32_t value)
{
    WriteFrameInt16(value, bytes_, position, flag_);
    return *this;
}

// The 64-bit parameter takes signed and unsigned 32-bit values alike. The cast keeps the low 32
// bits, so -1 is stored as 0xFFFFFFFF.
FieldWriter& FieldWriter::int32(int position, std::int64_t value)
{
    WriteFrameInt32(static_cast<std::uint32_t>(value), bytes_, position, flag_);
    return *this;
}

FieldWriter& FieldWriter::single(int position, float value)
{
    WriteFrameSingle(bytes_, position, flag_, value);
    return *this;
}

// The codec takes an end position, not a size: text(18, 17, ...) passes 35, where the next field
// begins.
FieldWriter& FieldWriter::text(int position, int size, const QString& value)
{
    WriteFrameString(value, language_, bytes_, position, position + size);
    return *this;
}

// Byte order and language play no part here. Each byte is range-checked on its own, not the whole
// run in advance.
FieldWriter& FieldWriter::raw(int position, const Bytes& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        byte(position + static_cast<int>(i), values[i]);
    return *this;
}

// The component count covers all slots whether used or not, so tests may fill any slot in any
// order. The caller owns the configuration and must keep it alive while writers or records refer
// to it.
std::unique_ptr<TTOVR_Configuration> MakeConfiguration(std::uint32_t deviceType,
                                                       std::uint32_t softwareVersion)
{
    auto configuration = std::make_unique<TTOVR_Configuration>();
    configuration->TOVR_ModuleID.DeviceType = deviceType;
    configuration->TOVR_ModuleID.ByteOrder = deviceType == 4 ? 1 : 0;
    configuration->TOVR_ModuleID.SoftwareVersion = softwareVersion;
    configuration->TOVR_ModuleID.ComponentCount = kComponentSlots;
    return configuration;
}

// The writer takes byte order and language from the configuration as they are now, so changing
// them later does not affect it. Calling this again for a slot replaces the descriptive fields but
// leaves the bytes of its block. A slot outside the table makes at() throw.
FieldWriter AddComponent(TTOVR_Configuration& configuration, int slot, std::uint32_t type,
                         std::uint64_t capability, std::uint32_t revision)
{
    TComponentInformation& component =
        configuration.TOVR_Components.at(static_cast<std::size_t>(slot));
    component.ComponentIndex = static_cast<std::uint32_t>(slot);
    component.ComponentType = type;
    component.HardwareCapability = capability;
    component.ComponentRevision = revision;
    component.ComponentName = QStringLiteral("C%1").arg(slot);
    return FieldWriter(component.ComponentConfiguration,
                       static_cast<std::uint8_t>(configuration.TOVR_ModuleID.ByteOrder),
                       configuration.TOVR_ModuleID.Language);
}

// The writer is passed by value, but its copy writes to the same block. The unit ends at 35 + 9 =
// 44, where the transfer function sits, and the coefficients follow at 45, 49, 53 and 57.
void WriteSensorBlock(FieldWriter block, std::uint8_t inputConfiguration,
                      std::uint8_t transferFunction, std::array<float, 4> a, const QString& value,
                      const QString& unit)
{
    block.byte(0, inputConfiguration)
        .text(1, 17, QStringLiteral("Sensor"))
        .text(18, 17, value)
        .text(35, 9, unit);
    block.byte(44, transferFunction);
    for (int i = 0; i < 4; ++i)
        block.single(45 + 4 * i, a[static_cast<std::size_t>(i)]);
}

// Four text fields of 17 bytes lie back to back and end at byte 68.
void WriteStatusInputBlock(FieldWriter block, const QString& inputName, const QString& active,
                           const QString& inactive, const QString& transition)
{
    block.text(0, 17, inputName)
        .text(17, 17, active)
        .text(34, 17, inactive)
        .text(51, 17, transition);
}

void WriteTransmitterBlock(FieldWriter block, float unitFactor, const QString& value,
                           const QString& unit)
{
    block.text(0, 17, QStringLiteral("Transmitter"))
        .text(17, 17, value)
        .text(34, 9, unit)
        .single(43, unitFactor);
}

// Byte 0 and bytes 44 to 69 are not written and stay zero in a fresh configuration. The
// coefficients take bytes 71 to 86.
void WriteVregBlock(FieldWriter block, std::uint8_t transferFunction, std::array<float, 4> cal,
                    const QString& inputValue, const QString& inputUnit)
{
    block.text(1, 17, QStringLiteral("Heater")).text(18, 17, inputValue).text(35, 9, inputUnit);
    block.byte(70, transferFunction);
    for (int i = 0; i < 4; ++i)
        block.single(71 + 4 * i, cal[static_cast<std::size_t>(i)]);
}

void WriteI2cBlock(FieldWriter block, const I2cChannelSetup& channel0,
                   const I2cChannelSetup& channel1)
{
    block.text(0, 16, QStringLiteral("I2C"));
    const std::array<const I2cChannelSetup*, 2> channels{&channel0, &channel1};
    for (int c = 0; c < 2; ++c) {
        // The channels are 57 bytes apart and laid out alike. For channel 1 the name is at 84, the
        // unit at 101, the transfer function at 110 and the coefficients at 111, 115, 119 and 123.
        const int base = c == 0 ? 27 : 84;
        const I2cChannelSetup& setup = *channels[static_cast<std::size_t>(c)];
        block.text(base, 16, setup.Name)
            .text(base + 17, 8, setup.Unit)
            .byte(base + 26, setup.TransferFunction);
        for (int i = 0; i < 4; ++i)
            block.single(base + 27 + 4 * i, setup.A[static_cast<std::size_t>(i)]);
    }
}

void WriteCalculatorBlock(FieldWriter block, std::uint8_t formula,
                          const std::vector<CalcSource>& sources, const std::vector<float>& k,
                          const QString& value, const QString& unit)
{
    block.text(0, 17, QStringLiteral("Calculator"))
        .text(17, 17, value)
        .text(34, 9, unit)
        .byte(43, formula);
    // Sources take two bytes each and coefficients follow without a gap, so their position depends
    // on the number of sources. With two sources the coefficients start at 48; a capability naming
    // three would make a reader look for them at 50.
    int position = 44;
    for (const CalcSource& source : sources) {
        block.byte(position, source.Slot).byte(position + 1, source.Result);
        position += 2;
    }
    for (float coefficient : k) {
        block.single(position, coefficient);
        position += 4;
    }
}

// Sources occupy bits 0 to 3, coefficients bits 4 to 7, and formulas start at bit 8. For 2, 3 and
// 16 this gives 2 + 48 + 4096 = 0x1032. Counts above 15 would run into the next field.
std::uint64_t CalculatorCapability(int sources, int coefficients, int formulas)
{
    return static_cast<std::uint64_t>(sources) | static_cast<std::uint64_t>(coefficients) << 4 |
           static_cast<std::uint64_t>(formulas) << 8;
}

// Bytes 0 and 1 stay zero; the sum starts at byte 2 and the two 16-bit extremes close the 14
// bytes.
Bytes SensorData(std::uint8_t byteOrder, std::int32_t sum, std::int32_t count,
                 std::uint16_t minimum, std::uint16_t maximum)
{
    Bytes data(14, 0);
    FieldWriter(data, byteOrder)
        .int32(2, sum)
        .int32(6, count)
        .int16(10, minimum)
        .int16(12, maximum);
    return data;
}

Bytes StatusInputData(std::uint8_t byteOrder, std::int32_t active, std::int32_t inactive,
                      std::int32_t transitions)
{
    Bytes data(12, 0);
    FieldWriter(data, byteOrder).int32(0, active).int32(4, inactive).int32(8, transitions);
    return data;
}

// The extremes are single bytes, so byte order affects only the sum and the count. Byte 0 stays
// zero.
Bytes RegulatorData(std::uint8_t byteOrder, std::int32_t sum, std::int32_t count,
                    std::uint8_t minimum, std::uint8_t maximum)
{
    Bytes data(11, 0);
    FieldWriter(data, byteOrder).int32(1, sum).int32(5, count).byte(9, minimum).byte(10, maximum);
    return data;
}

// The count is an integer between floats, and bytes 0 to 3 stay zero.
Bytes TransmitterData(std::uint8_t byteOrder, float sum, std::int32_t count, float minimum,
                      float maximum)
{
    Bytes data(20, 0);
    FieldWriter(data, byteOrder)
        .single(4, sum)
        .int32(8, count)
        .single(12, minimum)
        .single(16, maximum);
    return data;
}

// Channel 1 begins where channel 0 ends, at byte 14 for sensor data. An empty channel 1 leaves
// just the first channel's bytes.
Bytes I2cData(const Bytes& channel0, const Bytes& channel1)
{
    Bytes data = channel0;
    data.insert(data.end(), channel1.begin(), channel1.end());
    return data;
}

// The component type is copied at this moment, so a later change to the slot's type does not reach
// the entry.
void TestRecord::place(int slot, const Bytes& data)
{
    if (layout_.Count >= kComponentSlots)
        throw std::logic_error("record full");
    TDataRecordLayoutEntry& entry = layout_.Entries[layout_.Count++];
    entry.ComponentIndex = static_cast<std::uint8_t>(slot);
    entry.ComponentType = static_cast<std::uint8_t>(
        configuration_.TOVR_Components.at(static_cast<std::size_t>(slot)).ComponentType);
    // Must be taken before the data is appended. The first component gets 27, just after the
    // header; if it has 14 bytes, the next one gets 41.
    entry.Offset = static_cast<std::uint32_t>(bytes_.size());
    entry.Length = static_cast<std::uint32_t>(data.size());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

TComponentResultList TestRecord::results(int slot, std::uint8_t& count)
{
    const int position = FindLayoutEntry(static_cast<std::uint8_t>(slot), layout_);
    if (position < 0)
        throw std::logic_error("slot not placed");
    const TDataRecordLayoutEntry& entry = layout_.Entries[static_cast<std::size_t>(position)];
    // A calculator draws on results of other slots, so it needs the whole layout and its own
    // position in it, while other components need only their entry.
    if (entry.ComponentType == ctCalculator)
        return CalculateCalculatorResult(position, layout_, configuration_, bytes_, count,
                                         notices_);
    return CalculateComponentResult(entry, configuration_, bytes_, count, notices_);
}

TComponentResultList TestRecord::results(int slot)
{
    std::uint8_t count = 0;
    return results(slot, count);
}

// The count is dropped on this path, so the index is checked only against the size of the list,
// not against the number of results reported.
TResult TestRecord::result(int slot, int index)
{
    return results(slot).at(static_cast<std::size_t>(index)).Result;
}
