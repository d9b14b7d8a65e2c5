#pragma once
// The pulser (component type 13): a switch output with a name, an interval and an on-time. It has
// no results.

#include "evaluation/component_wrapper.h"

class T_PULSER_Configuration : public TTOVR_Component
{
public:
    using TTOVR_Component::TTOVR_Component;

    std::uint8_t ComponentType() const override { return 13; }
    std::uint8_t ResultCount() const override { return 0; }
    QString ConfigName() const override { return PulserName(); }

    // Texts hold up to 16 characters when read and at most 15 when written.
    QString PulserName() const;
    void setPulserName(const QString& value);
    // Stored as 32 bits; the low 16 bits are the value.
    std::uint16_t Interval() const;
    void setInterval(std::uint16_t value);
    std::uint16_t T_ON() const;
    void setT_ON(std::uint16_t value);
    QString ActiveText() const;
    void setActiveText(const QString& value);
    QString InactiveText() const;
    void setInactiveText(const QString& value);

protected:
    QString _getValue(std::uint8_t index) const override;
    QString _getUnit(std::uint8_t index) const override;
    bool _hasSpectrometer(std::uint8_t index) const override;
};
