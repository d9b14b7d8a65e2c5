#pragma once
// The 32-byte user record of an instrument, as a view on a byte buffer at a position: the name
// (26 bytes, NUL-terminated inside the field, at most 25 characters written), the PIN (signed
// 16 bits, -1 for none), the level (a TUserLevel ID) and the failed login attempts.

#include "core/model/codec.h"

#include <QString>
#include <cstdint>

class TUserId
{
public:
    static constexpr int kUserNameSize = 26;
    static constexpr int kPinOffset = 26;
    static constexpr int kLevelOffset = 28;
    static constexpr int kLogInTrialsOffset = 30;

    // Throws EBufferRange when the 32 bytes do not lie inside the buffer.
    TUserId(MutableBytes buffer, std::int32_t position, std::uint32_t language,
            std::uint8_t byteOrder);

    static constexpr int GetSize() { return 32; }

    QString UserName() const;
    void setUserName(const QString& name);
    std::int16_t PIN() const;
    void setPIN(std::int16_t pin);
    std::uint16_t Level() const;
    void setLevel(std::uint16_t level);
    std::int16_t LogInTrials() const;
    void setLogInTrials(std::int16_t trials);

private:
    MutableBytes buffer_;
    std::int32_t position_;
    std::uint32_t language_;
    std::uint8_t byteOrder_;
};
