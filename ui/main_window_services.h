#pragma once
// What the main window is given by the program's start-up: the objects it works with but does
// not own. Tests hand in their own.

#include "ui/logic/save_loop.h"

#include <QString>

class TInstrumentServices;

struct TMainWindowServices
{
    // The handbook of the current culture, empty when there is none.
    QString manualPath;
    // The instrument side; without it the window has no instrument list.
    TInstrumentServices* instruments = nullptr;
    // The save dialog for a data set (the central one in the program); unset, it is cancelled.
    TSaveTargetDialog askSaveTarget;
};
