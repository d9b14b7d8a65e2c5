#pragma once
// Debug output of the instrument side (frames, command timing, command notes): the area
// "mkestra.instrument", off unless QT_LOGGING_RULES switches it on. Lines are only formatted
// when it is on.

#include "core/platform/debug_output.h"

inline const QLoggingCategory& lcInstrument()
{
    return debugCategory(DebugArea::Instrument);
}
