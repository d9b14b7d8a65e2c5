/*
 * Reads and writes the fields of a user record directly in a buffer owned by the caller, which
 * must outlive the object. The constructor checks the whole record's range once, and each accessor
 * then adds a fixed offset to the position, using the language and byte order given at
 * construction.
 */
#include "instrument/user_id.h"

TUserId::TUserId(MutableBytes buffer, std::int32_t position, std::uint32_t language,
                 std::uint8_t byteOrder)
    : buffer_(buffer), position_(position), language_(language), byteOrder_(byteOrder)
{
    RequireRange(buffer.size(), position, GetSize());
}

QString TUserId::UserName() const
{
    return ReadFrameString(language_, buffer_, position_, kUserNameSize);
}

void TUserId::setUserName(const QString& name)
{
    // Writing takes an end offset while reading takes a length; passing the bare size here would
    // be wrong for any position but 0.
    WriteFrameString(name, language_, buffer_, position_, position_ + kUserNameSize);
}

std::int16_t TUserId::PIN() const
{
    return static_cast<std::int16_t>(ReadFrameInt16(buffer_, position_ + kPinOffset, byteOrder_));
}

void TUserId::setPIN(std::int16_t pin)
{
    WriteFrameInt16(pin, buffer_, position_ + kPinOffset, byteOrder_);
}

std::uint16_t TUserId::Level() const
{
    return ReadFrameWord(buffer_, position_ + kLevelOffset, byteOrder_);
}

void TUserId::setLevel(std::uint16_t level)
{
    WriteFrameWord(level, buffer_, position_ + kLevelOffset, byteOrder_);
}

std::int16_t TUserId::LogInTrials() const
{
    return static_cast<std::int16_t>(
        ReadFrameInt16(buffer_, position_ + kLogInTrialsOffset, byteOrder_));
}

void TUserId::setLogInTrials(std::int16_t trials)
{
    WriteFrameInt16(trials, buffer_, position_ + kLogInTrialsOffset, byteOrder_);
}
