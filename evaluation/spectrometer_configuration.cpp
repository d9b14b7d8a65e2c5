/*
 * Translates a spectrometer's configuration block, and its extended block with the peak list, to
 * and from TSpectrometerConfiguration, and supplies the texts for its coded fields. Two values
 * steer the layout in both directions: the calculation mode decides what the area from offset 36
 * holds, and the component revision decides how the tail from offset 111 is divided. Decoding
 * fills the fields that the chosen layout has and leaves the others as the caller passed them. The
 * text functions at the end look up static tables in which the position is the code.
 */
#include "evaluation/spectrometer_configuration.h"

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "core/text/rounding.h"
#include "evaluation/component_block.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNameAt = 0;
constexpr int kNameSize = 17;
constexpr int kADCResolutionAt = 17;
constexpr int kWindowOffsetAt = 18;
constexpr int kTimeToPeakAt = 20;
constexpr int kEnergyGainAt = 22;
constexpr int kEnergyOffsetAt = 26;
constexpr int kPeakThresholdAt = 30;
constexpr int kCalculationModeAt = 34;
constexpr int kUnitSchemeAt = 35;
// Two layouts overlap from here: calibration constants as 4-byte floats, or the reference
// efficiency followed by ten-byte peak definitions from 40. The area ends at 100, which leaves
// room for sixteen floats or six definitions; more would run into the alert indexes.
constexpr int kConstantsAt = 36;
constexpr int kReferenceEfficiencyAt = 36;
constexpr int kNaIPeakDefsAt = 40;
constexpr int kNaIPeakDefSize = 10;
constexpr int kNaIEnergyAt = 5;
constexpr int kNaIWidthAt = 7;
constexpr int kNaIFactor1At = 8;
constexpr int kNaIFactor2At = 9;
constexpr int kAlert1SourceIndexAt = 100;
constexpr int kAlert2SourceIndexAt = 101;
constexpr int kAlarmOutputIndexAt = 102;
constexpr int kAlarm1LevelAt = 103;
constexpr int kAlarm2LevelAt = 107;
// The offset is the same in both layouts but the width is not: a float up to 114 below revision 6,
// a 16-bit word from revision 6 on, whose two freed bytes let ECal2 start at 113.
constexpr int kBetaThresholdAt = 111;
// Revisions below 6.
constexpr int kCalibrationTypeAt = 115;
constexpr int kOldECal2At = 116;
// Revision 6 and later.
constexpr int kECal2At = 113;
constexpr int kEcal3At = 117;
constexpr int kDetectorTypeAt = 121;
constexpr int kDoseRateCalAt = 122;
constexpr int kAlertFlagsAt = 123;

constexpr std::uint32_t kFirstCubicRevision = 6;
constexpr std::uint32_t kFirstDetectorRevision = 7;
constexpr std::uint8_t kQuadraticCalibration = 1;

// Extended block: the peak list.
constexpr int kPeakListSizeAt = 0;
constexpr int kPeakListModeAt = 1;
constexpr int kPeaksAt = 2;
// Name field 6, energy 2, intensity 4 and reserved 4 bytes add up to 16. Entry 2 starts at 2 + 16
// * 2 = 34, with its energy at 40 and its intensity at 42.
constexpr int kPeakSize = 16;
constexpr int kPeakNameField = 6;
constexpr int kPeakEnergyAt = 6;
constexpr int kPeakIntensityAt = 8;
constexpr int kPeakReservedAt = 12;

// Decoder and encoder both ask this, so a further mode with peak definitions has to be added here
// to keep the two in step.
bool isNaIMode(std::uint8_t mode)
{
    return mode == smNaIIdea || mode == smNaITrapez;
}

float readSingle(ConstBytes block, int position, std::uint8_t flag)
{
    return GetFrameSingle(block, std::uint16_t(position), flag);
}

void writeSingle(MutableBytes block, int position, std::uint8_t flag, float value)
{
    PutFrameSingle(block, std::uint16_t(position), flag, value);
}

// Old blocks keep the beta threshold as a float; a value outside the field keeps the field.
void readOldBetaThreshold(ConstBytes block, std::uint8_t flag, std::uint16_t& threshold)
{
    std::int64_t rounded = 0;
    // The rounded value is clamped to the word, so 70000 becomes 65535 and -3 becomes 0; threshold
    // keeps the caller's value when TryRound fails.
    if (TryRound(double(readSingle(block, kBetaThresholdAt, flag)), rounded))
        threshold = static_cast<std::uint16_t>(std::clamp<std::int64_t>(rounded, 0, 0xFFFF));
}

void decodeNaIPeakDefs(ConstBytes block, std::uint8_t flag, TNaIPeakDefs& defs)
{
    defs.ReferenceEfficiency = readSingle(block, kReferenceEfficiencyAt, flag);
    for (int j = 0; j < kNaIPeakDefCount; ++j) {
        TNaIPeakDefEntry& entry = defs.PeakDef[std::size_t(j)];
        const int at = kNaIPeakDefsAt + kNaIPeakDefSize * j;
        RequireRange(block.size(), at, kNaIPeakDefSize);
        // The characters are appended, so a name left from an earlier decode has to go first.
        entry.Name.clear();
        // Stops at a zero byte or at the full length, so a name that fills its field needs no
        // terminator. Each byte becomes the character of the same code, the counterpart of
        // toLatin1() in the encoder.
        for (int i = 0; i < kNaIPeakNameLength && block[std::size_t(at + i)] != 0; ++i)
            entry.Name += QChar(block[std::size_t(at + i)]);
        entry.Energy = ReadFrameWord(block, at + kNaIEnergyAt, flag);
        entry.Width = block[std::size_t(at + kNaIWidthAt)];
        entry.Factor1 = block[std::size_t(at + kNaIFactor1At)];
        entry.Factor2 = block[std::size_t(at + kNaIFactor2At)];
    }
}

void encodeNaIPeakDefs(const TNaIPeakDefs& defs, MutableBytes block, std::uint8_t flag)
{
    writeSingle(block, kReferenceEfficiencyAt, flag, defs.ReferenceEfficiency);
    for (int j = 0; j < kNaIPeakDefCount; ++j) {
        const TNaIPeakDefEntry& entry = defs.PeakDef[std::size_t(j)];
        const int at = kNaIPeakDefsAt + kNaIPeakDefSize * j;
        RequireRange(block.size(), at, kNaIPeakDefSize);
        const QByteArray name = entry.Name.left(kNaIPeakNameLength).toLatin1();
        std::copy(name.begin(), name.end(), block.begin() + at);
        // A five-character name's zero byte is overwritten by the energy.
        block[std::size_t(at + name.size())] = 0;
        // Has to come after the zero byte: written earlier, the energy behind a five-character
        // name would lose its first byte.
        WriteFrameInt16(entry.Energy, block, at + kNaIEnergyAt, flag);
        block[std::size_t(at + kNaIWidthAt)] = entry.Width;
        block[std::size_t(at + kNaIFactor1At)] = entry.Factor1;
        block[std::size_t(at + kNaIFactor2At)] = entry.Factor2;
    }
}

void decodePeakList(ConstBytes ext, std::uint32_t language, std::uint8_t flag, TTOVRPeakList& list)
{
    list.Size = ReadBlockByte(ext, kPeakListSizeAt);
    list.Mode = ReadBlockByte(ext, kPeakListModeAt);
    // Size has to be decoded before usedCount() is asked. Entries from that count on keep what the
    // caller's list held.
    for (int k = 0; k < list.usedCount(); ++k) {
        TPeakListEntry& peak = list.Peak[std::size_t(k)];
        const int at = kPeaksAt + kPeakSize * k;
        peak.Name = ReadBlockText(language, ext, at, kPeakNameLength).left(kPeakNameLength);
        peak.Energy = ReadFrameWord(ext, at + kPeakEnergyAt, flag);
        peak.Intensity = readSingle(ext, at + kPeakIntensityAt, flag);
        peak.Reserved = readSingle(ext, at + kPeakReservedAt, flag);
    }
}

void encodePeakList(const TTOVRPeakList& list, std::uint32_t language, std::uint8_t flag,
                    MutableBytes ext)
{
    WriteBlockByte(list.Size, ext, kPeakListSizeAt);
    WriteBlockByte(list.Mode, ext, kPeakListModeAt);
    for (int k = 0; k < list.usedCount(); ++k) {
        const TPeakListEntry& peak = list.Peak[std::size_t(k)];
        const int at = kPeaksAt + kPeakSize * k;
        WriteBlockText(peak.Name, language, ext, at, kPeakNameField);
        WriteFrameInt16(peak.Energy, ext, at + kPeakEnergyAt, flag);
        writeSingle(ext, at + kPeakIntensityAt, flag, peak.Intensity);
        writeSingle(ext, at + kPeakReservedAt, flag, peak.Reserved);
    }
}

const QString kAnyContext = QStringLiteral("*");

} // namespace

// Expects ComponentRevision and ComponentAvailability to be set already, since they select the
// layout of the tail and whether the extended block is read. Pass a fresh configuration when no
// earlier values should remain, because fields missing from the layout are not reset.
void DecodeSpectrometerConfiguration(const TComponentInformation& component,
                                     TSpectrometerConfiguration& configuration,
                                     std::uint32_t language, std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    const std::uint32_t revision = component.ComponentRevision;
    TSpectrometerConfiguration& c = configuration;
    c.SpectrometerName = ReadBlockText(language, block, kNameAt, kNameSize);
    c.ADCResolution = ReadBlockByte(block, kADCResolutionAt);
    c.WindowOffset = ReadFrameWord(block, kWindowOffsetAt, flag);
    c.TimeToPeak = ReadFrameWord(block, kTimeToPeakAt, flag);
    c.EnergyGain = readSingle(block, kEnergyGainAt, flag);
    c.EnergyOffset = readSingle(block, kEnergyOffsetAt, flag);
    c.PeakThreshold = readSingle(block, kPeakThresholdAt, flag);
    c.CalculationMode = ReadBlockByte(block, kCalculationModeAt);
    c.UnitScheme = ReadBlockByte(block, kUnitSchemeAt);
    if (isNaIMode(c.CalculationMode)) {
        decodeNaIPeakDefs(block, flag, c.NaIPeakDefs);
    } else {
        for (int i = 0; i < kCalibrationConstantCount; ++i)
            c.CalibrationConstants[std::size_t(i)] = readSingle(block, kConstantsAt + 4 * i, flag);
    }
    c.Alert1SourceIndex = ReadBlockByte(block, kAlert1SourceIndexAt);
    c.Alert2SourceIndex = ReadBlockByte(block, kAlert2SourceIndexAt);
    c.AlarmOutputIndex = ReadBlockInt8(block, kAlarmOutputIndexAt);
    c.Alarm1Level = readSingle(block, kAlarm1LevelAt, flag);
    c.Alarm2Level = readSingle(block, kAlarm2LevelAt, flag);
    if (revision < kFirstCubicRevision) {
        readOldBetaThreshold(block, flag, c.BetaThreshold);
        c.CalibrationType = ReadBlockByte(block, kCalibrationTypeAt);
        // Only type 1 has a quadratic term here; for other types the stored bytes are ignored and
        // the term is 0.
        c.ECal2 = c.CalibrationType == kQuadraticCalibration ? readSingle(block, kOldECal2At, flag)
                                                             : 0.0f;
    } else {
        // From revision 6 on no calibration type is read, so c.CalibrationType stays as passed in,
        // and the cubic term Ecal3 is read as well.
        c.BetaThreshold = ReadFrameWord(block, kBetaThresholdAt, flag);
        c.ECal2 = readSingle(block, kECal2At, flag);
        c.Ecal3 = readSingle(block, kEcal3At, flag);
        // Revision 6 writes a zero float here, which reads as three zero bytes.
        c.DetectorType = ReadBlockByte(block, kDetectorTypeAt);
        c.DoseRateCal = ReadBlockByte(block, kDoseRateCalAt);
        c.AlertFlags = ReadBlockByte(block, kAlertFlagsAt);
    }
    if (component.ComponentAvailability & kExtendedConfigurationFlag)
        decodePeakList(component.ExtComponentConfiguration, language, flag, c.PeakList);
}

// Writes into the blocks in place and follows the revision already in the component, which it does
// not change. Bytes outside the fields of the chosen layout keep their content.
void EncodeSpectrometerConfiguration(const TSpectrometerConfiguration& configuration,
                                     TComponentInformation& component, std::uint32_t language,
                                     std::uint32_t byteOrder)
{
    const MutableBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    const std::uint32_t revision = component.ComponentRevision;
    const TSpectrometerConfiguration& c = configuration;
    WriteBlockText(c.SpectrometerName, language, block, kNameAt, kNameSize);
    WriteBlockByte(c.ADCResolution, block, kADCResolutionAt);
    WriteFrameInt16(c.WindowOffset, block, kWindowOffsetAt, flag);
    WriteFrameInt16(c.TimeToPeak, block, kTimeToPeakAt, flag);
    writeSingle(block, kEnergyGainAt, flag, c.EnergyGain);
    writeSingle(block, kEnergyOffsetAt, flag, c.EnergyOffset);
    writeSingle(block, kPeakThresholdAt, flag, c.PeakThreshold);
    WriteBlockByte(c.CalculationMode, block, kCalculationModeAt);
    WriteBlockByte(c.UnitScheme, block, kUnitSchemeAt);
    if (isNaIMode(c.CalculationMode)) {
        encodeNaIPeakDefs(c.NaIPeakDefs, block, flag);
    } else {
        for (int i = 0; i < kCalibrationConstantCount; ++i)
            writeSingle(block, kConstantsAt + 4 * i, flag, c.CalibrationConstants[std::size_t(i)]);
    }
    WriteBlockByte(c.Alert1SourceIndex, block, kAlert1SourceIndexAt);
    WriteBlockByte(c.Alert2SourceIndex, block, kAlert2SourceIndexAt);
    WriteBlockByte(static_cast<std::uint8_t>(c.AlarmOutputIndex), block, kAlarmOutputIndexAt);
    writeSingle(block, kAlarm1LevelAt, flag, c.Alarm1Level);
    writeSingle(block, kAlarm2LevelAt, flag, c.Alarm2Level);
    if (revision < kFirstCubicRevision) {
        // A float represents any 16-bit integer exactly, so the threshold comes back unchanged
        // when the decoder rounds it.
        writeSingle(block, kBetaThresholdAt, flag, float(c.BetaThreshold));
        WriteBlockByte(c.CalibrationType, block, kCalibrationTypeAt);
        writeSingle(block, kOldECal2At, flag, c.ECal2);
    } else {
        WriteFrameInt16(c.BetaThreshold, block, kBetaThresholdAt, flag);
        writeSingle(block, kECal2At, flag, c.ECal2);
        writeSingle(block, kEcal3At, flag, c.Ecal3);
        if (revision < kFirstDetectorRevision) {
            // The zero float covers 121 to 124, so in revision 6 the detector type, dose rate and
            // alert flag fields of the configuration are not stored.
            writeSingle(block, kDetectorTypeAt, flag, 0.0f);
        } else {
            WriteBlockByte(c.DetectorType, block, kDetectorTypeAt);
            WriteBlockByte(c.DoseRateCal, block, kDoseRateCalAt);
            WriteBlockByte(c.AlertFlags, block, kAlertFlagsAt);
        }
    }
    if (component.ComponentAvailability & kExtendedConfigurationFlag)
        encodePeakList(c.PeakList, language, flag, component.ExtComponentConfiguration);
}

QString TCalculationModi::getTranslated() const
{
    return translate(QStringLiteral("*"), Text);
}

const TCalculationModi& GetCalculationMode(std::uint8_t mode)
{
    static const std::array<TCalculationModi, 13> modes{{
        {0, QStringLiteral("Radon/Thoron")},
        {1, QStringLiteral("Radon Progeny")},
        {2, QStringLiteral("Longlived Aerosols")},
        {3, QStringLiteral("Net peak area")},
        {4, QStringLiteral("Unattached (Screen)")},
        {5, QStringLiteral("NaI - IDEA")},
        {6, QStringLiteral("NaI - Trapez")},
        {7, QStringLiteral("Radioactive Aerosols")},
        {8, QStringLiteral("Gamma Quantifier")},
        {9, QStringLiteral("Thorium Therapy")},
        {10, QStringLiteral("Actinium Therapy")},
        {11, QStringLiteral("Core Gamma Log")},
        {kInvalidCalculationModeID, QStringLiteral("Invalid")},
    }};
    // The mode is used as the index, so the entries must stay in ID order with Invalid last. Mode
    // 12 and anything above, such as 200, is capped to 12 and gives Invalid; the reference points
    // into the static table and stays valid.
    return modes[std::min<std::size_t>(mode, modes.size() - 1)];
}

QString GetChannelCountText(std::uint8_t code)
{
    static const std::array<const char*, 9> texts{
        "64 channels",   "128 channels",  "256 channels",  "512 channels",  "1024 channels",
        "2048 channels", "4096 channels", "8192 channels", "16384 channels"};
    // Code n stands for 64 * 2^n channels, so 4 gives 1024 and 8 gives 16384; from 9 on there is
    // no such text.
    if (code >= texts.size())
        return QStringLiteral("invalid");
    return translate(kAnyContext, texts[code]);
}

QString GetUnitSchemeText(std::uint8_t scheme)
{
    return translate(kAnyContext,
                     scheme == kUnitSchemeUS ? "US style (pCi etc.)" : "SI conform (Bq etc.)");
}

namespace {

const std::array<const char*, 10>& activityUnits()
{
    // Both lookups below rely on this order. The entries with ² are not ASCII, hence fromUtf8() in
    // the search.
    static const std::array<const char*, 10> units{"cps", "Bq",     "Bq/kg", "Bq/l",   "Bq/m²",
                                                   "pCi", "pCi/kg", "pCi/L", "pCi/m²", "ppm"};
    return units;
}

} // namespace

void GetActivityUnitText(std::uint8_t index, QString& text)
{
    // An index of 10 or more leaves text as it was, so the caller can preset a fallback.
    if (index < activityUnits().size())
        text = translate(kAnyContext, activityUnits()[index]);
}

int GetActivityUnitIndex(const QString& text)
{
    const auto& units = activityUnits();
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (text == QString::fromUtf8(units[i]))
            return int(i);
    }
    // Without a match the result is 0, which is also the index of cps.
    return 0;
}

void GetDetectorTypeText(std::uint8_t code, QString& text)
{
    static const std::array<const char*, 5> types{"not specified", "2\" x 2 \" NaI",
                                                  "Shock rejection", "Gamma rejection",
                                                  "Shock + Gamma rejection"};
    // An unknown code leaves text unchanged. These texts, unlike the units, are not translated.
    if (code < types.size())
        text = QString::fromLatin1(types[code]);
}
