#pragma once
// The nuclide library: a text file of nuclide lines (name, tab, energy in keV, tab, intensity in
// percent) in the system code page, read with the program's number format. The peak-list editor
// offers its lines to the user.

#include "core/text/format_settings.h"
#include "spectrometry/peak_list.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kNuclideListCapacity = 200;

struct TNuclideList
{
    std::int32_t Size = 0;
    std::array<TPeakListEntry, kNuclideListCapacity> Entry{};
};

// Replaces the list's lines with those of the file image: names cut to 5 characters, energies
// rounded to whole keV (halves to even). A line is skipped when its name is empty, its energy
// does not convert or rounds outside 0..65535 (or to -1), or its intensity does not convert or
// is -1. Reading stops at the 200th kept line. `Reserved` keeps what each slot held.
void ReadNuclideLibrary(const QByteArray& text, TNuclideList& list,
                        const TFormatSettings& settings = DefaultFormatSettings());

// False, list unchanged, when the file cannot be opened.
bool LoadNuclideLibrary(const QString& path, TNuclideList& list,
                        const TFormatSettings& settings = DefaultFormatSettings());

// A library line as the energy calibration tool keeps it: the intensity rounded to a whole
// percent.
struct TNuclide
{
    QString Name;                 // at most 5 characters
    std::int32_t Energy = 0;      // keV
    std::int32_t Probability = 0; // percent
};
using TNuclideLines = std::vector<TNuclide>;

// The lines of the file image as the calibration tool takes them: read as above, and a line
// whose intensity rounds to -1 is skipped too. At most 200 lines.
TNuclideLines ReadCalibrationLibrary(const QByteArray& text,
                                     const TFormatSettings& settings = DefaultFormatSettings());
