#pragma once
// The spectrum text files the energy calibration tool opens, 8-bit Windows-1252, lines counted
// from 1, the value of a line being the text after its first tab (the whole line without one):
//   0  the program's own spectrum text export (first line "TOVR..."): header values on lines
//      5 to 12, the column header is the line with a field "SPECTRUM", the first record three
//      lines below it; the channels are the record's fields after that column;
//   1  "[INFO]" files of 256 channels whose second line's value begins with "Lumivant": one
//      count per line after "[CHANNELDATA]";
//   2  files whose first line (or second, after "[INFO]") begins with "ADR": live time and
//      channel count on lines 9 and 10, one count per line from line 14, 2048 and 4096 channels
//      summed into 1024.
// Decimal numbers are read in the given settings (the user's regional format, in which the export
// writes them) and, where they do not convert, with the other decimal separator, so that a file
// written under another locale loads too. A header number that does not convert either way makes
// the file unreadable; a count that does not convert counts 0.

#include "core/text/format_settings.h"
#include "spectrometry/calibration_tool_math.h"

#include <QByteArray>
#include <QString>

enum TSpectrumTextFormat : int {
    stfUnknown = -1,
    stfOwnExport = 0,
    stfLumivant = 1,
    stfAdr = 2,
};

struct TSpectrumTextRead
{
    TSpectrumTextFormat Format = stfUnknown;
    // Why nothing was loaded although the format was recognised; empty when the file was read.
    QString Error;
    // Channels the file describes (after summing); above kCalSpectrumChannels only the first
    // kCalSpectrumChannels were kept.
    std::int64_t ChannelsInFile = 0;

    bool loaded() const { return Format != stfUnknown && Error.isEmpty(); }
    bool cut() const { return loaded() && ChannelsInFile > kCalSpectrumChannels; }
};

// Reads a file image into `Spectrum`, which changes only when the file reads completely (its
// `LifeTime` stays for format 1, which has none). Channels past those the file fills are 0.
TSpectrumTextRead ReadSpectrumText(const QByteArray& bytes, const TFormatSettings& numbers,
                                   TCalSpectrum& Spectrum);

// The column after the field "SPECTRUM" among the first 29 tab-separated fields of a column
// header (a field followed by a tab); -1 when there is none.
int FindSpectrumColumn(const QString& headerLine);

// One record of the own export: the sample time (second field, an integer, else EConvertError)
// and the counts from `firstChannelColumn` to the end of the line (0 for a field that is no
// integer), at most kCalSpectrumChannels of them. Returns the number of count fields.
std::int64_t ParseChannelRow(const QString& recordLine, int firstChannelColumn,
                             std::int32_t& LifeTime, TCalSpectrum& Spectrum);
