#pragma once
// Which measurement cycles the start-sampling dialog offers, and starting the chosen one.
//
// Entries of a cycle list are indexed by cycle index, and an index the instrument did not
// acknowledge leaves a gap, so valid cycles can lie beyond NumberOfItems: the whole list is
// searched, and only entries marked valid are offered or started.

#include "core/model/records.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class TCommandExchange;

struct TStartableCycle
{
    int index = 0;
    QString name;
};

// The valid cycles in index order.
std::vector<TStartableCycle> StartableCycles(const TTOVR_CycleInformationList& list);

// Starts the first valid cycle named `name`; on success NameOfStartedCycle = name. Error is the
// result of StartCycle, or 21 (unassigned cycle) when no valid cycle has that name.
void StartNamedCycle(TCommandExchange& exchange, const TTOVR_CycleInformationList& list,
                     const QString& name, QString& NameOfStartedCycle, std::uint8_t& Error);

// Top-left corner of a dialog centred on the foreground window (not left of or above 0), then
// moved so that it does not reach past the right or bottom edge of the screen.
QPoint CentredDialogPosition(const QRect& foreground, const QSize& dialog, const QSize& screen);
