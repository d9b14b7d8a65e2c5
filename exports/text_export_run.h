#pragma once
// One export of the shown part of a data set, once the user has chosen what to export: the file
// is asked for through the dialog service (with the overwrite question), written beside the
// target and renamed over it only when complete (TReplacingFile), and the result code says how it
// went. The export dialog (exports/windows) asks for the choice and shows the result.

#include "core/model/records.h"
#include "core/model/result_codes.h"
#include "exports/export_formats.h"
#include "exports/export_writer.h"
#include "exports/track_rows.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TTextExportKind { Tracks, BasicData, Kml };

struct TTextExportRequest
{
    const TTrackList* Tracks = nullptr;                 // the data set's tracks, in list order
    const TTrack* Selected = nullptr;                   // the diagram's selected track
    const TTOVR_Configuration* Configuration = nullptr; // module identification and components
    TDateTime Start = 0;
    TDateTime End = 0;
    // How the diagram shows the tracks (see TTrackRange); nullptr: as stored.
    const std::vector<TShownTrack>* Shown = nullptr;

    // The component of the selected track; nullptr without one.
    const TComponentInformation* SelectedComponent() const;
};

// The choices the dialog offers, in order, with their translated captions: the table, the
// selected track's basic data for a spectrometer, KML.
struct TTextExportItem
{
    TTextExportKind Kind;
    QString Caption;
};
std::vector<TTextExportItem> TextExportItems(const TTextExportRequest& request);

// Runs the chosen export; `fileName` receives the file written. 0, 15 (a dialog cancelled, the
// overwrite refused or `progress` cancelled: nothing written), 19 (nothing to write, or the file
// cannot be written: `reason` then gives the system's reason and an old file stays as it was),
// 25, 26, 30.
TResultCode RunTextExport(TTextExportKind kind, const TTextExportRequest& request,
                          const TExportFormats& formats, TExportProgress* progress,
                          QString& fileName, QString& reason);
