#pragma once
// The calculator's formulas: value, relative deviation and kind of result from the results of
// up to five data sources and the coefficients k0..k4.

#include "core/model/records.h"
#include "evaluation/calculator_configuration.h"

#include <array>
#include <cstdint>

struct TCalcSourceValues
{
    int Count = 0;                           // sources the formula uses, at most kCalcMaxSources
    std::array<double, kCalcMaxSources> X{}; // values
    std::array<double, kCalcMaxSources> Deviation{}; // relative deviations
    std::array<std::int32_t, kCalcMaxSources> Specifier{};
};

struct TFormulaResult
{
    double Value = 0;
    double Deviation = 0;
    std::int32_t Specifier = kSpecNoResult; // also the mark of a division guard
};

// Absolute humidity in g/m³ from the temperature in °C and the relative humidity in %.
double AbsoluteHumidity(double temperature, double relativeHumidity);

TFormulaResult EvaluateCalculatorFormula(std::uint8_t formula, const TCalcSourceValues& sources,
                                         const TCalcCoefficients& k);
