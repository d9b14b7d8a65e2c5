/*
 * Reads an instrument's configuration command by command and writes single component slots of it
 * back. A read that fails part way leaves what was read so far in the caller's structure. The
 * identification stored by the read is what the write compares the answering instrument with and
 * hands to the write command, so an editor must leave it unchanged in between.
 */
#include "instrument/configuration_transfer.h"

#include "instrument/instrument_commands.h"

#include <algorithm>

TResultCode ReadInstrumentConfiguration(TCommandExchange& exchange,
                                        TTOVR_Configuration& configuration)
{
    std::uint8_t err = kResultOk;
    ReadModuleID(exchange, kModuleIdWithVersion, configuration.TOVR_ModuleID, err);
    if (err != kResultOk)
        return err;
    ReadModuleInfo(exchange, configuration.TOVR_ModuleInfo, err);
    if (err != kResultOk)
        return err;
    // The count comes from the instrument and indexes the slot array, hence the cap: 70 announced
    // components read slots 0 to 61.
    const std::uint32_t count =
        std::min<std::uint32_t>(configuration.TOVR_ModuleID.ComponentCount, kComponentSlots);
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        ReadComponentInformation(exchange, std::uint8_t(slot), configuration.TOVR_Components[slot],
                                 err);
        if (err != kResultOk)
            return err;
    }
    return kResultOk;
}

bool IsSameInstrument(const TTOVR_ModuleID& a, const TTOVR_ModuleID& b)
{
    return a.DeviceType == b.DeviceType && a.DeviceNumber == b.DeviceNumber &&
           a.SoftwareVersion == b.SoftwareVersion;
}

TWriteBackResult WriteBackComponent(TCommandExchange& exchange,
                                    const TTOVR_Configuration& configuration, int slot)
{
    TWriteBackResult result;
    // Tested before the first command, so a wrong index costs no exchange.
    if (slot < 0 || slot >= kComponentSlots) {
        result.Code = kResultInvalidComponentIndex;
        return result;
    }
    TTOVR_ModuleID answering;
    std::uint8_t err = kResultOk;
    ReadModuleID(exchange, kModuleIdWithVersion, answering, err);
    if (err != kResultOk) {
        result.Code = err;
        return result;
    }
    // The code alone is ambiguous, since a refused cycle start gives kResultInvalidOperation too;
    // the flag tells the caller the reason.
    if (!IsSameInstrument(answering, configuration.TOVR_ModuleID)) {
        result.Code = kResultInvalidOperation;
        result.OtherInstrument = true;
        return result;
    }
    WriteComponentConfiguration(exchange, std::uint8_t(slot), configuration.TOVR_ModuleID,
                                configuration.TOVR_Components[std::size_t(slot)], err);
    result.Code = err;
    return result;
}
