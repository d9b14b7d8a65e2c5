#pragma once
// What the main window is given by the program's start-up: the objects it works with but does
// not own. Tests hand in their own.

#include <QString>

struct TMainWindowServices
{
    // The handbook of the current culture, empty when there is none.
    QString manualPath;
};
