#pragma once
// The track table: the visible tracks of a range as tab-separated text, UTF-8 with a byte-order
// mark and CR LF. Each track gives an AVG column, MIN and MAX with line style 3, ERROR (the
// relative uncertainty in percent, -1 for a detection limit) with line style 2; with GPS every
// row carries the latitude and longitude of its first value with a fix.

#include "core/model/records.h"
#include "core/model/result_codes.h"
#include "exports/export_formats.h"
#include "exports/export_writer.h"
#include "exports/track_rows.h"

#include <QIODevice>

// `configuration` tells each track's Deviation scale; nullptr takes every Deviation as a
// fraction. Returns 0, 15 when `progress` cancelled, 19 when the device refused a write.
TResultCode TextExportTracks(const TTrackRange& range, const TTOVR_Configuration* configuration,
                             bool withGps, const TExportFormats& formats, QIODevice& device,
                             TExportProgress* progress = nullptr);
