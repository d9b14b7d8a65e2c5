#pragma once
// The grid of the recent-values window and its CSV export: one row per ticked value kind with
// its ids, component and sensor (only where they change), value, date, time and Modbus address.

#include "core/text/datetime.h"
#include "core/text/format_settings.h"
#include "instrument/value_list.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <vector>

constexpr int kValueGridColumns = 10;
// Columns 0 to 2 hold the component, sensor and value ids and are not shown.
constexpr int kValueGridHiddenColumns = 3;
using TValueGridRow = std::array<QString, kValueGridColumns>;

// The header row, translated.
TValueGridRow ValueGridHeader();

// A ticked leaf of the value tree: its value and its text (the value kind).
struct TTickedValue
{
    std::size_t Value = 0;
    QString Kind;
};

// The rows below the header, in the order of `ticked`. A current value that was read again
// shows `now` as its date and time, in the short date and long time of `settings`; a pending one
// shows "Pending" and no value.
std::vector<TValueGridRow> ValueGridRows(const std::vector<TValue>& values,
                                         const std::vector<TTickedValue>& ticked, TDateTime now,
                                         const TFormatSettings& settings);

// Every row in double quotes (inner quotes doubled), cells joined by ", ", rows ended by a line
// feed; UTF-8 behind a byte-order mark.
QByteArray ValueGridCsv(const std::vector<TValueGridRow>& rows);

// Writes the CSV text through a temporary file that replaces `fileName` only when complete.
// False with the reason in `error` when it cannot be written.
bool SaveValueGridCsv(const QString& fileName, const std::vector<TValueGridRow>& rows,
                      QString& error);
