// Names and units of the spectrometer results and calibration constants by calculation mode.

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "evaluation/spectrometer_evaluation.h"

#include <span>
#include <utility>

namespace {

// From this revision on, mode 0 names count rates instead of concentrations, and mode 4 uses the
// progeny result list and loses its two cluster constants.
constexpr std::uint32_t kFirstCountRateRevision = 20;
// Also passed for lists in which no unit depends on the scheme; there its value has no effect.
constexpr std::uint8_t kUnitSchemeSI = 0;

const QString kAnyContext = QStringLiteral("*");

// A unit that depends on the scheme; a scheme other than SI and US leaves it unchanged.
void schemeUnit(std::uint8_t scheme, const char* si, const char* us, QString& unit)
{
    if (scheme == kUnitSchemeSI)
        unit = translate(kAnyContext, si);
    else if (scheme == kUnitSchemeUS)
        unit = translate(kAnyContext, us);
}

// How a name is made of its parts, each translated on its own.
enum class TCompose {
    Plain,           // the name
    Tailing,         // "Tailing", the name, " -> ", the second part
    Ratio,           // "Ratio", the name, "/", the second part
    DoseCoefficient, // "Dose Coeff.", " (", the name, ")"
    Joined,          // the name, a blank, the second part
};

// One row of a name table. A row's position is the index callers ask for, so inserting or moving
// rows renames the results or constants after it. The texts are also the keys handed to translate
// at each lookup, so changing one means changing its translation too.
struct TNamed
{
    const char* name;
    const char* si; // unit; nullptr: the concentration unit of the scheme
    const char* us; // nullptr: `si` in every scheme
    TCompose compose = TCompose::Plain;
    // Must be set for Tailing, Ratio and Joined, which pass it on to translate; Plain and
    // DoseCoefficient do not read it.
    const char* second = nullptr;
};

constexpr const char* kConcentrationSI = "Bq/m³";
constexpr const char* kConcentrationUS = "pCi/L";

// tailing("Po212", "Po214") reads "Tailing Po212 -> Po214" when untranslated. The arrow stays
// outside the translated parts.
QString tailing(const char* from, const char* to)
{
    return translate(kAnyContext, "Tailing") + QLatin1Char(' ') + translate(kAnyContext, from) +
           QStringLiteral(" -> ") + translate(kAnyContext, to);
}

// ratio("Po212", "Bi212") reads "Ratio Po212/Bi212" when untranslated.
QString ratio(const char* first, const char* second)
{
    return translate(kAnyContext, "Ratio") + QLatin1Char(' ') + translate(kAnyContext, first) +
           QLatin1Char('/') + translate(kAnyContext, second);
}

// The parentheses are translation keys as well, the opening one with its leading blank. "Rn" gives
// "Dose Coeff. (Rn)" when untranslated.
QString doseCoefficient(const char* nuclide)
{
    return translate(kAnyContext, "Dose Coeff.") + translate(kAnyContext, " (") +
           translate(kAnyContext, nuclide) + translate(kAnyContext, ")");
}

QString composedName(const TNamed& entry)
{
    switch (entry.compose) {
    case TCompose::Tailing:
        return tailing(entry.name, entry.second);
    case TCompose::Ratio:
        return ratio(entry.name, entry.second);
    case TCompose::DoseCoefficient:
        return doseCoefficient(entry.name);
    case TCompose::Joined:
        return translate(kAnyContext, entry.name) + QLatin1Char(' ') +
               translate(kAnyContext, entry.second);
    case TCompose::Plain:
        break;
    }
    return translate(kAnyContext, entry.name);
}

void named(const TNamed& entry, std::uint8_t scheme, QString& name, QString& unit)
{
    name = composedName(entry);
    // A null `si` is tested first, so its `us` is not looked at. "EEC Radon" gets Bq/m³ or pCi/L
    // by scheme, while "PAEC Radon" has only `si` and shows nJ/m³ in every scheme, even one that
    // is neither SI nor US.
    if (entry.si == nullptr)
        schemeUnit(scheme, kConcentrationSI, kConcentrationUS, unit);
    else if (entry.us == nullptr)
        unit = translate(kAnyContext, entry.si);
    else
        schemeUnit(scheme, entry.si, entry.us, unit);
}

// The count comes from the array's type, so it follows the table when rows are added. An index of
// N or more leaves name and unit alone but still returns N, which lets a caller ask for the count
// with any index.
template <std::size_t N>
int fromList(const TNamed (&list)[N], std::uint8_t index, std::uint8_t scheme, QString& name,
             QString& unit)
{
    if (index < N)
        named(list[index], scheme, name, unit);
    return int(N);
}

// Mode 0 below revision 20. Later revisions also have three results, but name them in
// GetSpectrometerResultText.
constexpr TNamed kOldRadonThoronResults[] = {
    {"Rn (fast)", nullptr, nullptr}, {"Rn (slow)", nullptr, nullptr}, {"Thoron", nullptr, nullptr}};
// Serves mode 1 in every revision and mode 4 from revision 20 on, so a change here shows in both
// modes.
constexpr TNamed kProgenyResults[] = {{"EEC Radon", nullptr, nullptr},
                                      {"EEC Thoron", nullptr, nullptr},
                                      {"PAEC Radon", "nJ/m³", nullptr},
                                      {"PAEC Thoron", "nJ/m³", nullptr},
                                      {"EEC Actinon", nullptr, nullptr}};
// Mode 4 below revision 20: three results, where later revisions have five.
constexpr TNamed kOldUnattachedResults[] = {{"unatt. EEC Radon", nullptr, nullptr},
                                            {"unatt. EEC Thoron", nullptr, nullptr},
                                            {"Cluster EEC Radon", nullptr, nullptr}};

constexpr const char* kDoseSI = "Sv/(nJh/m³)";
constexpr const char* kDoseUS = "mrem/WLM";

// Nine constants, the same for every revision, although the results of mode 0 change at revision
// 20.
constexpr TNamed kRadonThoronConstants[] = {{"Radon (fast)", "cpm/(Bq/m³)", "cps/(pCi/L)"},
                                            {"Radon (slow)", "cpm/(Bq/m³)", "cps/(pCi/L)"},
                                            {"Thoron", "cpm/(Bq/m³)", "cps/(pCi/L)"},
                                            {"Po212", "%", nullptr, TCompose::Tailing, "Po214"},
                                            {"Po212", "%", nullptr, TCompose::Tailing, "Po216"},
                                            {"Po214", "%", nullptr, TCompose::Tailing, "Po216"},
                                            {"Po216", "%", nullptr, TCompose::Tailing, "Po218"},
                                            {"Po212", "-", nullptr, TCompose::Ratio, "Bi212"},
                                            {"m(aH)", "m³/g", nullptr}};

// The progeny modes 1 and 4 share constants 3..7; each has constants of its own before them
// and (mode 4 of older revisions) after them.
constexpr int kFirstProgenyTailing = 3;
// Constant 3 is the first row and constant 7 the last; progenyConstant subtracts
// kFirstProgenyTailing to get here.
constexpr TNamed kProgenyTailings[] = {{"Po212", "%", nullptr, TCompose::Tailing, "Po214"},
                                       {"Po212", "%", nullptr, TCompose::Tailing, "Bi211"},
                                       {"Po214", "%", nullptr, TCompose::Tailing, "Bi211"},
                                       {"Bi211", "%", nullptr, TCompose::Tailing, "Po218"},
                                       {"Po212", "-", nullptr, TCompose::Ratio, "Bi212"}};
// 3 + 5 = 8, the index of the first constant behind the shared ones and at the same time the full
// count for mode 1.
constexpr int kAfterProgenyTailings = kFirstProgenyTailing + int(std::size(kProgenyTailings));
// The size is tied to kFirstProgenyTailing because progenyConstant takes exactly that many own
// rows. With fewer initialisers the remaining rows would have a null name.
constexpr TNamed kProgenyConstants[kFirstProgenyTailing] = {{"Cal. Progeny", "min/L", nullptr},
                                                            {"Dose Coeff. (Rn)", kDoseSI, kDoseUS},
                                                            {"Dose Coeff. (Tn)", kDoseSI, kDoseUS}};
// The two dose coefficients read the same in English as in mode 1, but are put together from
// translated parts, whereas mode 1 looks up the whole text as one key.
constexpr TNamed kUnattachedConstants[kFirstProgenyTailing] = {
    {"Cal. unattached", "min/L", nullptr},
    {"Rn", kDoseSI, kDoseUS, TCompose::DoseCoefficient},
    {"Tn", kDoseSI, kDoseUS, TCompose::DoseCoefficient}};
// Constants 8 and 9 of mode 4, counted only below revision 20.
constexpr TNamed kUnattachedClusterConstants[] = {{"Cal. Cluster", "min/L", nullptr},
                                                  {"Correct. Cluster", "-", nullptr}};

// The first `count` constants of a progeny mode: `own`, the shared tailings, then `after`.
int progenyConstant(const TNamed (&own)[kFirstProgenyTailing], std::span<const TNamed> after,
                    int count, std::uint8_t index, std::uint8_t scheme, QString& name,
                    QString& unit)
{
    // Must come before the table lookups: `after` can hold rows that `count` leaves out. In mode 4
    // from revision 20 on the count is 8, and without this test index 8 would still be named "Cal.
    // Cluster".
    if (index >= count)
        return count;
    // Index 1 takes own[1], index 5 takes shared row 5 - 3 = 2 (Po214 -> Bi211), and index 9 takes
    // after[9 - 8 = 1].
    if (index < kFirstProgenyTailing)
        named(own[index], scheme, name, unit);
    else if (index < kAfterProgenyTailings)
        named(kProgenyTailings[index - kFirstProgenyTailing], scheme, name, unit);
    else if (std::size_t(index - kAfterProgenyTailings) < after.size())
        named(after[std::size_t(index - kAfterProgenyTailings)], scheme, name, unit);
    return count;
}

int unattachedConstant(std::uint32_t revision, std::uint8_t index, std::uint8_t scheme,
                       QString& name, QString& unit)
{
    const bool withCluster = revision < kFirstCountRateRevision;
    // 8 + 2 = 10 constants below revision 20, and 8 from it on. The cluster rows are handed over
    // in both cases; the count decides whether they can be reached.
    const int count =
        kAfterProgenyTailings + (withCluster ? int(std::size(kUnattachedClusterConstants)) : 0);
    return progenyConstant(kUnattachedConstants, kUnattachedClusterConstants, count, index, scheme,
                           name, unit);
}

// Result 0 of the NaI modes and the gamma quantifier.
void rateName(const TSpectrometerConfiguration& configuration, QString& name, QString& unit)
{
    // Detector type 0 gives a count rate in cps; any other type gives a dose rate.
    const bool dose = configuration.DetectorType != 0;
    name = translate(kAnyContext, dose ? "Dose rate" : "Count rate");
    unit = translate(kAnyContext, dose ? "uSv/h" : "cps");
}

// Reads a text packed into the bits of two neighbouring constants, which is why these floats must
// not be rounded or normalised on their way here. `first` may be at most 14, since first + 1 is
// read too.
QString packedText(const TSpectrometerConfiguration& configuration, int first)
{
    const TCalibrationConstants& c = configuration.CalibrationConstants;
    return NameFromTwoSingles(c[std::size_t(first)], c[std::size_t(first + 1)]);
}

int netPeakAreaResult(std::uint8_t index, const TSpectrometerConfiguration& configuration,
                      QString& name, QString& unit)
{
    constexpr int kCount = 4;
    // Positions of the first float of each peak name: result 1 reads constants 6 and 7, result 2
    // reads 9 and 10, result 3 reads 12 and 13.
    constexpr int kPeakNames[] = {6, 9, 12};
    if (index == 0) {
        name = translate(kAnyContext, "Dose rate");
        // The dose rate unit sits in constants 1 and 2, the activity unit shared by the three
        // peaks in 4 and 5. These texts come from the configuration and are not translated.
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
    // Always 1 + 6 = 7, counting definitions that are not in use as well, so result i belongs to
    // PeakDef[i - 1] whichever peaks are configured.
    constexpr int kCount = 1 + kNaIPeakDefCount;
    if (index == 0) {
        rateName(configuration, name, unit);
    } else if (index < kCount) {
        name = configuration.NaIPeakDefs.PeakDef[std::size_t(index - 1)].Name;
        // Here UnitScheme is an index into the activity units, not the choice between SI and US.
        // An index without a unit leaves `unit` as the caller passed it.
        GetActivityUnitText(configuration.UnitScheme, unit);
    }
    return kCount;
}

int quantifierResult(std::uint8_t index, const TSpectrometerConfiguration& configuration,
                     QString& name, QString& unit)
{
    const TTOVRPeakList& list = configuration.PeakList;
    // The count depends on the configured peak list: one rate plus one result for each used entry.
    // An empty list still gives the rate.
    const int count = list.usedCount() + 1;
    if (index == 0) {
        rateName(configuration, name, unit);
    } else if (index < count) {
        const TPeakListEntry& peak = list.Peak[std::size_t(index - 1)];
        // A peak "Cs137" with energy 662 reads "Cs137 (662keV)" when untranslated, with no blank
        // before the unit.
        name = peak.Name + QStringLiteral(" (") + QString::number(peak.Energy) +
               translate(kAnyContext, "keV") + QStringLiteral(")");
        GetActivityUnitText(configuration.UnitScheme, unit);
    }
    return count;
}

int coreGammaLogResult(std::uint8_t index, QString& name, QString& unit)
{
    constexpr const char* kNames[] = {"Dose rate", "Uranium", "Thorium", "Potassium", "API units"};
    if (index < std::size(kNames)) {
        name = translate(kAnyContext, kNames[index]);
        // Result 0 has the dose rate unit, results 1 to 3 are in ppm, and result 4 gets an empty
        // unit because its name already says "API units".
        unit = index == 0  ? translate(kAnyContext, "uSv/h")
               : index < 4 ? QStringLiteral("ppm")
                           : QString();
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
    // Past the fourth result both texts become "unknown"; fromList then leaves them so and still
    // returns 4.
    if (index >= std::size(kResults)) {
        name = translate(kAnyContext, "unknown");
        unit = translate(kAnyContext, "unknown");
    }
    return fromList(kResults, index, scheme, name, unit);
}

int radioactiveAerosolResult(std::uint8_t index, std::uint32_t revision, std::uint8_t scheme,
                             QString& name, QString& unit)
{
    constexpr std::uint32_t kFirstAverageRevision = 13;
    constexpr std::uint32_t kFirstDAChRevision = 9;
    // Used from revision 13 on. The averages are inserted and not appended, so later indices
    // shift: "Beta Exp." is result 5 here but result 4 in the shorter list.
    constexpr TNamed kWithAverages[] = {
        {"EEC Radon", nullptr, nullptr},        {"EEC Thoron", nullptr, nullptr},
        {"Alpha Exp.", kExposure, nullptr},     {"Alpha Dose", kMicroSievert, kDACh},
        {"Alpha Avg. Conc.", "Bq/m³", nullptr}, {"Beta Exp.", kExposure, nullptr},
        {"Beta Dose", kMicroSievert, kDACh},    {"Beta Avg. Conc.", "Bq/m³", nullptr}};
    // Matters only for the list without averages, thus below revision 13: revisions 9 to 12 show
    // DACh under the US scheme, older ones mrem.
    const char* doseUS = revision >= kFirstDAChRevision ? kDACh : "mrem";
    // Built on each call because `doseUS` is known only at run time; named copies the texts into
    // QStrings before the array goes away.
    const TNamed withoutAverages[] = {
        {"EEC Radon", nullptr, nullptr},    {"EEC Thoron", nullptr, nullptr},
        {"Alpha Exp.", kExposure, nullptr}, {"Alpha Dose", kMicroSievert, doseUS},
        {"Beta Exp.", kExposure, nullptr},  {"Beta Dose", kMicroSievert, doseUS}};
    const int count = revision >= kFirstAverageRevision ? int(std::size(kWithAverages))
                                                        : int(std::size(withoutAverages));
    // The count is 8 or 6 by revision, so index 6 is "Beta Dose" from revision 13 on and "unknown"
    // before.
    if (index >= count) {
        name = translate(kAnyContext, "unknown");
        unit = translate(kAnyContext, "unknown");
        return count;
    }
    if (revision >= kFirstAverageRevision)
        return fromList(kWithAverages, index, scheme, name, unit);
    return fromList(withoutAverages, index, scheme, name, unit);
}

int therapyResult(std::uint8_t mode, std::uint8_t index, std::uint8_t scheme, QString& name,
                  QString& unit)
{
    // Only modes 9 and 10 get here, so everything but smThoriumTherapy means the actinium mode.
    const char* concentration = mode == smThoriumTherapy ? "Th227/Ra223 conc." : "Ac225 conc.";
    const TNamed results[] = {{concentration, "mBq/m³", nullptr},
                              {"Detection limit", "mBq/m³", nullptr}};
    return fromList(results, index, scheme, name, unit);
}

int netPeakAreaConstant(std::uint8_t index, QString& name, QString& unit)
{
    constexpr const char* kText = "max. 8 chars";
    constexpr const char* kCoefficient = "<Unit>/cps";
    // Row numbers here are not positions in CalibrationConstants, because a packed text fills two
    // floats. The activity unit is row 3, for example, while netPeakAreaResult reads it from
    // constants 4 and 5.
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
    // No row has a US unit, so the fixed scheme changes nothing.
    return fromList(kConstants, index, kUnitSchemeSI, name, unit);
}

// Modes 8 and 11: the peak width and efficiency constants, then (mode 11) the backgrounds.
int quantifierConstant(std::uint8_t mode, std::uint8_t index, QString& name, QString& unit)
{
    constexpr const char* kNames[] = {
        "Peak Width W0",   "Peak Width W1", "Peak Width W2", "Efficiency A0", "Efficiency B0",
        "Efficiency Ecut", "Efficiency m",  "Background U",  "Background Th", "Background K"};
    constexpr int kQuantifierCount = 7;
    // Mode 8 sees the first seven names, mode 11 all ten; the backgrounds must therefore stay at
    // the end of the list.
    const int count = mode == smCoreGammaLog ? int(std::size(kNames)) : kQuantifierCount;
    if (index >= count)
        return count;
    name = translate(kAnyContext, kNames[index]);
    // Only mode 11 sets a unit; in mode 8 `unit` keeps the caller's text.
    if (mode == smCoreGammaLog) {
        constexpr const char* kUnits[] = {"", "", "", "", "", "keV", "1/keV", "ppm", "ppm", "%"};
        // Constants 0 to 4 get an empty unit, 5, 6 and 9 a translated one, and 7 and 8 the plain
        // "ppm". The test for 9 has to stand beside the one for 5 and 6, or "%" would go
        // untranslated.
        unit = index < 5                 ? QString()
               : index < 7 || index == 9 ? translate(kAnyContext, kUnits[index])
                                         : QString::fromLatin1(kUnits[index]);
    }
    return count;
}

constexpr const char* kExposureDoseSI = "µSv/(Bqh/m³)";

// "Detection Rate" and "Pb214" are translated apart and joined with a blank, while the Bi214 row
// below is a single key.
constexpr TNamed kLonglivedConstants[] = {
    {"Calibration", "min/L", nullptr},
    {"Po218", "%", nullptr, TCompose::Tailing, "LLRD"},
    {"Detection Rate", "%", nullptr, TCompose::Joined, "Pb214"},
    {"Detection Rate Bi214", "%", nullptr},
    {"Detection Rate Beta LLRD", "%", nullptr},
    {"Dose Coefficient Alpha", kExposureDoseSI, "DACh/(Bqh/m³"},
    {"Dose Coefficient Beta", kExposureDoseSI, "DACh/(Bqh/m³"},
    {"Anual Breathing Rate", "m³/a", nullptr},
    {"Confidence Interval", "Sigma", nullptr}};

// The constants of the radioactive-aerosol mode from revision 9 on; older revisions replace some
// (kOldAerosolConstants), and detector types 3 and 4 replace constant 14.
constexpr TNamed kAerosolConstants[] = {
    {"Calibration Factor", "min/L", nullptr},
    {"Rn", "%", nullptr, TCompose::DoseCoefficient},
    {"Tn", kDoseSI, kDoseUS, TCompose::DoseCoefficient},
    {"Po212", "%", nullptr, TCompose::Tailing, "Po214"},
    {"Dose Coeff. (Unat)", kExposureDoseSI, "DACh/(Bqh/m³)"},
    {"Po218", "%", nullptr, TCompose::Tailing, "Unat"},
    {"K218", "-", nullptr, TCompose::Ratio, "K214"},
    {"Po212", "-", nullptr, TCompose::Ratio, "Bi212"},
    {"Po218", "%", nullptr, TCompose::Tailing, "LLRD"},
    {"Detection Rate Pb214", "%", nullptr},
    {"Detection Rate Bi214", "%", nullptr},
    {"Detection Rate Beta LLRD", "%", nullptr},
    {"Dose Coefficient Alpha", kExposureDoseSI, "DACh/(Bqh/m³)"},
    {"Dose Coefficient Beta", kExposureDoseSI, "DACh/(Bqh/m³)"},
    {"Fixed Background Count Rate", "cpm", nullptr},
    {"Confidence Interval", "Sigma", nullptr}};
constexpr std::uint32_t kFirstCurrentAerosolRevision = 9;
// Each pair is the index of the constant replaced and its older row. Constant 4 keeps its name and
// changes only the unit; 12, 13 and 14 change both.
constexpr std::pair<std::uint8_t, TNamed> kOldAerosolConstants[] = {
    {4, {"Dose Coeff. (Unat)", "Sv/Bq", nullptr}},
    {12, {"Alpha e(50)", "Sv/Bq", nullptr}},
    {13, {"Beta e(50)", "Sv/Bq", nullptr}},
    {14, {"Breathing Rate", "m³/a", nullptr}}};
constexpr std::uint8_t kGammaCompensationConstant = 14;
constexpr TNamed kGammaCompensation = {"Ratio Gamma Filter/Compensation", "-", nullptr};

int radioactiveAerosolConstant(std::uint32_t revision,
                               const TSpectrometerConfiguration& configuration, std::uint8_t index,
                               QString& name, QString& unit)
{
    // 16 for every revision and detector type, since replacements swap rows and do not add any.
    const int count = int(std::size(kAerosolConstants));
    if (index >= count)
        return count;
    const TNamed* entry = &kAerosolConstants[index];
    // The revision is tested before the detector type: below revision 9 constant 14 is "Breathing
    // Rate" even for detector types 3 and 4.
    if (revision < kFirstCurrentAerosolRevision) {
        // The binding has to be a reference: `entry` keeps the address of `old` after the loop,
        // which must point into the table and not at a copy that ends with the iteration.
        for (const auto& [replaced, old] : kOldAerosolConstants) {
            if (replaced == index)
                entry = &old;
        }
    } else if (index == kGammaCompensationConstant &&
               (configuration.DetectorType == 3 || configuration.DetectorType == 4)) {
        entry = &kGammaCompensation;
    }
    named(*entry, configuration.UnitScheme, name, unit);
    return count;
}

int therapyConstant(std::uint8_t mode, std::uint8_t index, QString& name, QString& unit)
{
    constexpr TNamed kConstants[] = {
        {"Calibration", "min/L", nullptr},   {"Pump Interval", "s", nullptr},
        {"Analysis Interval", "s", nullptr}, {"Confidence Interval", "Sigma", nullptr},
        {"Tailing Po212 (k)", "-", nullptr}, {"u(k)", "-", nullptr}};
    // The thorium mode has the first four constants, the actinium mode also the two Po212 tailing
    // rows.
    const int count = mode == smThoriumTherapy ? 4 : 6;
    if (index < count)
        named(kConstants[index], kUnitSchemeSI, name, unit);
    return count;
}

} // namespace

// The mode picks the list and, for some modes, the revision picks its layout. Each branch returns
// the full count whatever the index, which CalculateSpectrometerResults uses to size the list of
// invalid results. Counts here therefore have to match what the evaluators deliver.
int GetSpectrometerResultText(std::uint8_t resultIndex, std::uint32_t revision,
                              const TSpectrometerConfiguration& configuration, QString& name,
                              QString& unit)
{
    const std::uint8_t scheme = configuration.UnitScheme;
    // Read only by modes 0 and 4; the aerosol mode compares the revision with limits of its own.
    const bool current = revision >= kFirstCountRateRevision;
    switch (configuration.CalculationMode) {
    case smRadonThoron:
        if (current) {
            constexpr const char* kRates[] = {"R Po-218", "R Po-218/214", "R Po-216"};
            if (resultIndex < std::size(kRates)) {
                // The rate names and cpm are neither translated nor dependent on the unit scheme.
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
    // The 0 makes CalculateSpectrometerResults stop before decoding.
    default:
        name = translate(kAnyContext, "unknown");
        unit = translate(kAnyContext, "unknown");
        return 0;
    }
}

// Works like GetSpectrometerResultText, with the index counting constants. The revision matters
// only to modes 4 and 7.
int GetCalibrationConstantText(std::uint32_t revision,
                               const TSpectrometerConfiguration& configuration,
                               std::uint8_t constantIndex, QString& name, QString& unit)
{
    const std::uint8_t scheme = configuration.UnitScheme;
    switch (configuration.CalculationMode) {
    case smRadonThoron:
        return fromList(kRadonThoronConstants, constantIndex, scheme, name, unit);
    case smRadonProgeny:
        // No rows follow the shared ones; the count of 8 ends the list before the empty span would
        // be needed.
        return progenyConstant(kProgenyConstants, {}, kAfterProgenyTailings, constantIndex, scheme,
                               name, unit);
    case smUnattached:
        return unattachedConstant(revision, constantIndex, scheme, name, unit);
    case smLonglivedAerosols:
        return fromList(kLonglivedConstants, constantIndex, scheme, name, unit);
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
    // The NaI modes 5 and 6 end here too, as they carry peak definitions in place of constants.
    default:
        return 0;
    }
}
