#pragma once
// Writing a gamma calibration into the instrument a spectrum came from: find the spectrometer
// component of the same name in mode 8 on the same instrument (type, number and firmware), merge
// the calibration, the efficiency and the peak list into its configuration, and write it. Every
// other field keeps the instrument's value; nothing is written unless the component was found
// without a command error.

#include "core/model/records.h"
#include "evaluation/spectrometer_configuration.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class TCommandExchange;
class TInstrumentListAccess;
class TInstrumentOperations;

enum class TTransferOutcome { NotIdentical, CommunicationError, Transferred };

bool SameInstrument(const TTOVR_ModuleID& instrument, const TTOVR_ModuleID& origin);

// The calibration's fields from `tool` over `base`; the unit from `activityUnit` when one is
// selected (>= 0).
TSpectrometerConfiguration MergeCalibration(const TSpectrometerConfiguration& base,
                                            const TSpectrometerConfiguration& tool,
                                            int activityUnit);

// Runs on a connected instrument; `err` is the last command's result.
TTransferOutcome TransferCalibration(TCommandExchange& exchange, const TTOVR_ModuleID& origin,
                                     const TSpectrometerConfiguration& tool, int activityUnit,
                                     std::uint8_t& err);

// The untranslated message of an outcome.
QString TransferOutcomeText(TTransferOutcome outcome);

// What the transfer button needs of the program's instrument side.
struct TCalibrationTransferAccess
{
    TInstrumentOperations* Operations = nullptr;
    TInstrumentListAccess* List = nullptr;
    std::function<bool(const QString& devId)> IsAvailable;
};

// The whole transfer of the button, from the availability check to the outcome; returns the
// translated message to show.
QString TransferCalibrationToInstrument(const TCalibrationTransferAccess& access, QObject* sender,
                                        const QString& deviceId, const TTOVR_ModuleID& origin,
                                        const TSpectrometerConfiguration& tool, int activityUnit);
