/*
 * Cuts the texts of one result answer out of its raw bytes on demand and derives the Modbus
 * address and pending state. No text is cached, so after setRaw each getter reflects the new
 * answer, while ids and the checked flag stay. DateStr and TimeStr share one decision about field
 * order, and Pending builds on both.
 */
#include "instrument/value_list.h"

#include "core/i18n/translate.h"
#include "core/model/codec.h"

#include <QRegularExpression>

namespace {

// The five texts start 17 bytes apart. Names and stamps are read as 16 bytes, the value as the
// full 17, bytes 35 to 51, ending just before the first stamp.
constexpr int kComponentNamePosition = 1;
constexpr int kSensorNamePosition = 18;
constexpr int kValuePosition = 35;
constexpr int kFirstStampPosition = 52;
constexpr int kSecondStampPosition = 69;
constexpr int kNameSize = 16;
constexpr int kValueSize = 17;

constexpr std::uint32_t kMaxComponentID = 128;
constexpr std::uint8_t kMaxSensorID = 32;
constexpr std::uint8_t kMaxValueID = 7;

// The index is the value kind sent as the item of a result request, so the order is fixed.
const char* const kValueKindNames[kValueKindCount] = {"current", "average", "minium", "maximum"};

// Either anchored alternative is enough: the instruments' date texts carry no more than this.
const QRegularExpression& DatePattern()
{
    // A function-local static, so the pattern is built once, on first use.
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:[0-9]{1,2}\\/[0-9]{1,2}\\/[0-9]{1,4})|(?:[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]"
        "{2,4})$"));
    return pattern;
}

const QRegularExpression& TimePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}$"));
    return pattern;
}

bool IsTime(const QString& text)
{
    // Trimming matters because the pattern is anchored at both ends and padding blanks would make
    // it fail.
    return TimePattern().match(text.trimmed()).hasMatch();
}

} // namespace

const char* ValueKindName(std::uint8_t valueID)
{
    return valueID < kValueKindCount ? kValueKindNames[valueID] : "";
}

QString ValueKindText(std::uint8_t valueID)
{
    return translate(QStringLiteral("TV4Main"), ValueKindName(valueID));
}

TValue::TValue(std::uint32_t f_componentID, std::uint8_t f_sensorID, std::uint8_t f_valueID,
               const TMsgData& f_raw, std::uint8_t f_language)
    : _raw(f_raw), _componentID(f_componentID), _sensorID(f_sensorID), _valueID(f_valueID),
      _language(f_language)
{
}

QString TValue::text(int position, int count) const
{
    return ReadFrameString(_language, ConstBytes(_raw), position, count);
}

QString TValue::ComponentName() const
{
    return text(kComponentNamePosition, kNameSize);
}

QString TValue::SensorName() const
{
    return text(kSensorNamePosition, kNameSize);
}

QString TValue::ValueStr() const
{
    return text(kValuePosition, kValueSize);
}

bool TValue::timeFirst() const
{
    // Both tests are needed: if both texts or neither read as a time, the order counts as date
    // first. With "12:30:00" at 52 and "05.03.2024" at 69 it is time first.
    return IsTime(text(kFirstStampPosition, kNameSize)) &&
           !IsTime(text(kSecondStampPosition, kNameSize));
}

QString TValue::DateStr() const
{
    return text(timeFirst() ? kSecondStampPosition : kFirstStampPosition, kNameSize);
}

QString TValue::TimeStr() const
{
    // The opposite choice to DateStr, so the two never return the same field.
    return text(timeFirst() ? kFirstStampPosition : kSecondStampPosition, kNameSize);
}

TModBusAddress TValue::ModBusAddress() const
{
    TModBusAddress address;
    // The component id has 32 bits and is checked before it is narrowed to a byte; component 128
    // gives an invalid address with both bytes left at 0.
    address.Valid =
        _componentID < kMaxComponentID && _sensorID < kMaxSensorID && _valueID <= kMaxValueID;
    if (address.Valid) {
        address.Address[0] = static_cast<std::uint8_t>(_componentID & 0x7F);
        address.Address[1] = static_cast<std::uint8_t>((_valueID & 0x1F) | (_sensorID * 16));
    }
    return address;
}

QString TValue::ModBusStr() const
{
    const TModBusAddress address = ModBusAddress();
    if (!address.Valid)
        return QString();
    // Each byte is padded to two digits, so 0x0A and 0x1C give "0x0A1C". Upper-casing covers the
    // digits only and leaves the "x" small.
    return QStringLiteral("0x") + QStringLiteral("%1%2")
                                      .arg(address.Address[0], 2, 16, QLatin1Char('0'))
                                      .arg(address.Address[1], 2, 16, QLatin1Char('0'))
                                      .toUpper();
}

bool TValue::Pending() const
{
    // A current value is never pending, whatever its stamps hold. For the other kinds a blank or
    // unreadable date or time is enough.
    if (_valueID == 0)
        return false;
    return !(DatePattern().match(DateStr().trimmed()).hasMatch() && IsTime(TimeStr()));
}
