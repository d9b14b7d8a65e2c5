/*
 * Gives typed access to a component's configuration block in place, so the block must outlive the
 * wrapper or field that works on it. TTOVR_Component::get picks the wrapper class for a block. The
 * typed accessors first call requireBytes, which throws std::out_of_range, and then read or write,
 * with multi-byte values following the byte-order flag fixed at construction. A field adds a
 * second limit, its own stretch within the block.
 */
#include "evaluation/component_wrapper.h"

#include "core/model/device_generation.h"
#include "evaluation/component_block.h"
#include "evaluation/pulser_configuration.h"
#include "evaluation/vreg08_configuration.h"

#include <stdexcept>

namespace {

constexpr std::uint32_t kComponentTypeRegulator = 8;

[[noreturn]] void outsideConfiguration()
{
    throw std::out_of_range("Index outside of Configuration");
}

// The sum is formed in 64 bits, so a position near the 32-bit maximum cannot overflow and pass as
// negative. With a size of 100, position 96 and count 4 just fit; position 97 does not.
bool inside(std::size_t size, std::int64_t position, std::int64_t count)
{
    return position >= 0 && count >= 0 && position + count <= static_cast<std::int64_t>(size);
}

} // namespace

TTOVR_Component::TTOVR_Component(PRComponentConfiguration raw, std::uint32_t language,
                                 std::uint32_t byteOrder)
    : _raw(raw), _language(language), _format(ByteOrderFlag(byteOrder))
{
}

std::unique_ptr<TTOVR_Component>
TTOVR_Component::get(PRComponentConfiguration block, std::uint32_t deviceType,
                     std::uint32_t componentType, std::uint32_t language, std::uint32_t byteOrder)
{
    // Other regulators get no wrapper; the caller must expect a null pointer for them and for
    // types not tested here.
    if (componentType == kComponentTypeRegulator && DeviceGeneration(deviceType).Vreg08Regulators)
        return std::make_unique<T_VREG08_Configuration>(block, language, byteOrder);
    if (componentType == ctPulser)
        return std::make_unique<T_PULSER_Configuration>(block, language, byteOrder);
    return nullptr;
}

QString TTOVR_Component::Hex() const
{
    return BytesToHexText(_raw, Size());
}

void TTOVR_Component::requireBytes(std::int32_t position, std::int32_t count) const
{
    if (!inside(_raw.size(), position, count))
        outsideConfiguration();
}

std::uint8_t TTOVR_Component::_getByte(std::int32_t index) const
{
    requireBytes(index, 1);
    return _raw[static_cast<std::size_t>(index)];
}

void TTOVR_Component::_setByte(std::int32_t index, std::uint8_t value)
{
    requireBytes(index, 1);
    _raw[static_cast<std::size_t>(index)] = value;
}

QString TTOVR_Component::_getText(std::int32_t position, int size) const
{
    requireBytes(position, size);
    return ReadFrameString(_language, _raw, position, size);
}

void TTOVR_Component::_setText(std::int32_t position, int size, const QString& text)
{
    // The whole field must fit, even for a short text. A field of 10 bytes takes up to 9
    // characters and the closing zero.
    requireBytes(position, size);
    WriteBlockText(text, _language, _raw, position, size);
}

std::uint32_t TTOVR_Component::_getInt32(std::int32_t position) const
{
    requireBytes(position, 4);
    return ReadFrameInt32(_raw, position, _format);
}

void TTOVR_Component::_setInt32(std::int32_t position, std::uint32_t value)
{
    requireBytes(position, 4);
    WriteFrameInt32(value, _raw, position, _format);
}

float TTOVR_Component::_getCheckedSingle(std::int32_t position) const
{
    requireBytes(position, 4);
    return ReadFrameSingle(_raw, position, _format);
}

void TTOVR_Component::_setSingle(std::int32_t position, float value)
{
    requireBytes(position, 4);
    WriteFrameSingle(_raw, position, _format, value);
}

// The position counts from the start of the block, not from an enclosing field.
TTOVR_Component_Field::TTOVR_Component_Field(PRComponentConfiguration origin, std::int32_t position,
                                             std::uint32_t language, std::uint32_t byteOrder)
    : _origin(origin), _position(position), _language(language),
      _endianess(ByteOrderFlag(byteOrder))
{
}

void TTOVR_Component_Field::requireBytes(std::int32_t index, std::int32_t count) const
{
    // The index counts from the start of the block. For a field at 40 with a size of 8, four bytes
    // at 44 end at 48 and pass, while four bytes at 45 are refused.
    if (!inside(_origin.size(), index, count))
        outsideConfiguration();
    // The lower end is checked too: an index before the field would write a neighbouring field.
    if (index < _position || index + count > _position + Size())
        throw std::out_of_range("Index outside of Component Field");
}

// The byte accessors take an index into the block, but the float accessors below take an offset
// into the field. With the field at 40, _getByte(44) and _getCheckedSingle(4) start at the same
// byte.
std::uint8_t TTOVR_Component_Field::_getByte(std::int32_t index) const
{
    requireBytes(index, 1);
    return _origin[static_cast<std::size_t>(index)];
}

void TTOVR_Component_Field::_setByte(std::int32_t index, std::uint8_t value)
{
    requireBytes(index, 1);
    _origin[static_cast<std::size_t>(index)] = value;
}

float TTOVR_Component_Field::_getCheckedSingle(std::int32_t offset) const
{
    // The offset is turned into a block index before the check, because requireBytes expects one.
    requireBytes(_position + offset, 4);
    return ReadFrameSingle(_origin, _position + offset, _endianess);
}

void TTOVR_Component_Field::_setSingle(std::int32_t offset, float value)
{
    requireBytes(_position + offset, 4);
    WriteFrameSingle(_origin, _position + offset, _endianess, value);
}
