/*
 * Reads tab-separated nuclide lines into two forms: calibration lines with a whole-number
 * probability, and peak entries that keep the intensity as a float. Both go through the same line
 * parser, which applies the caller's format settings to the numbers. A rejected line is skipped
 * without using up capacity, and reading stops once the list is full.
 */
#include "spectrometry/nuclide_library.h"

#include "core/text/number_parse.h"
#include "core/text/rounding.h"
#include "spectrometry/text_file_lines.h"

#include <QFile>
#include <QStringList>
#include <limits>

namespace {

constexpr int kFieldsKept = 3;

// Name, energy and intensity: each field is the text before the next tab; without a tab the
// whole rest is the field and stays the rest, and a third field taken so ends the splitting.
std::array<QString, kFieldsKept> splitLine(const QString& line)
{
    std::array<QString, kFieldsKept> fields;
    QString rest = line;
    for (int i = 0; i < kFieldsKept; ++i) {
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            // With "Co60", a tab and "1173", the rest is not consumed, so energy and intensity
            // both become "1173". Text after a third tab is ignored.
            fields[std::size_t(i)] = rest;
            continue;
        }
        fields[std::size_t(i)] = rest.left(tab);
        rest = rest.mid(tab + 1);
    }
    return fields;
}

bool readLine(const QString& line, const TFormatSettings& settings, TPeakListEntry& entry)
{
    const auto [name, energyText, intensityText] = splitLine(line);
    double energy = 0;
    std::int64_t keV = 0;
    // The range is checked on the rounded value, before the cast to 16 bits could wrap it.
    if (!TryStrToFloat(energyText, energy, settings) || !TryRound(energy, keV) || keV < 0 ||
        keV > std::numeric_limits<std::uint16_t>::max())
        return false;
    double intensity = 0;
    if (!TryStrToFloat(intensityText, intensity, settings) || intensity == -1)
        return false;
    if (name.isEmpty())
        return false;
    // The entry is written only after the checks have passed, so a rejected line leaves it
    // unchanged.
    entry.Name = name.left(kPeakNameLength);
    entry.Energy = static_cast<std::uint16_t>(keV);
    entry.Intensity = static_cast<float>(intensity);
    return true;
}

} // namespace

TNuclideLines ReadCalibrationLibrary(const QByteArray& text, const TFormatSettings& settings)
{
    TNuclideLines lines;
    for (const QString& line : TextFileLines(text)) {
        if (static_cast<int>(lines.size()) >= kNuclideListCapacity)
            break;
        TPeakListEntry entry;
        if (!readLine(line, settings, entry))
            continue;
        std::int64_t probability = 0;
        // The test for -1 is repeated after rounding: an intensity of -1.2 passes readLine but
        // rounds to -1 and is dropped here.
        if (!TryRound(static_cast<double>(entry.Intensity), probability) || probability == -1 ||
            probability < std::numeric_limits<std::int32_t>::min() ||
            probability > std::numeric_limits<std::int32_t>::max())
            continue;
        lines.push_back({entry.Name, entry.Energy, static_cast<std::int32_t>(probability)});
    }
    return lines;
}

void ReadNuclideLibrary(const QByteArray& text, TNuclideList& list, const TFormatSettings& settings)
{
    list.Size = 0;
    for (const QString& line : TextFileLines(text)) {
        if (list.Size >= kNuclideListCapacity)
            break;
        // Parses straight into the next free slot; Size advances only on success, so a rejected
        // line's slot is used again.
        if (readLine(line, settings, list.Entry[std::size_t(list.Size)]))
            ++list.Size;
    }
}

bool LoadNuclideLibrary(const QString& path, TNuclideList& list, const TFormatSettings& settings)
{
    QFile file(path);
    // Returns before the list is touched, so a file that does not open leaves the previous library
    // in place.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ReadNuclideLibrary(file.readAll(), list, settings);
    return true;
}
