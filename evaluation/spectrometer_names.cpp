// Names and units of the spectrometer results and calibration constants by calculation mode.

#include "core/i18n/translate.h"
#include "core/model/codec.h"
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

// Result 0 of the NaI modes and the gamma quantifier.
void rateName(const TSpectrometerConfiguration& configuration, QString& name, QString& unit)
{
    const bool dose = configuration.DetectorType != 0;
    name = tr(dose ? "Dose rate" : "Count rate");
    unit = tr(dose ? "uSv/h" : "cps");
}

QString packedText(const TSpectrometerConfiguration& configuration, int first)
{
    const TCalibrationConstants& c = configuration.CalibrationConstants;
    return NameFromTwoSingles(c[std::size_t(first)], c[std::size_t(first + 1)]);
}

int netPeakAreaResult(std::uint8_t index, const TSpectrometerConfiguration& configuration,
                      QString& name, QString& unit)
{
    constexpr int kCount = 4;
    constexpr int kPeakNames[] = {6, 9, 12};
    if (index == 0) {
        name = tr("Dose rate");
        unit = packedText(configuration, 1);
    } else if (index < kCount) {
        name = packedText(configuration, kPeakNames[index - 1]);
        unit = packedText(configuration, 4);
    }
    return kCount;
}

int naiResult(std::uint8_t index, const TSpectrometerConfiguration& configuration, QString& name,
              QString& unit)
{
    constexpr int kCount = 1 + kNaIPeakDefCount;
    if (index == 0) {
        rateName(configuration, name, unit);
    } else if (index < kCount) {
        name = configuration.NaIPeakDefs.PeakDef[std::size_t(index - 1)].Name;
        GetActivityUnitText(configuration.UnitScheme, unit);
    }
    return kCount;
}

int quantifierResult(std::uint8_t index, const TSpectrometerConfiguration& configuration,
                     QString& name, QString& unit)
{
    const TTOVRPeakList& list = configuration.PeakList;
    const int count = list.usedCount() + 1;
    if (index == 0) {
        rateName(configuration, name, unit);
    } else if (index < count) {
        const TPeakListEntry& peak = list.Peak[std::size_t(index - 1)];
        name = peak.Name + QStringLiteral(" (") + QString::number(peak.Energy) + tr("keV") +
               QStringLiteral(")");
        GetActivityUnitText(configuration.UnitScheme, unit);
    }
    return count;
}

int coreGammaLogResult(std::uint8_t index, QString& name, QString& unit)
{
    constexpr const char* kNames[] = {"Dose rate", "Uranium", "Thorium", "Potassium", "API units"};
    if (index < std::size(kNames)) {
        name = tr(kNames[index]);
        unit = index == 0 ? tr("uSv/h") : index < 4 ? QStringLiteral("ppm") : QString();
    }
    return int(std::size(kNames));
}

constexpr const char* kExposure = "Bqh/m³";
constexpr const char* kMicroSievert = "µSv";
constexpr const char* kDACh = "DACh";

int longlivedResult(std::uint8_t index, std::uint8_t scheme, QString& name, QString& unit)
{
    constexpr TNamed kResults[] = {{"Alpha Exp.", kExposure, nullptr},
                                   {"Alpha Dose", kMicroSievert, kDACh},
                                   {"Beta Exp.", kExposure, nullptr},
                                   {"Beta Dose", kMicroSievert, kDACh}};
    if (index >= std::size(kResults)) {
        name = tr("unknown");
        unit = tr("unknown");
    }
    return fromList(kResults, index, scheme, name, unit);
}

int radioactiveAerosolResult(std::uint8_t index, std::uint32_t revision, std::uint8_t scheme,
                             QString& name, QString& unit)
{
    constexpr std::uint32_t kFirstAverageRevision = 13;
    constexpr std::uint32_t kFirstDAChRevision = 9;
    constexpr TNamed kWithAverages[] = {
        {"EEC Radon", nullptr, nullptr},        {"EEC Thoron", nullptr, nullptr},
        {"Alpha Exp.", kExposure, nullptr},     {"Alpha Dose", kMicroSievert, kDACh},
        {"Alpha Avg. Conc.", "Bq/m³", nullptr}, {"Beta Exp.", kExposure, nullptr},
        {"Beta Dose", kMicroSievert, kDACh},    {"Beta Avg. Conc.", "Bq/m³", nullptr}};
    const char* doseUS = revision >= kFirstDAChRevision ? kDACh : "mrem";
    const TNamed withoutAverages[] = {
        {"EEC Radon", nullptr, nullptr},    {"EEC Thoron", nullptr, nullptr},
        {"Alpha Exp.", kExposure, nullptr}, {"Alpha Dose", kMicroSievert, doseUS},
        {"Beta Exp.", kExposure, nullptr},  {"Beta Dose", kMicroSievert, doseUS}};
    const int count = revision >= kFirstAverageRevision ? int(std::size(kWithAverages))
                                                        : int(std::size(withoutAverages));
    if (index >= count) {
        name = tr("unknown");
        unit = tr("unknown");
        return count;
    }
    if (revision >= kFirstAverageRevision)
        return fromList(kWithAverages, index, scheme, name, unit);
    return fromList(withoutAverages, index, scheme, name, unit);
}

int therapyResult(std::uint8_t mode, std::uint8_t index, std::uint8_t scheme, QString& name,
                  QString& unit)
{
    const char* concentration = mode == smThoriumTherapy ? "Th227/Ra223 conc." : "Ac225 conc.";
    const TNamed results[] = {{concentration, "mBq/m³", nullptr},
                              {"Detection limit", "mBq/m³", nullptr}};
    return fromList(results, index, scheme, name, unit);
}

int netPeakAreaConstant(std::uint8_t index, QString& name, QString& unit)
{
    constexpr const char* kText = "max. 8 chars";
    constexpr const char* kCoefficient = "<Unit>/cps";
    constexpr TNamed kConstants[] = {{"Dose Rate Coeff.", kCoefficient, nullptr},
                                     {"Dose Rate Unit", kText, nullptr},
                                     {"Activity Coeff.", kCoefficient, nullptr},
                                     {"Activity Unit", kText, nullptr},
                                     {"Peak A Name", kText, nullptr},
                                     {"Energy Peak A", "keV", nullptr},
                                     {"Width Peak A", "0/00 of Peak-Energy", nullptr},
                                     {"Background Peak A", "0/0 of Peak-Width", nullptr},
                                     {"Peak B Name", kText, nullptr},
                                     {"Energy Peak B", "keV", nullptr},
                                     {"Width Peak B", "0/00 of Peak-Energy", nullptr},
                                     {"Background Peak B", "0/0 of Peak-Width", nullptr},
                                     {"Peak C Name", kText, nullptr},
                                     {"Energy Peak C", "keV", nullptr},
                                     {"Width Peak C", "0/00 of Peak-Energy", nullptr},
                                     {"Background Peak C", "0/0 of Peak-Width", nullptr}};
    return fromList(kConstants, index, kUnitSchemeSI, name, unit);
}

// Modes 8 and 11: the peak width and efficiency constants, then (mode 11) the backgrounds.
int quantifierConstant(std::uint8_t mode, std::uint8_t index, QString& name, QString& unit)
{
    constexpr const char* kNames[] = {
        "Peak Width W0",   "Peak Width W1", "Peak Width W2", "Efficiency A0", "Efficiency B0",
        "Efficiency Ecut", "Efficiency m",  "Background U",  "Background Th", "Background K"};
    constexpr int kQuantifierCount = 7;
    const int count = mode == smCoreGammaLog ? int(std::size(kNames)) : kQuantifierCount;
    if (index >= count)
        return count;
    name = tr(kNames[index]);
    if (mode == smCoreGammaLog) {
        constexpr const char* kUnits[] = {"", "", "", "", "", "keV", "1/keV", "ppm", "ppm", "%"};
        unit = index < 5                 ? QString()
               : index < 7 || index == 9 ? tr(kUnits[index])
                                         : QString::fromLatin1(kUnits[index]);
    }
    return count;
}

constexpr const char* kExposureDoseSI = "µSv/(Bqh/m³)";

int longlivedConstant(std::uint8_t index, std::uint8_t scheme, QString& name, QString& unit)
{
    constexpr int kCount = 9;
    switch (index) {
    case 0:
        name = tr("Calibration");
        unit = tr("min/L");
        break;
    case 1:
        name = tailing("Po218", "LLRD");
        unit = tr("%");
        break;
    case 2:
        name = tr("Detection Rate") + QLatin1Char(' ') + tr("Pb214");
        unit = tr("%");
        break;
    case 3:
    case 4:
        name = tr(index == 3 ? "Detection Rate Bi214" : "Detection Rate Beta LLRD");
        unit = tr("%");
        break;
    case 5:
    case 6:
        name = tr(index == 5 ? "Dose Coefficient Alpha" : "Dose Coefficient Beta");
        schemeUnit(scheme, kExposureDoseSI, "DACh/(Bqh/m³", unit);
        break;
    case 7:
        name = tr("Anual Breathing Rate");
        unit = tr("m³/a");
        break;
    case 8:
        name = tr("Confidence Interval");
        unit = tr("Sigma");
        break;
    default:
        break;
    }
    return kCount;
}

int radioactiveAerosolConstant(std::uint32_t revision,
                               const TSpectrometerConfiguration& configuration, std::uint8_t index,
                               QString& name, QString& unit)
{
    constexpr int kCount = 16;
    const std::uint8_t scheme = configuration.UnitScheme;
    const bool current = revision > 8;
    const auto doseUnit = [&] {
        if (current)
            schemeUnit(scheme, kExposureDoseSI, "DACh/(Bqh/m³)", unit);
        else
            unit = tr("Sv/Bq");
    };
    switch (index) {
    case 0:
        name = tr("Calibration Factor");
        unit = tr("min/L");
        break;
    case 1:
        name = doseCoefficient("Rn");
        unit = tr("%");
        break;
    case 2:
        name = doseCoefficient("Tn");
        schemeUnit(scheme, kDoseSI, kDoseUS, unit);
        break;
    case 3:
        name = tailing("Po212", "Po214");
        unit = tr("%");
        break;
    case 4:
        name = tr("Dose Coeff. (Unat)");
        doseUnit();
        break;
    case 5:
        name = tailing("Po218", "Unat");
        unit = tr("%");
        break;
    case 6:
    case 7:
        name = index == 6 ? ratio("K218", "K214") : ratio("Po212", "Bi212");
        unit = tr("-");
        break;
    case 8:
        name = tailing("Po218", "LLRD");
        unit = tr("%");
        break;
    case 9:
    case 10:
    case 11: {
        const char* names[] = {"Detection Rate Pb214", "Detection Rate Bi214",
                               "Detection Rate Beta LLRD"};
        name = tr(names[index - 9]);
        unit = tr("%");
        break;
    }
    case 12:
    case 13:
        if (current)
            name = tr(index == 12 ? "Dose Coefficient Alpha" : "Dose Coefficient Beta");
        else
            name = tr(index == 12 ? "Alpha e(50)" : "Beta e(50)");
        doseUnit();
        break;
    case 14:
        if (!current) {
            name = tr("Breathing Rate");
            unit = tr("m³/a");
        } else if (configuration.DetectorType == 3 || configuration.DetectorType == 4) {
            name = tr("Ratio Gamma Filter/Compensation");
            unit = tr("-");
        } else {
            name = tr("Fixed Background Count Rate");
            unit = tr("cpm");
        }
        break;
    case 15:
        name = tr("Confidence Interval");
        unit = tr("Sigma");
        break;
    default:
        break;
    }
    return kCount;
}

int therapyConstant(std::uint8_t mode, std::uint8_t index, QString& name, QString& unit)
{
    constexpr TNamed kConstants[] = {
        {"Calibration", "min/L", nullptr},   {"Pump Interval", "s", nullptr},
        {"Analysis Interval", "s", nullptr}, {"Confidence Interval", "Sigma", nullptr},
        {"Tailing Po212 (k)", "-", nullptr}, {"u(k)", "-", nullptr}};
    const int count = mode == smThoriumTherapy ? 4 : 6;
    if (index < count)
        named(kConstants[index], kUnitSchemeSI, name, unit);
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
    case smLonglivedAerosols:
        return longlivedResult(resultIndex, scheme, name, unit);
    case smNetPeakArea:
        return netPeakAreaResult(resultIndex, configuration, name, unit);
    case smNaIIdea:
    case smNaITrapez:
        return naiResult(resultIndex, configuration, name, unit);
    case smRadioactiveAerosols:
        return radioactiveAerosolResult(resultIndex, revision, scheme, name, unit);
    case smGammaQuantifier:
        return quantifierResult(resultIndex, configuration, name, unit);
    case smThoriumTherapy:
    case smActiniumTherapy:
        return therapyResult(configuration.CalculationMode, resultIndex, scheme, name, unit);
    case smCoreGammaLog:
        return coreGammaLogResult(resultIndex, name, unit);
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
    case smLonglivedAerosols:
        return longlivedConstant(constantIndex, scheme, name, unit);
    case smNetPeakArea:
        return netPeakAreaConstant(constantIndex, name, unit);
    case smRadioactiveAerosols:
        return radioactiveAerosolConstant(revision, configuration, constantIndex, name, unit);
    case smGammaQuantifier:
    case smCoreGammaLog:
        return quantifierConstant(configuration.CalculationMode, constantIndex, name, unit);
    case smThoriumTherapy:
    case smActiniumTherapy:
        return therapyConstant(configuration.CalculationMode, constantIndex, name, unit);
    default:
        return 0;
    }
}
