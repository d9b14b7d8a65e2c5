/*
 * Recognises three kinds of spectrum text and reads them into a TCalSpectrum. ReadSpectrumText
 * picks the format from the first two lines and hands the numbered lines to the matching reader,
 * which works on a copy of the caller's spectrum. A reader reports missing data through
 * read.Error, while a number that does not convert leaves it as EConvertError and becomes the
 * error text at the top. The caller's spectrum is replaced only when the result counts as loaded.
 */
#include "spectrometry/calibration_spectrum_text.h"

#include "core/i18n/translate.h"
#include "core/text/number_parse.h"
#include "spectrometry/text_file_lines.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

const QString kContext = QStringLiteral("TCalibrationToolForm");

constexpr int kHeaderSearchFields = 29;
// Where an export without a "SPECTRUM" title keeps its header and first channel.
constexpr int kFixedHeaderLine = 20;
// Counted from 0, as an index into the tab-separated fields.
constexpr int kFixedChannelColumn = 13;
constexpr int kRecordBelowHeader = 3;
// Header lines of the own export that must hold numbers.
constexpr int kRefVoltageLine = 5;
constexpr int kAdcResolutionLine = 6;
constexpr int kOffsetLine = 7;
constexpr int kFirstCalibrationLine = 9;
constexpr int kLastCalibrationLine = 12;

constexpr int kLumivantChannels = 256;
constexpr double kLumivantRefVoltage = 2500;

constexpr int kAdrCheckedLines[] = {7, 8};
constexpr int kAdrLifeTimeLine = 9;
constexpr int kAdrChannelCountLine = 10;
constexpr int kAdrFirstCountLine = 14;
constexpr double kAdrRefVoltage = 4096;

// The file's lines, numbered from 1; a line past the end is empty.
class TTextLines
{
public:
    explicit TTextLines(const QByteArray& bytes) : lines_(TextFileLines(bytes)) {}

    int count() const { return static_cast<int>(lines_.size()); }
    // QStringList::value gives an empty string for an index out of range, so callers need no
    // bounds check for reading.
    QString line(int number) const { return lines_.value(number - 1); }
    // The part after the first tab, or the whole line when it has none: "Offset<tab>12" gives
    // "12".
    QString value(int number) const
    {
        const QString text = line(number);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        return tab < 0 ? text : text.mid(tab + 1);
    }

private:
    QStringList lines_;
};

// Text that is no integer, empty text included, counts as 0, so one bad count does not stop the
// load.
std::int32_t CountOf(const QString& text)
{
    return StrToIntDef(text, 0);
}

// Keeps the first kCalSpectrumChannels; Size says how many were kept.
void SetSize(TCalSpectrum& spectrum, std::int64_t channels)
{
    // The comparison is made in 64 bits, before narrowing, so a long row cannot overflow Size.
    spectrum.Size =
        static_cast<std::int32_t>(std::min<std::int64_t>(channels, kCalSpectrumChannels));
}

QString NoChannelsError()
{
    return translate(kContext, "The file holds no channel counts.");
}

// A decimal number in `numbers`; where it does not convert, with the other decimal separator,
// so that a file written under another locale loads too. Throws EConvertError.
double DecimalOf(const QString& text, const TFormatSettings& numbers)
{
    double value = 0;
    if (TryStrToFloat(text, value, numbers))
        return value;
    TFormatSettings other = numbers;
    other.DecimalSeparator = numbers.DecimalSeparator == u'.' ? u',' : u'.';
    return StrToFloat(text, other);
}

// The fixed header lines come first, then the channel record, whose place depends on the header
// line. Any header number that fails to convert ends the read by exception.
void ReadOwnExport(const TTextLines& lines, const TFormatSettings& numbers, TCalSpectrum& spectrum,
                   TSpectrumTextRead& read)
{
    spectrum.RefVoltage = DecimalOf(lines.value(kRefVoltageLine), numbers);
    spectrum.AdcResolution =
        StrToInt(lines.value(kAdcResolutionLine).section(QLatin1Char(' '), 0, 0));
    spectrum.Offset = StrToInt(lines.value(kOffsetLine));
    // Converted as a check only: a line without a number throws, and the values are dropped.
    for (int number = kFirstCalibrationLine; number <= kLastCalibrationLine; ++number)
        DecimalOf(lines.value(number), numbers);

    // The header moves down with every constant line of the calculation mode: find it by its
    // title, and fall back to the place of an export with one constant line.
    int header = kFixedHeaderLine;
    int column = kFixedChannelColumn;
    // The search starts below the calibration lines and stops at the first title found.
    for (int number = kLastCalibrationLine + 1; number <= lines.count(); ++number) {
        const int found = FindSpectrumColumn(lines.line(number));
        if (found >= 0) {
            header = number;
            column = found;
            break;
        }
    }
    const int record = header + kRecordBelowHeader;
    if (record > lines.count()) {
        read.Error = translate(kContext, "The file holds no spectrum record.");
        return;
    }
    // The full number of channels is kept in read, even when SetSize then cuts Size to what the
    // spectrum can hold.
    read.ChannelsInFile = ParseChannelRow(lines.line(record), column, spectrum.LifeTime, spectrum);
    if (read.ChannelsInFile == 0)
        read.Error = NoChannelsError();
    SetSize(spectrum, read.ChannelsInFile);
}

void ReadLumivant(const TTextLines& lines, TCalSpectrum& spectrum, TSpectrumTextRead& read)
{
    spectrum.Size = kLumivantChannels;
    spectrum.Offset = 0;
    spectrum.AdcResolution = kLumivantChannels;
    spectrum.RefVoltage = kLumivantRefVoltage;
    int number = 1;
    // The marker must fill the whole line. When it is missing, number ends one past the last line,
    // which the next test detects.
    while (number <= lines.count() && lines.line(number) != QLatin1String("[CHANNELDATA]"))
        ++number;
    if (number > lines.count()) {
        read.Error = NoChannelsError();
        return;
    }
    read.ChannelsInFile = kLumivantChannels;
    // Counts begin on the line after the marker. If the file ends early, the remaining channels
    // keep the 0 they were filled with before the read.
    for (int k = 0; k < kLumivantChannels && number + 1 + k <= lines.count(); ++k)
        spectrum.Channels[std::size_t(k)] = CountOf(lines.value(number + 1 + k));
}

void ReadAdr(const TTextLines& lines, TCalSpectrum& spectrum, TSpectrumTextRead& read)
{
    spectrum.Offset = 0;
    spectrum.RefVoltage = kAdrRefVoltage;
    // These lines must hold integers or the read fails; their values are not used.
    for (const int number : kAdrCheckedLines)
        StrToInt(lines.value(number));
    spectrum.LifeTime = StrToInt(lines.value(kAdrLifeTimeLine));
    const std::int32_t channels = StrToInt(lines.value(kAdrChannelCountLine));
    if (channels <= 0) {
        read.Error = NoChannelsError();
        return;
    }
    spectrum.AdcResolution = channels;
    // Larger spectra are merged down to 1024 channels: 2048 by pairs, 4096 by fours. Any other
    // count is taken one to one.
    const int bin = channels == 2048 ? 2 : channels == 4096 ? 4 : 1;
    read.ChannelsInFile = channels / bin;
    SetSize(spectrum, read.ChannelsInFile);
    int number = kAdrFirstCountLine;
    for (std::int32_t k = 0; k < spectrum.Size; ++k) {
        std::int64_t sum = 0;
        for (int i = 0; i < bin; ++i, ++number)
            sum += number <= lines.count() ? CountOf(lines.value(number)) : 0;
        // A sum of up to four 32-bit counts may not fit in 32 bits, so it is limited rather than
        // wrapped.
        spectrum.Channels[std::size_t(k)] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    }
}

TSpectrumTextFormat FormatOf(const TTextLines& lines)
{
    const bool info = lines.line(1) == QLatin1String("[INFO]");
    if (info && lines.value(2).left(8) == QLatin1String("Lumivant"))
        return stfLumivant;
    if (lines.line(info ? 2 : 1).startsWith(QLatin1String("ADR")))
        return stfAdr;
    if (lines.line(1).startsWith(QLatin1String("TOVR")))
        return stfOwnExport;
    return stfUnknown;
}

} // namespace

int FindSpectrumColumn(const QString& headerLine)
{
    const QStringList fields = headerLine.split(QLatin1Char('\t'));
    // The last field is left out, since no channel column could follow a title there. At most the
    // first 29 fields are searched.
    const qsizetype titled = std::min<qsizetype>(kHeaderSearchFields, fields.size() - 1);
    for (qsizetype i = 0; i < titled; ++i)
        if (fields[i] == QLatin1String("SPECTRUM"))
            return static_cast<int>(i + 1);
    return -1;
}

std::int64_t ParseChannelRow(const QString& recordLine, int firstChannelColumn,
                             std::int32_t& LifeTime, TCalSpectrum& Spectrum)
{
    const QStringList fields = recordLine.split(QLatin1Char('\t'));
    // The life time is the second field; if it is missing, the empty text makes StrToInt throw.
    LifeTime = StrToInt(fields.value(1));
    std::int64_t channels = 0;
    // Counting goes on past the channels that can be stored, so the caller learns how many the row
    // held. A row that ends before the first channel column returns 0.
    for (qsizetype i = firstChannelColumn; i < fields.size(); ++i, ++channels)
        if (channels < kCalSpectrumChannels)
            Spectrum.Channels[std::size_t(channels)] = CountOf(fields[i]);
    return channels;
}

TSpectrumTextRead ReadSpectrumText(const QByteArray& bytes, const TFormatSettings& numbers,
                                   TCalSpectrum& Spectrum)
{
    const TTextLines lines(bytes);
    TSpectrumTextRead read;
    read.Format = FormatOf(lines);
    if (read.Format == stfUnknown)
        return read;
    // Fields that a reader does not set keep the caller's values, while the channels start from 0
    // so no old counts remain behind a shorter file.
    TCalSpectrum spectrum = Spectrum;
    spectrum.Channels.fill(0);
    try {
        switch (read.Format) {
        case stfOwnExport:
            ReadOwnExport(lines, numbers, spectrum, read);
            break;
        case stfLumivant:
            ReadLumivant(lines, spectrum, read);
            break;
        case stfAdr:
            ReadAdr(lines, spectrum, read);
            break;
        case stfUnknown:
            break;
        }
    } catch (const EConvertError& error) {
        read.Error = QString::fromUtf8(error.what());
    }
    if (read.loaded())
        Spectrum = spectrum;
    return read;
}
