#pragma once
// Components read and written in place: a wrapper keeps a reference to the raw configuration
// block (never a copy), the instrument's text language and byte order, and exposes typed
// properties at fixed block positions; setting a property writes the block at once. Used for the
// pulser (type 13) and the regulator of device types below 4 (type 8), whose blocks are not
// decoded into records.
//
// The block must outlive the wrapper. Every access is checked against the block's size: a
// property outside it throws std::out_of_range ("Index outside of Configuration").

#include "core/model/codec.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>

// The referenced block: data() is its origin, size() its size.
using PRComponentConfiguration = std::span<std::uint8_t>;

class TTOVR_Component
{
public:
    TTOVR_Component(PRComponentConfiguration raw, std::uint32_t language, std::uint32_t byteOrder);
    virtual ~TTOVR_Component() = default;
    TTOVR_Component(const TTOVR_Component&) = delete;
    TTOVR_Component& operator=(const TTOVR_Component&) = delete;

    // The wrapper for a component, or nullptr when the component type has none: the pulser
    // (type 13) and the regulator (type 8) of device types below 4.
    static std::unique_ptr<TTOVR_Component> get(PRComponentConfiguration block,
                                                std::uint32_t deviceType,
                                                std::uint32_t componentType, std::uint32_t language,
                                                std::uint32_t byteOrder);

    virtual PRComponentConfiguration Raw() const { return _raw; }
    virtual void setRaw(PRComponentConfiguration raw) { _raw = raw; }
    std::int32_t Size() const { return static_cast<std::int32_t>(_raw.size()); }
    // Two upper-case hexadecimal digits per byte.
    QString Hex() const;

    virtual std::uint8_t ComponentType() const = 0;
    virtual std::uint8_t ResultCount() const = 0;
    virtual QString ConfigName() const = 0;

    // Per result index; an index the component does not have throws EInvalidResultID.
    QString Value(std::uint8_t index) const { return _getValue(index); }
    QString VUnit(std::uint8_t index) const { return _getUnit(index); }
    bool HasSpectrometer(std::uint8_t index) const { return _hasSpectrometer(index); }

protected:
    virtual QString _getValue(std::uint8_t index) const = 0;
    virtual QString _getUnit(std::uint8_t index) const = 0;
    virtual bool _hasSpectrometer(std::uint8_t index) const = 0;

    std::uint8_t _getByte(std::int32_t index) const;
    void _setByte(std::int32_t index, std::uint8_t value);
    // Texts of `size` bytes: read up to `size` characters, write at most size - 1 and a zero.
    QString _getText(std::int32_t position, int size) const;
    void _setText(std::int32_t position, int size, const QString& text);
    std::uint32_t _getInt32(std::int32_t position) const;
    void _setInt32(std::int32_t position, std::uint32_t value);
    float _getCheckedSingle(std::int32_t position) const; // EUnexpectedSingle unless normal or zero
    void _setSingle(std::int32_t position, float value);

    PRComponentConfiguration _raw;
    std::uint32_t _language;
    std::uint8_t _format; // byte-order flag

private:
    void requireBytes(std::int32_t position, std::int32_t count) const;
};

// A sub-record at a fixed position inside a block.
class TTOVR_Component_Field
{
public:
    TTOVR_Component_Field(PRComponentConfiguration origin, std::int32_t position,
                          std::uint32_t language, std::uint32_t byteOrder);
    virtual ~TTOVR_Component_Field() = default;

    virtual std::int32_t Size() const = 0; // the field's length
    std::int32_t Position() const { return _position; }

protected:
    // Indexes into the whole block, inside the field: beyond the block throws "Index outside of
    // Configuration", outside the field "Index outside of Component Field".
    std::uint8_t _getByte(std::int32_t index) const;
    void _setByte(std::int32_t index, std::uint8_t value);
    // Singles at an offset inside the field.
    float _getCheckedSingle(std::int32_t offset) const;
    void _setSingle(std::int32_t offset, float value);

    PRComponentConfiguration _origin;
    std::int32_t _position;
    std::uint32_t _language;
    std::uint8_t _endianess; // byte-order flag

private:
    void requireBytes(std::int32_t index, std::int32_t count) const;
};
