#pragma once
// The KML 2.2 file of a range: one placemark per row with a GPS fix, named after the selected
// track's value and coloured by where that value lies between the track's totals; every value of
// the row goes into the description. UTF-8 with a byte-order mark, CR LF.

#include "core/model/records.h"
#include "core/model/result_codes.h"
#include "exports/export_formats.h"
#include "exports/export_writer.h"
#include "exports/track_rows.h"

#include <QIODevice>
#include <QString>

constexpr int kKmlColorClasses = 10;

// Colour text (alpha, blue, green, red) of a class 0..9; "ffffffff" for any other.
QString KmlColorOfClass(int colorClass);
// Trunc((mean - minimum) * 9 / (maximum - minimum)), clamped to 0..9; 0 when the totals are
// equal or the class is no number.
int KmlColorClass(double mean, double totalMinimum, double totalMaximum);

// `selected` picks the column that names and colours the placemarks (the first column when no
// taking part track has its TrackIndex). Returns 0, 15 when `progress` cancelled, 19 when the
// device refused a write.
TResultCode CreateKmlFile(const TTrackRange& range, const TTrack* selected,
                          const TExportFormats& formats, QIODevice& device,
                          TExportProgress* progress = nullptr);
