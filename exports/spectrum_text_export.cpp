/*
 * Turns the spectra of a track inside a time range into a tab separated table under a header.
 * ExportSpectrumText picks the values, decodes the configuration into one TSpectrumLayout and
 * hands it to writeHeader, then to appendRecord for each value. Both build their columns from it
 * in the same sequence: five lead cells, the regions, the compensation cell if there is one, a
 * cell for the spectrum caption, then the channels. A column changed in one must change in the
 * other. The checks that can refuse the export come before the writer is created.
 */
#include "exports/spectrum_text_export.h"

#include "core/model/codec.h"
#include "core/text/float_text.h"
#include "core/text/integer_text.h"
#include "core/text/rounding.h"
#include "evaluation/spectrometer_evaluation.h"
#include "evaluation/spectrum.h"

#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

constexpr int kConstantDigits = 7;
// From this revision on the header gives the calibration as the terms A0 to A3; below it, as gain
// and offset with an optional square term.
constexpr std::uint32_t kPolynomialCalibrationRevision = 6;
constexpr std::uint8_t kQuadraticCalibration = 1;

// Counts the items to show, which for mode 3 is not the number of stored constants: its 16 items
// are read from constants 0 to 14. A mode not listed has none.
int constantCountOfMode(std::uint8_t mode)
{
    switch (mode) {
    case 0:
    case 2:
        return 9;
    case 1:
        return 8;
    case 3:
    case 7:
        return 16;
    case 4:
    case 11:
        return 10;
    case 8:
        return 7;
    case 9:
        return 4;
    case 10:
        return 6;
    default:
        return 0;
    }
}

// Seven significant digits are about what a single precision number holds; more would show
// rounding noise.
QString generalText(double value, const TFormatSettings& numbers)
{
    return FloatToStrF(value, ffGeneral, kConstantDigits, 0, numbers);
}

// Mode 3 keeps texts and packed peak windows in its constants.
QString netPeakAreaValue(const TCalibrationConstants& c, int item, const TFormatSettings& numbers)
{
    // A name takes up two neighbouring constants, whose bits are read as characters.
    const auto name = [&c](int first) {
        return NameFromTwoSingles(c[std::size_t(first)], c[std::size_t(first + 1)]);
    };
    // One constant holds three small integers in its bits, so its value as a floating point number
    // means nothing here.
    const auto packed = [&c](int constant, int part) {
        const TSingleBits bits = SplitSingleBits(c[std::size_t(constant)]);
        return IntToStr(part == 0 ? bits.low : part == 1 ? bits.mid : bits.high);
    };
    // Because a name uses two constants and a packed one serves three items, item and constant
    // numbers drift apart: item 3 starts at constant 4, item 12 at constant 12.
    switch (item) {
    case 0:
        return generalText(c[0], numbers);
    case 1:
        return name(1);
    case 2:
        return generalText(c[3], numbers);
    case 3:
        return name(4);
    case 4:
        return name(6);
    case 8:
        return name(9);
    case 12:
        return name(12);
    default:
        break;
    }
    // Items 5-7, 9-11 and 13-15: energy, width and background of peaks A, B and C.
    const int peak = (item - 5) / 4;
    // Item 10 gives peak (10 - 5) / 4 = 1, so constant 8 + 3 = 11, and part 5 % 4 = 1, the middle
    // field. Items 8 and 12 would give part 3, but they are names and have returned above. The
    // caller has limited the item to 0..15.
    return packed(8 + 3 * peak, (item - 5) % 4);
}

// What is the same for all spectra of the track. ExportSpectrumText fills it once, before the
// header is written, and header and records then read it unchanged, which keeps their columns
// aligned.
struct TSpectrumLayout
{
    TSpectrometerConfiguration configuration;
    std::uint64_t formatWord = 0;
    TSpectrumFormat format;
    std::int32_t adcChannels = 0;
    std::int32_t channels = 0; // columns
    TROIList rois;
    bool compensation = false; // detector types 3 and 4 carry compensation counts
    std::uint32_t revision = 0;
};

void writeHeader(const TSpectrumExportInput& input, const TSpectrumLayout& l,
                 const TFormatSettings& numbers, TExportWriter& writer)
{
    const TSpectrometerConfiguration& cfg = l.configuration;
    const TTrack& track = input.Track;
    writer.WriteLine(track.TrackOrigin);
    writer.WriteLine(QString());
    writer.WriteLine(cfg.SpectrometerName + QStringLiteral(": ") + track.TrackValue +
                     QStringLiteral(" [") + track.TrackUnit + u']');
    writer.WriteLine(QString());
    writer.WriteLine(QStringLiteral("ADC Ref.-Voltage [mV]:\t") +
                     FloatToStr(l.format.RefVoltage, numbers));
    writer.WriteLine(QStringLiteral("ADC resolution:\t") + GetChannelCountText(cfg.ADCResolution));
    writer.WriteLine(QStringLiteral("Window offset [channels]:\t") + IntToStr(cfg.WindowOffset));
    writer.WriteLine(QStringLiteral("Time to peak [µs]:\t") + IntToStr(cfg.TimeToPeak));
    // The terms are printed with an exponent, so that a very small higher term keeps its digits.
    // The older form adds the square term only for the quadratic calibration type.
    if (l.revision >= kPolynomialCalibrationRevision) {
        const std::pair<const char*, float> terms[] = {{"A0:\t", cfg.EnergyOffset},
                                                       {"A1:\t", cfg.EnergyGain},
                                                       {"A2:\t", cfg.ECal2},
                                                       {"A3:\t", cfg.Ecal3}};
        for (const auto& [label, value] : terms)
            writer.WriteLine(QString::fromLatin1(label) +
                             FloatToStrF(value, ffExponent, kConstantDigits, 3, numbers));
    } else {
        if (cfg.CalibrationType == kQuadraticCalibration)
            writer.WriteLine(QStringLiteral("Energy square [keV/mV²]:\t") +
                             generalText(cfg.ECal2, numbers));
        writer.WriteLine(QStringLiteral("Energy gain [keV/mV]:\t") +
                         generalText(cfg.EnergyGain, numbers));
        writer.WriteLine(QStringLiteral("Energy offset [keV]:\t") +
                         generalText(cfg.EnergyOffset, numbers));
    }
    writer.WriteLine(QStringLiteral("Peak threshold [keV]:\t") +
                     generalText(cfg.PeakThreshold, numbers));
    writer.WriteLine(QStringLiteral("Beta threshold [keV]:\t") +
                     generalText(cfg.BetaThreshold, numbers));
    writer.WriteLine(QStringLiteral("Calculation mode:\t") +
                     GetCalculationMode(cfg.CalculationMode).getTranslated());
    const QString schemeLine = QStringLiteral("Unit scheme:\t") + GetUnitSchemeText(cfg.UnitScheme);
    writer.WriteLine(schemeLine);

    QString name, unit, value;
    // This first call is made for the count; the loop asks again for the texts of each constant.
    // With no constants, a second unit scheme line with empty brackets takes their place.
    const int count = GetCalibrationConstantText(l.revision, cfg, 0, name, unit);
    if (count <= 0)
        writer.WriteLine(schemeLine + QStringLiteral(" []: \t"));
    for (int i = 0; i < count; ++i) {
        name.clear();
        unit.clear();
        // GetCalibrationConstantValue leaves the text alone for an index past the mode's count.
        // Without clearing, such a line would repeat the value of the constant before it.
        value.clear();
        GetCalibrationConstantText(l.revision, cfg, static_cast<std::uint8_t>(i), name, unit);
        GetCalibrationConstantValue(cfg.CalibrationConstants, cfg.CalculationMode, cfg.UnitScheme,
                                    i, value, numbers);
        writer.WriteLine(name + QStringLiteral(" [") + unit + QStringLiteral("]: \t") + value);
    }
    writer.WriteLine(QString());

    QString pulse = QStringLiteral("Pulse height [mV]\tSample Time [s]\tLatitude\tLongitude\tLo-E "
                                   "counts");
    // Four tabs skip the lead columns that have captions in the pulse height row alone, so the
    // regions start in the same column in all three rows.
    QString channel = QStringLiteral("Channel\t\t\t\t");
    QString energy = QStringLiteral("Energy [keV]\t\t\t\t");
    for (int i = 0; i < l.rois.RoiCount; ++i) {
        const TROI& roi = l.rois.List[std::size_t(i)];
        pulse += u'\t' + IntToStr(Round(roi.V_MinAdjusted)) + QStringLiteral(" - ") +
                 IntToStr(Round(roi.V_MaxAdjusted));
        channel += u'\t' + roi.RoiLabel + QStringLiteral(" [") + IntToStr(roi.AdcChannelLo) + u':' +
                   IntToStr(roi.AdcChannelHi) + u']';
        energy += u'\t' + IntToStr(Round(roi.E_MinAdjusted)) + QStringLiteral(" - ") +
                  IntToStr(Round(roi.E_MaxAdjusted));
    }
    // The caption stands in the first row; the other two get an empty cell, or their channel
    // columns would shift left by one.
    if (l.compensation) {
        pulse += QStringLiteral("\tComp. Det.");
        channel += u'\t';
        energy += u'\t';
    }
    pulse += u'\t';
    channel += QStringLiteral("\tSPECTRUM");
    energy += QStringLiteral("\t[counts]");
    for (std::int32_t j = 0; j < l.channels; ++j) {
        // The headings count in ADC channels, the records by position in the spectrum. With a
        // window offset of 100, the first channel column is headed 100 and holds
        // spectrum.Channel[0].
        const std::int32_t adcChannel = j + cfg.WindowOffset;
        // The energy row converts the pulse height as the first row shows it, rounded.
        const std::int64_t height =
            Round(ChannelToVoltage(adcChannel, l.adcChannels, l.format.RefVoltage, true));
        pulse += u'\t';
        AppendIntToStr(pulse, height);
        channel += u'\t';
        AppendIntToStr(channel, adcChannel);
        energy += u'\t';
        AppendIntToStr(energy, Round(VoltageToEnergy(l.revision, l.format.RefVoltage,
                                                     static_cast<double>(height), cfg)));
    }
    writer.WriteLine(pulse);
    writer.WriteLine(channel);
    writer.WriteLine(energy);
    writer.WriteLine(QString());
}

// Replaces the contents of `line`, in spite of its name. `spectrum` is a buffer shared by all
// records, so its numbers may be used only where `decoded` is true. A cell's tab is written in
// either case, which keeps a record with undecodable bytes in step with the header.
void appendRecord(const TTrackValue& value, const TSpectrumLayout& l, std::uint32_t byteOrder,
                  const TExportFormats& formats, TSpectrum& spectrum, QString& line)
{
    line = ExportTimeText(value.TimeStamp, formats);
    const bool decoded =
        DecodeSpectrum(value.BasicData.Buffer(), byteOrder, l.formatWord, spectrum);
    line += u'\t';
    if (decoded)
        AppendIntToStr(line, spectrum.SampleTime);
    // The position belongs to the value and not to its raw bytes, so it does not depend on
    // `decoded`. Without a valid fix, two tabs keep the cells in place.
    if (value.GlobalPosition.GPS_Status == kGpsValid) {
        line +=
            u'\t' + FloatToStrF(value.GlobalPosition.Lattitude, ffFixed, 15, 6, formats.Numbers);
        line +=
            u'\t' + FloatToStrF(value.GlobalPosition.Longitude, ffFixed, 15, 6, formats.Numbers);
    } else {
        line += QStringLiteral("\t\t");
    }
    line += u'\t';
    if (decoded)
        AppendIntToStr(line, spectrum.TotalCountsBeta);
    for (int i = 0; i < l.rois.RoiCount; ++i) {
        const TROI& roi = l.rois.List[std::size_t(i)];
        line += u'\t';
        // The counts are summed over the region's channel numbers within the spectrum, whereas the
        // header prints its ADC channel numbers.
        if (decoded)
            AppendIntToStr(line, SumChannels(roi.SpecChannelLo, roi.SpecChannelHi, spectrum));
    }
    if (l.compensation) {
        line += u'\t';
        if (decoded)
            AppendIntToStr(line, spectrum.ClipBoard[3]);
    }
    // Leaves the cell under the "SPECTRUM" and "[counts]" captions empty.
    line += u'\t';
    for (std::int32_t j = 0; j < l.channels; ++j) {
        line += u'\t';
        if (decoded)
            AppendIntToStr(line, spectrum.Channel[std::size_t(j)]);
    }
}

} // namespace

// The count comes back for any index, even one out of range, and `text` changes only for a valid
// one. Net peak area constants take their own path, since some of them are characters or packed
// integers and would print as meaningless numbers.
int GetCalibrationConstantValue(const TCalibrationConstants& constants, std::uint8_t mode,
                                std::uint8_t /*unitScheme*/, int index, QString& text,
                                const TFormatSettings& numbers)
{
    const int count = constantCountOfMode(mode);
    if (index < 0 || index >= count)
        return count;
    text = mode == smNetPeakArea ? netPeakAreaValue(constants, index, numbers)
                                 : generalText(constants[std::size_t(index)], numbers);
    return count;
}

TResultCode ExportSpectrumText(const TSpectrumExportInput& input, const TExportFormats& formats,
                               QIODevice& device, TExportProgress* progress)
{
    const TTrack& track = input.Track;
    // Takes the first value at or after Start. Together with `last` below this makes one unbroken
    // run, which relies on the values being in time order.
    const auto first =
        std::find_if(track.Values.begin(), track.Values.end(),
                     [&](const TTrackValue& v) { return v.TimeStamp >= input.Start; });
    // A range holding no spectrum exports none, not the next one after it.
    if (!track.BasicData || first == track.Values.end() || first->TimeStamp > input.End)
        return kResultFileSaveError;
    // End itself belongs to the range, and `last` is one past it. With values at 1, 2, 3 and 4,
    // Start 2 and End 3, `first` is at 2, `last` at 4, and two spectra are exported.
    const auto last = std::find_if(first, track.Values.end(),
                                   [&](const TTrackValue& v) { return v.TimeStamp > input.End; });

    auto layout = std::make_unique<TSpectrumLayout>();
    TSpectrumLayout& l = *layout;
    l.revision = input.Component.ComponentRevision;
    // The steps build on each other: channel counts, detector type and regions need the decoded
    // configuration, and the format needs the format word.
    DecodeSpectrometerConfiguration(input.Component, l.configuration, input.ModuleID.Language,
                                    input.ModuleID.ByteOrder);
    l.formatWord = SpectrumFormatWord(input.ModuleID, input.Component);
    l.format = DecodeSpectrumFormat(l.formatWord);
    l.adcChannels = ChannelCountFromCode(l.configuration.ADCResolution);
    l.channels = ShownChannelCount(l.configuration, l.format);
    l.compensation = l.configuration.DetectorType == 3 || l.configuration.DetectorType == 4;
    // The regions are worked out before the writer exists, so a calibration that fails here leaves
    // the device untouched.
    try {
        GetROIList(l.formatWord, l.revision, l.configuration, l.rois);
    } catch (const EInvalidOp&) {
        return kResultFileSaveError;
    }

    const std::int64_t total = last - first;
    // This code page has the µ and ² of the header lines as single bytes.
    TExportWriter writer(device, TExportEncoding::Windows1252, progress, total);
    writeHeader(input, l, formats.Numbers, writer);
    auto spectrum = std::make_unique<TSpectrum>();
    QString line;
    std::int64_t done = 0;
    for (auto it = first; it != last; ++it) {
        appendRecord(*it, l, input.ModuleID.ByteOrder, formats, *spectrum, line);
        writer.WriteLine(line);
        // Progress counts spectra, including those that could not be decoded, so it ends at
        // `total`.
        if (!writer.Step(++done))
            break;
    }
    // A break above and a refused write both end up here, and Cancelled tells them apart.
    if (!writer.Finish())
        return writer.Cancelled() ? kResultCancelled : kResultFileSaveError;
    return kResultOk;
}
