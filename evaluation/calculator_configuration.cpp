/*
 * Translates the byte block of a calculator component to and from TCalculatorConfiguration. The
 * block holds three fixed text fields and the formula number, then two bytes per data source and a
 * four-byte single per coefficient. The coefficients follow the last source directly, so their
 * position depends on the source count taken from HardwareCapability; blockCounts and
 * coefficientAt give decoder and encoder the same layout. A separate table supplies the source
 * count, coefficient count and display text of each formula number.
 */
#include "evaluation/calculator_configuration.h"

#include "core/model/codec.h"
#include "evaluation/component_block.h"

#include <algorithm>

namespace {

// The fields are adjacent: texts at 0-16, 17-33 and 34-42, then the formula byte at 43. Moving or
// widening one shifts everything behind it, and blocks already written would be misread.
constexpr int kCalculatorNameAt = 0;
constexpr int kCalculatedValueAt = 17;
constexpr int kPhysicalUnitAt = 34;
constexpr int kFormulaAt = 43;
constexpr int kDataSourcesAt = 44;
constexpr int kNameSize = 17;
constexpr int kUnitSize = 9;
// Record texts are short texts.
constexpr int kMaxRecordText = 255;

struct TBlockCounts
{
    int sources;
    int coefficients;
};

TBlockCounts blockCounts(const TComponentInformation& component)
{
    const TCalculatorCapability capability =
        DecodeCalculatorCapability(component.HardwareCapability);
    // Each count is a four-bit field and can reach 15, more than the arrays hold. Clamping keeps
    // the indexes in range and also fixes where the coefficients start: a capability naming 7
    // sources is laid out as 5.
    return {std::min(capability.DataSources, kCalcMaxSources),
            std::min(capability.Coefficients, kCalcMaxCoefficients)};
}

int coefficientAt(int sources, int i)
{
    // With 3 sources the coefficients start at byte 50 and the second one is at 54. With 5 sources
    // and 5 coefficients the last byte used is 73.
    return kDataSourcesAt + 2 * sources + 4 * i;
}

// Row n describes formula n, the number that the switches in calculator_formulas.cpp use, so rows
// must not be reordered without changing those too. Each row gives sources, coefficients and text.
// The table is built on the first call and shared afterwards.
const std::array<TCalculatorFormula, kCalcMaxFormulas>& formulaTable()
{
    static const std::array<TCalculatorFormula, kCalcMaxFormulas> table{{
        {2, 3, QStringLiteral("k0*X0 + k1*X1 + k2")},
        {2, 2, QStringLiteral("k0*X0*X1 + k1")},
        {2, 2, QStringLiteral("k0*X0/X1 + k1")},
        {3, 4, QStringLiteral("k0*X0 + k1*X1 + k2*X2 + k3")},
        {3, 2, QStringLiteral("k0*X0*X1*X2 + k1")},
        {3, 2, QStringLiteral("k0*(X0*X1)/X2 + k1")},
        {3, 2, QStringLiteral("k0*X0/(X1*X2) + k1")},
        {3, 4, QStringLiteral("k2*(k0*X0 + k1*X1)/X2 + k3")},
        {3, 4, QStringLiteral("k0*X0/(k1*X1 + k2*X2) + k3")},
        {2, 0, QStringLiteral("Vapor conc. [g/m³]: X0=T[°C]; X1=rH[%]")},
        {3, 3,
         QStringLiteral("Radon hum. compensated: X0=R_Rn[cpm]; X1=T[°C]; X2=rH[%]; "
                        "k0=k_Rn[cpm/(kBq/m³); k1=aH_0[g/m³]; k2=m_aH[m³/g]")},
        {4, 3,
         QStringLiteral("Equilibrium factor: X0=R_Rn[cpm]; X1=T[°C]; X2=rH[%]; X3=EEC[Bq/m³]; "
                        "k0=k_Rn[cpm/(kBq/m³); k1=aH0[g/m³]; k2=m_aH[m³/g]")},
        {4, 5,
         QStringLiteral(
             "Radon in water: X0=R_Rn[cpm]; X1=T[°C]; X2=rH[%]; X3=T_H2O[°C]; "
             "k0=k_Rn[cpm/(kBq/m³); k1=aH0[g/cm³]; k2=m_aH[m³/g]; k3=V_Air[i]; k4 = V_H2O[l]")},
        {5, 4,
         QStringLiteral("Radon potential: X0=R_Rn[cpm]; X1=T[°C]; X2=rH[%]; X3=Q[l]; X4=p[hPa]; "
                        "k0=k_Rn[cpm/(kBq/m³); k1=aH0[g/m³]; k2=m_aH[m³/g]; k3=Probe factor")},
        {5, 5,
         QStringLiteral(
             "Radon exhalation: X0=R_Rn[cpm]; X1=T[°C]; X2=rH[%]; X3=Q[l]; X4=p[hPa]; "
             "k0=k_Rn[cpm/(kBq/m³); k1=aH0[g/m³]; k2=m_aH[m³/g]; k3=Ratio V/A[m]; k4=t[s]")},
        {1, 2, QStringLiteral("k0*X0 + k1")},
    }};
    return table;
}

} // namespace

TCalculatorCapability DecodeCalculatorCapability(std::uint64_t capability)
{
    TCalculatorCapability result;
    // A capability of 0x1043, for example, means 3 sources, 4 coefficients and 16 formulas.
    result.DataSources = static_cast<int>(capability & 0x0F);
    result.Coefficients = static_cast<int>((capability >> 4) & 0x0F);
    // Only the formula count is clamped here. The other two can be as high as 15, so code that
    // indexes with them needs the limits applied in blockCounts.
    result.Formulas = std::min(static_cast<int>((capability >> 8) & 0xFF), kCalcMaxFormulas);
    return result;
}

TCalculatorFormula GetCalculatorFormula(std::uint8_t formula)
{
    // The number can come from a stored byte with any value up to 255, so it is checked before it
    // is used as an index.
    if (formula < kCalcMaxFormulas)
        return formulaTable()[formula];
    return {0, 0, QStringLiteral("invalid")};
}

void DecodeCalculatorSetup(const TComponentInformation& component,
                           TCalculatorConfiguration& configuration, std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    const TBlockCounts counts = blockCounts(component);

    configuration.Formula = ReadBlockByte(block, kFormulaAt);
    // Clearing first matters when the caller reuses a configuration: sources beyond the count go
    // back to unassigned (0xFF) rather than to index 0 or to their old values.
    configuration.DataSources = {};
    for (int i = 0; i < counts.sources; ++i) {
        TCalcDataSource& source = configuration.DataSources[static_cast<std::size_t>(i)];
        source.ComponentIndex = ReadBlockByte(block, kDataSourcesAt + 2 * i);
        source.ResultIndex = ReadBlockByte(block, kDataSourcesAt + 2 * i + 1);
    }
    configuration.k = {};
    // Formula and sources are single bytes, so within this function the byte order affects the
    // coefficients alone.
    for (int i = 0; i < counts.coefficients; ++i)
        configuration.k[static_cast<std::size_t>(i)] = static_cast<double>(GetFrameSingle(
            block, static_cast<std::uint16_t>(coefficientAt(counts.sources, i)), flag));
}

void DecodeCalculatorConfiguration(const TComponentInformation& component,
                                   TCalculatorConfiguration& configuration, std::uint32_t language,
                                   std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    configuration.CalculatorName =
        ReadBlockText(language, block, kCalculatorNameAt, kNameSize).left(kMaxRecordText);
    configuration.CalculatedValue =
        ReadBlockText(language, block, kCalculatedValueAt, kNameSize).left(kMaxRecordText);
    configuration.PhysicalUnit =
        ReadBlockText(language, block, kPhysicalUnitAt, kUnitSize).left(kMaxRecordText);
    DecodeCalculatorSetup(component, configuration, byteOrder);
}

void EncodeCalculatorConfiguration(const TCalculatorConfiguration& configuration,
                                   TComponentInformation& component, std::uint32_t language,
                                   std::uint32_t byteOrder)
{
    const MutableBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    // The capability must be set in the component before encoding, since a count of 0 there means
    // that no source or coefficient is written.
    const TBlockCounts counts = blockCounts(component);

    WriteBlockText(configuration.CalculatorName, language, block, kCalculatorNameAt, kNameSize);
    WriteBlockText(configuration.CalculatedValue, language, block, kCalculatedValueAt, kNameSize);
    WriteBlockText(configuration.PhysicalUnit, language, block, kPhysicalUnitAt, kUnitSize);
    WriteBlockByte(configuration.Formula, block, kFormulaAt);
    for (int i = 0; i < counts.sources; ++i) {
        const TCalcDataSource& source = configuration.DataSources[static_cast<std::size_t>(i)];
        WriteBlockByte(source.ComponentIndex, block, kDataSourcesAt + 2 * i);
        WriteBlockByte(source.ResultIndex, block, kDataSourcesAt + 2 * i + 1);
    }
    // The block stores single precision, so a coefficient can change slightly on a round trip: 0.1
    // comes back as about 0.1000000015.
    for (int i = 0; i < counts.coefficients; ++i)
        PutFrameSingle(block, static_cast<std::uint16_t>(coefficientAt(counts.sources, i)), flag,
                       static_cast<float>(configuration.k[static_cast<std::size_t>(i)]));
}

int GetCalculatorResultText(std::uint8_t index, const TCalculatorConfiguration& configuration,
                            QString& name, QString& unit)
{
    // An index other than 0 clears both strings, so the caller is not left with old text; the
    // count is returned whatever the index.
    name = index == 0 ? configuration.CalculatedValue : QString();
    unit = index == 0 ? configuration.PhysicalUnit : QString();
    return 1;
}
