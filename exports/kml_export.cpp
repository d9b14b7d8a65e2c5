/*
 * Joins the tracks of a range row by row and writes a placemark for a row that has a position.
 * TTrackRows supplies the rows in time order, and a column number means the same track there, in
 * the prepared names and units, and in the chosen column. That column gives a placemark its name
 * and, through KmlColorClass, its style. writeHead comes first because the placemarks refer to the
 * styles it defines. TExportWriter takes the lines, and its Finish decides the result.
 */
#include "exports/kml_export.h"

#include "core/text/integer_text.h"
#include "core/text/rounding.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// A plain white marker that the style colour tints.
constexpr char kKmlIconUrl[] = "https://maps.google.com/mapfiles/kml/pushpin/wht-pushpin.png";

// Indexed by colour class, so the order is the scale from low to high values. Class 7, "ff0000ff",
// is opaque with blue 00, green 00 and red ff: pure red.
constexpr std::array<const char*, kKmlColorClasses> kClassColors = {
    "ffffff00", "ff00ff00", "ff00ff66", "ff00ff99", "ff00ffcc",
    "ff00ffff", "ff00ccff", "ff0000ff", "ffcc00ff", "ffff00ff"};

constexpr int kValueDigits = 5;
constexpr int kDegreeDigits = 10;
constexpr int kAltitudeDigits = 4;

// Texts from the data set (names, units, origins) inside XML elements.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Coordinates are separated by commas, so a decimal comma becomes a point.
QString coordinateText(double value, int digits, const TExportFormats& formats)
{
    QString text = ExportNumberText(value, digits, formats);
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    return text;
}

// Compares TrackIndex and not the pointers, so a copy of a track matches too. The result 0 also
// comes back when there are no columns at all, so the caller checks TrackCount before using it.
std::size_t selectedColumn(const TTrackRows& rows, const TTrack* selected)
{
    for (std::size_t i = 0; selected && i < rows.TrackCount(); ++i)
        if (rows.Track(i).TrackIndex == selected->TrackIndex)
            return i;
    return 0;
}

void writeHead(const TTrackRange& range, const TTrack* selected, TExportWriter& writer)
{
    writer.WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    writer.WriteLine(QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\">"));
    writer.WriteLine(QStringLiteral("<Document>"));
    writer.WriteLine(QStringLiteral("<name></name>"));
    // The ids Color0 to Color9 must match the "#Color" references that the placemarks carry.
    for (int i = 0; i < kKmlColorClasses; ++i)
        writer.WriteLine(QStringLiteral("<Style id=\"Color%1\"><IconStyle><color>%2</color><Icon>"
                                        "<href>%3</href></Icon></IconStyle></Style>")
                             .arg(i)
                             .arg(KmlColorOfClass(i), QString::fromLatin1(kKmlIconUrl)));
    QString description;
    if (selected)
        description = escaped(selected->TrackOrigin) + QStringLiteral(", ") +
                      escaped(range.ShownOf(*selected).TrackValue);
    writer.WriteLine(QStringLiteral("<description>") + description +
                     QStringLiteral("</description>"));
}

} // namespace

QString KmlColorOfClass(int colorClass)
{
    if (colorClass < 0 || colorClass >= kKmlColorClasses)
        return QStringLiteral("ffffffff");
    return QString::fromLatin1(kClassColors[static_cast<std::size_t>(colorClass)]);
}

int KmlColorClass(double mean, double totalMinimum, double totalMaximum)
{
    if (totalMaximum == totalMinimum)
        return 0;
    std::int64_t colorClass = 0;
    // With totals 0 and 10, a mean of 5 gives 45 / 10 = 4.5 and so class 4. A mean of 10 gives 9,
    // so the last class starts at the maximum itself, and 12 gives 10, which is clamped to 9.
    if (!TryTrunc((mean - totalMinimum) * 9 / (totalMaximum - totalMinimum), colorClass))
        return 0;
    return static_cast<int>(std::clamp<std::int64_t>(colorClass, 0, kKmlColorClasses - 1));
}

TResultCode CreateKmlFile(const TTrackRange& range, const TTrack* selected,
                          const TExportFormats& formats, QIODevice& device,
                          TExportProgress* progress)
{
    TTrackRows rows(range);
    TExportWriter writer(device, TExportEncoding::Utf8WithBom, progress, rows.ValueCount());
    const std::size_t chosen = selectedColumn(rows, selected);
    // The colour compares a value with the totals of the track it comes from.
    const TTrack* chosenTrack = rows.TrackCount() > 0 ? &rows.Track(chosen) : selected;
    // Without a selection the first column's track describes the file. chosenTrack is null when
    // there is neither a column nor a selection; the loop below then gets no row and does not read
    // it.
    writeHead(range, selected ? selected : chosenTrack, writer);

    // Names and units go out escaped in every row: escape them once.
    std::vector<QString> names, units;
    for (std::size_t i = 0; i < rows.TrackCount(); ++i) {
        names.push_back(u'\r' + escaped(rows.Name(i)) + QStringLiteral(": "));
        units.push_back(u' ' + escaped(rows.Unit(i)));
    }
    const QString below = escaped(ExportText("below "));

    // The value the selected column last had: a row without one keeps its colour.
    const TTrackValue* held = nullptr;
    QString line, description, name, text;
    while (rows.NextRow()) {
        description.clear();
        name.clear();
        for (std::size_t i = 0; i < rows.TrackCount(); ++i) {
            const TTrackValue* value = rows.ValueAtRow(i);
            if (!value)
                continue;
            text.clear();
            if (value->Result.Deviation == -1)
                text += below;
            text += ExportNumberText(value->Result.MeanValue, kValueDigits, formats);
            text += units[i];
            description += names[i];
            description += text;
            // The name stays empty when the chosen column has no value in this row, while held
            // keeps the earlier one. This runs before the position check, so a row without a fix
            // still updates the colour of later rows.
            if (i == chosen) {
                name = text;
                held = value;
            }
        }
        const TGlobalPosition* position = rows.RowPosition();
        if (position) {
            const int colorClass =
                held ? KmlColorClass(held->Result.MeanValue, chosenTrack->TotalMinimum,
                                     chosenTrack->TotalMaximum)
                     : 0;
            // KML expects longitude before latitude. Names, units and the "below" text were
            // escaped above, so here only the time text still needs it.
            line = QStringLiteral("<Placemark><styleUrl>#Color") + IntToStr(colorClass) +
                   QStringLiteral("</styleUrl><name>") + name +
                   QStringLiteral("</name><description>") +
                   escaped(ExportTimeText(rows.RowTime(), formats)) + u'\r' + description +
                   QStringLiteral(" </description> <Point> <coordinates> ") +
                   coordinateText(position->Longitude, kDegreeDigits, formats) + u',' +
                   coordinateText(position->Lattitude, kDegreeDigits, formats) + u',' +
                   coordinateText(position->Altitude, kAltitudeDigits, formats) +
                   QStringLiteral(" </coordinates> </Point> </Placemark> ");
            writer.WriteLine(line);
        }
        // ValuesDone covers the rows before this one, because NextRow counts a row's values when
        // it moves past them.
        if (!writer.Step(rows.ValuesDone()))
            break;
    }
    // Also reached after a break; Finish then tells a cancelled export from a refused write.
    writer.WriteLine(QStringLiteral("</Document>"));
    writer.WriteLine(QStringLiteral("</kml>"));
    if (!writer.Finish())
        return writer.Cancelled() ? kResultCancelled : kResultFileSaveError;
    return kResultOk;
}
