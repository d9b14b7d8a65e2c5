#pragma once
// Reading an instrument's configuration for an editor and writing one edited component back.
// Both run inside an instrument action (TInstrumentOperations::ExecuteOnInstruments). The write
// first reads the identification again and writes only when the same instrument answers (device
// type, serial number, firmware): a socket that now reaches another instrument, or the same one
// after a firmware update, must not receive a block laid out for another. A failed write
// leaves the instrument's block as it was (the instrument takes a block whole or not at all).

#include "core/model/records.h"
#include "core/model/result_codes.h"

class TCommandExchange;

// Identification, module information and every component slot below ComponentCount (at most
// the 62 slots). Returns the first failing command's code; 0 when all was read.
TResultCode ReadInstrumentConfiguration(TCommandExchange& exchange,
                                        TTOVR_Configuration& configuration);

// The same instrument as far as a configuration block is concerned.
bool IsSameInstrument(const TTOVR_ModuleID& a, const TTOVR_ModuleID& b);

struct TWriteBackResult
{
    TResultCode Code = kResultOk;
    bool OtherInstrument = false; // nothing was written: another instrument answered
};

// Writes component slot `slot` of `configuration` when the instrument is the one the
// configuration was read from.
TWriteBackResult WriteBackComponent(TCommandExchange& exchange,
                                    const TTOVR_Configuration& configuration, int slot);
