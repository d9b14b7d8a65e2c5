/*
 * Gives typed access to the settings of a pulser component, kept in a configuration block at fixed
 * offsets. The getters and setters go through the shared text and integer helpers, while the three
 * result queries throw, because this component delivers no results.
 */
#include "evaluation/pulser_configuration.h"

#include "core/model/exceptions.h"

namespace {

// The fields follow each other without gaps: name 1 to 16, two 32-bit numbers from 17 and 21,
// texts 25 to 40 and 41 to 56.
constexpr int kPulserNameAt = 1;
constexpr int kIntervalAt = 17;
constexpr int kT_ONAt = 21;
constexpr int kActiveTextAt = 25;
constexpr int kInactiveTextAt = 41;
constexpr int kTextSize = 16;

// Being noreturn, it lets the callers below end without a return statement.
[[noreturn]] void noResults(std::uint8_t index)
{
    throw EInvalidResultID("T_PULSER_Configuration: Component does not has Results", index, 0);
}

} // namespace

QString T_PULSER_Configuration::PulserName() const
{
    return _getText(kPulserNameAt, kTextSize);
}
void T_PULSER_Configuration::setPulserName(const QString& value)
{
    _setText(kPulserNameAt, kTextSize, value);
}

std::uint16_t T_PULSER_Configuration::Interval() const
{
    // Only the low 16 bits are kept: a stored 65537 reads as 1.
    return static_cast<std::uint16_t>(_getInt32(kIntervalAt));
}
void T_PULSER_Configuration::setInterval(std::uint16_t value)
{
    _setInt32(kIntervalAt, value);
}

std::uint16_t T_PULSER_Configuration::T_ON() const
{
    return static_cast<std::uint16_t>(_getInt32(kT_ONAt));
}
void T_PULSER_Configuration::setT_ON(std::uint16_t value)
{
    // The 16-bit value widens without sign, so 65535 is passed on as 65535, not -1.
    _setInt32(kT_ONAt, value);
}

QString T_PULSER_Configuration::ActiveText() const
{
    return _getText(kActiveTextAt, kTextSize);
}
void T_PULSER_Configuration::setActiveText(const QString& value)
{
    _setText(kActiveTextAt, kTextSize, value);
}

QString T_PULSER_Configuration::InactiveText() const
{
    return _getText(kInactiveTextAt, kTextSize);
}
void T_PULSER_Configuration::setInactiveText(const QString& value)
{
    _setText(kInactiveTextAt, kTextSize, value);
}

QString T_PULSER_Configuration::_getValue(std::uint8_t index) const
{
    noResults(index);
}
QString T_PULSER_Configuration::_getUnit(std::uint8_t index) const
{
    noResults(index);
}
bool T_PULSER_Configuration::_hasSpectrometer(std::uint8_t index) const
{
    noResults(index);
}
