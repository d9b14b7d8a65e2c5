#pragma once
// Configuration of a calculator (component type 15): a formula over results of other components
// of the same data record. How many data sources and coefficients the block carries is not
// stored in it but in the slot's HardwareCapability. The "*.calc" files keep the same record in
// their own layout.

#include "core/model/records.h"

#include <QString>
#include <array>
#include <cstdint>

constexpr int kCalcMaxSources = 5;
constexpr int kCalcMaxCoefficients = 5;
constexpr int kCalcMaxFormulas = 16;
// A data source slot of this value is not assigned.
constexpr std::uint8_t kCalcSourceUnassigned = 0xFF;

struct TCalcDataSource
{
    std::uint8_t ComponentIndex = kCalcSourceUnassigned;
    std::uint8_t ResultIndex = 0;
};

using TCalcCoefficients = std::array<double, 6>; // the sixth is never filled from a block

struct TCalculatorConfiguration
{
    QString CalculatorName;
    QString CalculatedValue; // name of the result
    QString PhysicalUnit;
    std::uint8_t Formula = 0;
    std::array<TCalcDataSource, kCalcMaxSources> DataSources{}; // X0..X4
    TCalcCoefficients k{};
};

struct TCalculatorCapability
{
    int DataSources = 0;  // bits 0-3
    int Coefficients = 0; // bits 4-7
    int Formulas = 0;     // bits 8-15, at most 16: the formulas the editor offers
};
TCalculatorCapability DecodeCalculatorCapability(std::uint64_t capability);

struct TCalculatorFormula
{
    int DataSources = 0;
    int Coefficients = 0;
    QString Description; // shown as it stands, not translated
};
// Formulas 0..15; any other number is 0 sources, 0 coefficients, "invalid".
TCalculatorFormula GetCalculatorFormula(std::uint8_t formula);

// Sources the capability does not carry stay unassigned, coefficients it does not carry 0.
void DecodeCalculatorConfiguration(const TComponentInformation& component,
                                   TCalculatorConfiguration& configuration, std::uint32_t language,
                                   std::uint32_t byteOrder);
// Formula, sources and coefficients alone, for the result calculation.
void DecodeCalculatorSetup(const TComponentInformation& component,
                           TCalculatorConfiguration& configuration, std::uint32_t byteOrder);
// Writes the texts, the formula and as many sources and coefficients as the capability names;
// bytes behind a text's zero byte and the rest of the block keep their values.
void EncodeCalculatorConfiguration(const TCalculatorConfiguration& configuration,
                                   TComponentInformation& component, std::uint32_t language,
                                   std::uint32_t byteOrder);

// Returns the number of results (1).
int GetCalculatorResultText(std::uint8_t index, const TCalculatorConfiguration& configuration,
                            QString& name, QString& unit);
