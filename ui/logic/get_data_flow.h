#pragma once
// Get Data for the selected instrument, run inside the access routine: identification, module
// information, the read-out into a temporary file, then placing the data set or telling why not.
// An unexpected exception offers to keep the read-out file and closes a card that shows it.
//
// The name of the read-out file is cleared when Get Data starts, so that a failure before the
// read-out never offers, or closes, the file and card of an earlier read-out.

#include "core/model/records.h"
#include "ui/logic/save_loop.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct TGetDataSteps
{
    std::function<std::uint8_t(TTOVR_ModuleID& moduleID)> readModuleID;
    std::function<std::uint8_t(TTOVR_ModuleInfo& moduleInfo)> readModuleInfo;
    // The read-out (LoadDataFromCard); sets the read-out file's name in `lastFile`.
    std::function<TTOVR_FileContent(QString& lastFile)> readOut;
    // Places the data sets, failures reported.
    std::function<void(const std::vector<TTOVR_FileContent>& list)> place;
    TSaveTargetDialog askTarget;
    // Closes the active card, without asking to save it, when its data set is this file.
    std::function<void(const QString& file)> closeCardShowing;
};

// Runs Get Data; returns the result: 0 when a data set was placed, 15 when the period dialog was
// cancelled, 255 after an unexpected exception, else the failing step's code.
std::uint8_t RunGetData(QString& lastFile, const TGetDataSteps& steps);
