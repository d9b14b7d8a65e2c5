/*
 * Writes the calibration values of a tool's spectrometer configuration into the matching component
 * of a connected instrument. The outermost call checks its preconditions and runs the transfer
 * inside a session; there the module ID is read, the slots are searched, the calibration is merged
 * into the configuration just read and the block is written back. The write depends on the slot
 * and block that the search left behind. An error code of 0 means success, and the first other
 * value ends the exchange.
 */
#include "instrument/calibration_transfer.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/text/format.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_operations.h"
#include "instrument/instrument_session.h"

#include <memory>

namespace {

const QString kContext = QStringLiteral("SPEC_GammaCalibration");
constexpr int kSearchedSlots = 32;

// Slot, Component and Configuration belong together only once Found is set; until then Component
// may hold whichever slot was read last.
struct TFoundSpectrometer
{
    bool Found = false;
    std::uint8_t Slot = 0;
    TTOVR_ModuleID Instrument;
    std::unique_ptr<TComponentInformation> Component = std::make_unique<TComponentInformation>();
    TSpectrometerConfiguration Configuration;
};

bool IsSpectrometer(const TComponentInformation& component)
{
    return component.ComponentType == ctSpectrometer ||
           component.ComponentType == ctSpectrometer256;
}

// Stops at the first command error.
void FindSpectrometerComponent(TCommandExchange& exchange, const TTOVR_ModuleID& origin,
                               const QString& name, TFoundSpectrometer& found, std::uint8_t& err)
{
    ReadModuleID(exchange, kModuleIdWithVersion, found.Instrument, err);
    if (err != 0 || !SameInstrument(found.Instrument, origin))
        return;
    // Stopping at the first match also protects found.Component: a further read would overwrite
    // the block that is later written back to this slot.
    for (int slot = 0; slot < kSearchedSlots && err == 0 && !found.Found; ++slot) {
        // Bit n stands for slot n: with a mask of 0b101 only slots 0 and 2 are read.
        if ((found.Instrument.ComponentAvailabilityBitControl & (1u << slot)) == 0)
            continue;
        ReadComponentInformation(exchange, std::uint8_t(slot), *found.Component, err);
        if (err != 0 || !IsSpectrometer(*found.Component))
            continue;
        TSpectrometerConfiguration configuration;
        DecodeSpectrometerConfiguration(*found.Component, configuration, origin.Language,
                                        origin.ByteOrder);
        if (configuration.CalculationMode == smGammaQuantifier &&
            configuration.SpectrometerName == name) {
            found.Found = true;
            found.Slot = std::uint8_t(slot);
            found.Configuration = configuration;
        }
    }
}

} // namespace

// All three must agree, so the same device with another software version counts as a different
// instrument.
bool SameInstrument(const TTOVR_ModuleID& instrument, const TTOVR_ModuleID& origin)
{
    return instrument.DeviceType == origin.DeviceType &&
           instrument.DeviceNumber == origin.DeviceNumber &&
           instrument.SoftwareVersion == origin.SoftwareVersion;
}

// Starts from the instrument's own settings, so that whatever is not copied here survives the
// write.
TSpectrometerConfiguration MergeCalibration(const TSpectrometerConfiguration& base,
                                            const TSpectrometerConfiguration& tool,
                                            int activityUnit)
{
    TSpectrometerConfiguration merged = base;
    merged.EnergyGain = tool.EnergyGain;
    merged.EnergyOffset = tool.EnergyOffset;
    merged.ECal2 = tool.ECal2;
    merged.Ecal3 = tool.Ecal3;
    // Constants 0 to 6 come from the tool; any from index 7 on stay the instrument's.
    for (std::size_t i = 0; i <= 6; ++i)
        merged.CalibrationConstants[i] = tool.CalibrationConstants[i];
    merged.PeakList = tool.PeakList;
    // A negative unit keeps the instrument's UnitScheme; 0 is a real choice and is written.
    if (activityUnit >= 0)
        merged.UnitScheme = std::uint8_t(activityUnit);
    return merged;
}

TTransferOutcome TransferCalibration(TCommandExchange& exchange, const TTOVR_ModuleID& origin,
                                     const TSpectrometerConfiguration& tool, int activityUnit,
                                     std::uint8_t& err)
{
    TFoundSpectrometer found;
    err = 0;
    FindSpectrometerComponent(exchange, origin, tool.SpectrometerName, found, err);
    // A failed command proves nothing about the instrument: say so rather than "not identical".
    if (err != 0)
        return TTransferOutcome::CommunicationError;
    // Also the answer for the right instrument when it has no gamma quantifier of that name.
    if (!found.Found)
        return TTransferOutcome::NotIdentical;
    const TSpectrometerConfiguration merged =
        MergeCalibration(found.Configuration, tool, activityUnit);
    // Uses the language and byte order the search decoded with, so that both conversions agree.
    EncodeSpectrometerConfiguration(merged, *found.Component, origin.Language, origin.ByteOrder);
    WriteComponentConfiguration(exchange, found.Slot, found.Instrument, *found.Component, err);
    return err == 0 ? TTransferOutcome::Transferred : TTransferOutcome::CommunicationError;
}

QString TransferOutcomeText(TTransferOutcome outcome)
{
    switch (outcome) {
    case TTransferOutcome::NotIdentical:
        return QStringLiteral("Spectrum origin and conneced instrument are not identical!");
    case TTransferOutcome::CommunicationError:
        return QStringLiteral("Communication error!");
    case TTransferOutcome::Transferred:
        break;
    }
    return QStringLiteral("Calibration parameters have been transferred!");
}

QString TransferCalibrationToInstrument(const TCalibrationTransferAccess& access, QObject* sender,
                                        const QString& deviceId, const TTOVR_ModuleID& origin,
                                        const TSpectrometerConfiguration& tool, int activityUnit)
{
    const QString notAvailable = translate(kContext, "Device not available");
    if (!access.IsAvailable || !access.IsAvailable(deviceId))
        return notAvailable;
    if (tool.CalculationMode != smGammaQuantifier)
        return translate(kContext, "Firmware does not support this function!");
    if (access.Operations == nullptr)
        return notAvailable;
    // Tells a callback that was never called from one whose commands failed, which the initial
    // outcome alone could not.
    bool ran = false;
    TTransferOutcome outcome = TTransferOutcome::CommunicationError;
    // The callback changes locals that are read straight after this call, so it has to run before
    // the call returns.
    const TResultCode result = access.Operations->ExecuteOnInstruments(
        access.List,
        [&](const TInstrumentSession& session) {
            ran = true;
            std::uint8_t err = 0;
            outcome = TransferCalibration(session.exchange(), origin, tool, activityUnit, err);
            // Stays 0 for NotIdentical, since no command failed; only the outcome carries that
            // answer.
            return err;
        },
        sender, deviceId);
    if (!ran) {
        return Format(translate(kContext, "The calibration was not transferred: %s"),
                      {ResultMessageText(result)});
    }
    return translate(kContext, TransferOutcomeText(outcome));
}
