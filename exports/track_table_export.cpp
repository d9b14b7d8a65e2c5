/*
 * Turns the tracks of a range into tab-separated lines: creation time, range, an empty line, four
 * header lines, then one line per row time. The column list is built once, and both the header
 * lines and the rows walk it in the same order, so a cell stands under its caption only while both
 * write one tab per column. TTrackRows yields the rows and counts the values done, which feed the
 * progress. The writer keeps the state of the output, and its Finish decides the result code.
 */
#include "exports/track_table_export.h"

#include "evaluation/result_uncertainty.h"

#include <QStringList>

namespace {

enum class TColumnKind { Avg, Min, Max, Error };

struct TTableColumn
{
    // Index among the tracks taking part in TTrackRows, not a place in the whole track list.
    std::size_t track = 0;
    TColumnKind kind = TColumnKind::Avg;
    // Read for Error cells only; the other kinds carry it unused.
    TDeviationScale scale = TDeviationScale::Fraction;
};

constexpr int kTableDigits = 8;

// Columns of one track stay side by side, AVG first. A min/max track followed by an error bar
// track gives AVG, MIN, MAX, AVG, ERROR.
std::vector<TTableColumn> tableColumns(const TTrackRows& rows,
                                       const TTOVR_Configuration* configuration)
{
    std::vector<TTableColumn> columns;
    for (std::size_t i = 0; i < rows.TrackCount(); ++i) {
        const TTrack& track = rows.Track(i);
        TDeviationScale scale = TDeviationScale::Fraction;
        // The bound keeps a track with an index past the slots from reading outside the array; it
        // stays on the fraction scale.
        if (configuration && track.ComponentIndex < kComponentSlots)
            scale = DeviationScaleOf(configuration->TOVR_Components[track.ComponentIndex]);
        columns.push_back({i, TColumnKind::Avg, scale});
        if (track.Style.LineStyle == kLineStyleMinMax) {
            columns.push_back({i, TColumnKind::Min, scale});
            columns.push_back({i, TColumnKind::Max, scale});
        }
        if (track.Style.LineStyle == kLineStyleErrorBars)
            columns.push_back({i, TColumnKind::Error, scale});
    }
    return columns;
}

QString kindText(TColumnKind kind)
{
    switch (kind) {
    case TColumnKind::Avg:
        return ExportText("AVG");
    case TColumnKind::Min:
        return ExportText("MIN");
    case TColumnKind::Max:
        return ExportText("MAX");
    case TColumnKind::Error:
        break;
    }
    return ExportText("ERROR");
}

// Each line begins with the cells over the leading columns: one for the time stamp, three with
// GPS. With GPS, two tabs come before the tab of the first track, so its cells are fourth in all
// four lines.
void appendHeaderLines(const TTrackRows& rows, const std::vector<TTableColumn>& columns,
                       bool withGps, TExportWriter& writer)
{
    QString origins, names, kinds, units;
    if (withGps) {
        origins = QStringLiteral("\t\t");
        names = ExportText("Time stamp") + u'\t' + ExportText("GPS") + u'\t';
        kinds = u'\t' + ExportText("Latitude") + u'\t' + ExportText("Longitude");
        units = QStringLiteral("\t+/-(") + ExportText("N") + u'/' + ExportText("S") +
                QStringLiteral(")90°\t+/-(") + ExportText("E") + u'/' + ExportText("W") +
                QStringLiteral(")180°");
    } else {
        // Without GPS the dialog translates this cell.
        names = TextExportText("Time stamp");
    }
    for (const TTableColumn& c : columns) {
        const TTrack& track = rows.Track(c.track);
        origins += u'\t';
        // The origin is written once per track; its MIN, MAX and ERROR columns keep an empty cell.
        if (c.kind == TColumnKind::Avg)
            origins += track.TrackOrigin;
        names += u'\t' + rows.Name(c.track);
        kinds += u'\t' + kindText(c.kind);
        units += u'\t' + (c.kind == TColumnKind::Error ? ExportText("%") : rows.Unit(c.track));
    }
    writer.WriteLine(origins);
    writer.WriteLine(names);
    writer.WriteLine(kinds);
    writer.WriteLine(units);
}

QString cellText(const TTrackValue& value, const TTableColumn& column,
                 const TExportFormats& formats)
{
    const TResult& r = value.Result;
    switch (column.kind) {
    case TColumnKind::Avg: {
        QString text = ExportNumberText(r.MeanValue, kTableDigits, formats);
        // The limit sign belongs to the mean alone: a mean printed as 0.5 becomes <0.5 below the
        // limit, while MIN and MAX stay plain numbers.
        if (r.Specifier == kSpecBelowLimit)
            text.prepend(u'<');
        else if (r.Specifier == kSpecAboveLimit)
            text.prepend(u'>');
        return text;
    }
    case TColumnKind::Min:
        return ExportNumberText(r.Minimum, kTableDigits, formats);
    case TColumnKind::Max:
        return ExportNumberText(r.Maximum, kTableDigits, formats);
    case TColumnKind::Error:
        break;
    }
    // The column is headed "%" whatever scale the producer wrote Deviation on.
    const double percent = r.Deviation == -1 ? -1 : 100 * RelativeUncertainty(r, column.scale);
    return ExportNumberText(percent, kTableDigits, formats);
}

} // namespace

// A range without values still gives the complete heading, with no rows below it.
TResultCode TextExportTracks(const TTrackRange& range, const TTOVR_Configuration* configuration,
                             bool withGps, const TExportFormats& formats, QIODevice& device,
                             TExportProgress* progress)
{
    TTrackRows rows(range);
    const std::vector<TTableColumn> columns = tableColumns(rows, configuration);
    TExportWriter writer(device, TExportEncoding::Utf8WithBom, progress, rows.ValueCount());

    const TDateTime now = formats.Clock ? formats.Clock() : 0;
    writer.WriteLine(ExportText("Created at") + u' ' + ExportTimeText(now, formats));
    writer.WriteLine(ExportText("Data from") + u' ' + ExportTimeText(range.Start, formats) + u' ' +
                     ExportText("to") + u' ' + ExportTimeText(range.End, formats));
    writer.WriteLine(QString());
    appendHeaderLines(rows, columns, withGps, writer);

    QString line;
    while (rows.NextRow()) {
        line = ExportTimeText(rows.RowTime(), formats);
        if (withGps) {
            // With no fix in the row, two tabs leave both position cells empty and the track
            // columns in place.
            if (const TGlobalPosition* position = rows.RowPosition())
                line += u'\t' + ExportDegreesText(position->Lattitude, formats) + u'\t' +
                        ExportDegreesText(position->Longitude, formats);
            else
                line += QStringLiteral("\t\t");
        }
        for (const TTableColumn& c : columns) {
            // The tab comes before the lookup, so a track without a value at this time leaves an
            // empty cell instead of shifting the later ones.
            line += u'\t';
            if (const TTrackValue* value = rows.ValueAtRow(c.track))
                line += cellText(*value, c, formats);
        }
        writer.WriteLine(line);
        if (!writer.Step(rows.ValuesDone()))
            break;
    }
    // Finish is also called after a stopped loop. Its failure covers cancelling and a failed write
    // alike, so Cancelled is asked to tell them apart.
    if (!writer.Finish())
        return writer.Cancelled() ? kResultCancelled : kResultFileSaveError;
    return kResultOk;
}
