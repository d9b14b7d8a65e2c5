/*
 * Builds a module configuration in memory for tests that pick result sources.
 * MakeSourceConfiguration first fills a slot's block with AddComponent and a writer, then calls
 * NameComponent to set the name and availability by which the masks select it. NameComponent can
 * also be used alone to alter a slot afterwards. The caller owns the configuration returned.
 */
#pragma once
// A small module whose components offer results as current-loop sources (availability bit 4):
// a temperature sensor, status inputs, an internal sensor and a pulser without results; one
// calculator-only sensor that the current-loop mask leaves out.

#include "config_blocks.h"
#include "modules/result_selection.h"

#include <memory>

inline void NameComponent(TTOVR_Configuration& configuration, int slot, const QString& name,
                          std::uint64_t availability)
{
    // The access is bounds-checked; a negative slot turns into a huge index and is refused too.
    TComponentInformation& component = configuration.TOVR_Components.at(std::size_t(slot));
    component.ComponentName = name;
    component.ComponentAvailability = availability;
}

inline std::unique_ptr<TTOVR_Configuration> MakeSourceConfiguration()
{
    auto configuration = MakeConfiguration(4);
    // Covers the slots 0 to 4 filled below.
    configuration->TOVR_ModuleID.ComponentCount = 5;
    WriteSensorBlock(AddComponent(*configuration, 0, ctAnalogue8Bit), 0, 0, {0, 1, 0, 0},
                     QStringLiteral("Temp"), QStringLiteral("°C"));
    NameComponent(*configuration, 0, QStringLiteral("T1"), kCurrentLoopSourceMask);
    WriteStatusInputBlock(AddComponent(*configuration, 1, ctStatusInputs), QStringLiteral("Door"),
                          QStringLiteral("open"), QStringLiteral("shut"), QStringLiteral("moves"));
    // The extra bit shows that the mask is tested bit by bit, not for equality.
    NameComponent(*configuration, 1, QStringLiteral("DI"), kCurrentLoopSourceMask | 1);
    WriteSensorBlock(AddComponent(*configuration, 2, ctInternalSensor), 0, 0, {0, 1, 0, 0},
                     QStringLiteral("Batt"), QStringLiteral("V"));
    NameComponent(*configuration, 2, QStringLiteral("Int"), kCurrentLoopSourceMask);
    AddComponent(*configuration, 3, ctPulser);
    NameComponent(*configuration, 3, QStringLiteral("P"), kCurrentLoopSourceMask);
    WriteSensorBlock(AddComponent(*configuration, 4, ctAnalogue12Bit), 0, 0, {0, 1, 0, 0});
    NameComponent(*configuration, 4, QStringLiteral("Calc"), kCalculatorSourceMask);
    return configuration;
}
