// Names and units of the spectrometer results and calibration constants by calculation mode.

#include "core/i18n/translate.h"
#include "evaluation/spectrometer_evaluation.h"

namespace {

constexpr std::uint32_t kFirstCountRateRevision = 20;
constexpr std::uint8_t kUnitSchemeSI = 0;

QString tr(const char* text)
{
    return translate(QStringLiteral("*"), QString::fromUtf8(text));
}

// A unit that depends on the scheme; a scheme other than SI and US leaves it unchanged.
void schemeUnit(std::uint8_t scheme, const char* si, const char* us, QString& unit)
{
    if (scheme == kUnitSchemeSI)
        unit = tr(si);
    else if (scheme == kUnitSchemeUS)
        unit = tr(us);
}

struct TNamed
{
    const char* name;
    const char* si; // unit; nullptr: the concentration unit of the scheme
    const char* us;
};

constexpr const char* kConcentrationSI = "Bq/m³";
constexpr const char* kConcentrationUS = "pCi/L";

void named(const TNamed& entry, std::uint8_t scheme, QString& name, QString& unit)
{
    name = tr(entry.name);
    if (entry.si == nullptr)
        schemeUnit(scheme, kConcentrationSI, kConcentrationUS, unit);
    else if (entry.us == nullptr)
        unit = tr(entry.si);
    else
        schemeUnit(scheme, entry.si, entry.us, unit);
}

template <std::size_t N>
int fromList(const TNamed (&list)[N], std::uint8_t index, std::uint8_t scheme, QString& name,
             QString& unit)
{
    if (index < N)
        named(list[index], scheme, name, unit);
    return int(N);
}

constexpr TNamed kOldRadonThoronResults[] = {
    {"Rn (fast)", nullptr, nullptr}, {"Rn (slow)", nullptr, nullptr}, {"Thoron", nullptr, nullptr}};
constexpr TNamed kProgenyResults[] = {{"EEC Radon", nullptr, nullptr},
                                      {"EEC Thoron", nullptr, nullptr},
                                      {"PAEC Radon", "nJ/m³", nullptr},
                                      {"PAEC Thoron", "nJ/m³", nullptr},
                                      {"EEC Actinon", nullptr, nullptr}};
constexpr TNamed kOldUnattachedResults[] = {{"unatt. EEC Radon", nullptr, nullptr},
                                            {"unatt. EEC Thoron", nullptr, nullptr},
                                            {"Cluster EEC Radon", nullptr, nullptr}};

QString tailing(const char* from, const char* to)
{
    return tr("Tailing") + QLatin1Char(' ') + tr(from) + QStringLiteral(" -> ") + tr(to);
}

QString ratio(const char* first, const char* second)
{
    return tr("Ratio") + QLatin1Char(' ') + tr(first) + QLatin1Char('/') + tr(second);
}

QString doseCoefficient(const char* nuclide)
{
    return tr("Dose Coeff.") + tr(" (") + tr(nuclide) + tr(")");
}

constexpr const char* kDoseSI = "Sv/(nJh/m³)";
constexpr const char* kDoseUS = "mrem/WLM";

// Constants 3..7 of the progeny modes 1 and 4.
void progenyTailing(std::uint8_t index, QString& name, QString& unit)
{
    switch (index) {
    case 3:
        name = tailing("Po212", "Po214");
        break;
    case 4:
        name = tailing("Po212", "Bi211");
        break;
    case 5:
        name = tailing("Po214", "Bi211");
        break;
    case 6:
        name = tailing("Bi211", "Po218");
        break;
    default:
        name = ratio("Po212", "Bi212");
        unit = tr("-");
        return;
    }
    unit = tr("%");
}

int radonThoronConstant(std::uint8_t index, std::uint8_t scheme, QString& name, QString& unit)
{
    constexpr int kCount = 9;
    switch (index) {
    case 0:
    case 1:
    case 2: {
        const char* names[] = {"Radon (fast)", "Radon (slow)", "Thoron"};
        name = tr(names[index]);
        schemeUnit(scheme, "cpm/(Bq/m³)", "cps/(pCi/L)", unit);
        break;
    }
    case 3:
        name = tailing("Po212", "Po214");
        unit = tr("%");
        break;
    case 4:
        name = tailing("Po212", "Po216");
        unit = tr("%");
        break;
    case 5:
        name = tailing("Po214", "Po216");
        unit = tr("%");
        break;
    case 6:
        name = tailing("Po216", "Po218");
        unit = tr("%");
        break;
    case 7:
        name = ratio("Po212", "Bi212");
        unit = tr("-");
        break;
    case 8:
        name = tr("m(aH)");
        unit = tr("m³/g");
        break;
    default:
        break;
    }
    return kCount;
}

int progenyConstant(std::uint8_t index, std::uint8_t scheme, QString& name, QString& unit)
{
    constexpr int kCount = 8;
    switch (index) {
    case 0:
        name = tr("Cal. Progeny");
        unit = tr("min/L");
        break;
    case 1:
    case 2:
        name = tr(index == 1 ? "Dose Coeff. (Rn)" : "Dose Coeff. (Tn)");
        schemeUnit(scheme, kDoseSI, kDoseUS, unit);
        break;
    default:
        if (index < kCount)
            progenyTailing(index, name, unit);
        break;
    }
    return kCount;
}

int unattachedConstant(std::uint32_t revision, std::uint8_t index, std::uint8_t scheme,
                       QString& name, QString& unit)
{
    const int count = revision >= kFirstCountRateRevision ? 8 : 10;
    if (index >= count)
        return count;
    switch (index) {
    case 0:
        name = tr("Cal. unattached");
        unit = tr("min/L");
        break;
    case 1:
    case 2:
        name = doseCoefficient(index == 1 ? "Rn" : "Tn");
        schemeUnit(scheme, kDoseSI, kDoseUS, unit);
        break;
    case 8:
        name = tr("Cal. Cluster");
        unit = tr("min/L");
        break;
    case 9:
        name = tr("Correct. Cluster");
        unit = tr("-");
        break;
    default:
        progenyTailing(index, name, unit);
        break;
    }
    return count;
}

} // namespace

int GetSpectrometerResultText(std::uint8_t resultIndex, std::uint32_t revision,
                              const TSpectrometerConfiguration& configuration, QString& name,
                              QString& unit)
{
    const std::uint8_t scheme = configuration.UnitScheme;
    const bool current = revision >= kFirstCountRateRevision;
    switch (configuration.CalculationMode) {
    case smRadonThoron:
        if (current) {
            constexpr const char* kRates[] = {"R Po-218", "R Po-218/214", "R Po-216"};
            if (resultIndex < std::size(kRates)) {
                name = QString::fromLatin1(kRates[resultIndex]);
                unit = QStringLiteral("cpm");
            }
            return int(std::size(kRates));
        }
        return fromList(kOldRadonThoronResults, resultIndex, scheme, name, unit);
    case smRadonProgeny:
        return fromList(kProgenyResults, resultIndex, scheme, name, unit);
    case smUnattached:
        if (current)
            return fromList(kProgenyResults, resultIndex, scheme, name, unit);
        return fromList(kOldUnattachedResults, resultIndex, scheme, name, unit);
    default:
        name = tr("unknown");
        unit = tr("unknown");
        return 0;
    }
}

int GetCalibrationConstantText(std::uint32_t revision,
                               const TSpectrometerConfiguration& configuration,
                               std::uint8_t constantIndex, QString& name, QString& unit)
{
    const std::uint8_t scheme = configuration.UnitScheme;
    switch (configuration.CalculationMode) {
    case smRadonThoron:
        return radonThoronConstant(constantIndex, scheme, name, unit);
    case smRadonProgeny:
        return progenyConstant(constantIndex, scheme, name, unit);
    case smUnattached:
        return unattachedConstant(revision, constantIndex, scheme, name, unit);
    default:
        return 0;
    }
}
