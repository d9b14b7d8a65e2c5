#pragma once
// Spectrum text: every spectrum of a spectrometer track in a range as one text file, with a
// header describing the spectrometer's configuration and calibration, three column headers that
// give each channel its pulse height, number and energy, and one line per spectrum. The energy
// calibration tool reads such files back. 8-bit Windows-1252 (a character the code page lacks
// becomes '?'), CR LF, cells separated by tabs; numbers in the export's number settings (the
// user's regional format, which a spreadsheet of that locale reads and so does the tool), time
// stamps in its date settings.
//
// The channel columns number min(channels of the ADC resolution, stored length of the format
// word): the component fixes them, so every spectrum of the track has the same columns. A value
// whose raw bytes hold no complete spectrum keeps its line with the time stamp and position, and
// empty cells where the spectrum's numbers would be.

#include "core/model/records.h"
#include "core/model/result_codes.h"
#include "evaluation/spectrometer_configuration.h"
#include "exports/export_formats.h"
#include "exports/export_writer.h"

#include <QIODevice>
#include <QString>

struct TSpectrumExportInput
{
    const TTOVR_ModuleID& ModuleID;
    const TComponentInformation& Component;
    const TTrack& Track;
    TDateTime Start = 0;
    TDateTime End = 0;
};

// Number of constants of the calculation mode (0 for modes without any, `text` then unchanged);
// `text` becomes the value text of constant `index`, numbers in the `numbers` settings.
int GetCalibrationConstantValue(const TCalibrationConstants& constants, std::uint8_t mode,
                                std::uint8_t unitScheme, int index, QString& text,
                                const TFormatSettings& numbers);

// 19 when the track has no raw data or no spectrum lies in the range (or the calibration gives
// regions that are no numbers), nothing written then; 15 when `progress` cancelled; 19 when the
// device refused a write; else 0.
TResultCode ExportSpectrumText(const TSpectrumExportInput& input, const TExportFormats& formats,
                               QIODevice& device, TExportProgress* progress = nullptr);
