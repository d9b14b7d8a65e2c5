// The KML file, compared byte for byte with checked-in files (check_kml.py reads the English one
// as XML). After a deliberate change of the format, look at the new files and write them with:
//   MKESTRA_UPDATE_GOLDEN=1 build/test/bin/test_exports --gtest_filter='Kml*'

#include "exports/kml_export.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/exports/fixture/export_fixture.h"

#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace export_test;

namespace {

// Writes the shared midnight data set as KML into memory and checks it in two ways. placemarks()
// parses the bytes, so texts compared through it have their XML escapes already undone; checks of
// escaping, line ends and the document description search the raw bytes instead. The track given
// as selected supplies the document description and, where it has a column in the range, the names
// of the placemarks. Two tests look only at the mapping from a mean to a color class and from
// there to a color.
QByteArray kml(const TMidnightSet& set, const TTrack* selected, const TExportFormats& formats)
{
    return Written([&](QIODevice& device) {
        EXPECT_EQ(CreateKmlFile(set.range(), selected, formats, device), kResultOk);
    });
}

struct TPlacemark
{
    QString style, name, description, coordinates;
};

// Collects the placemarks in file order. Only a start tag changes the current element, so text
// that follows an end tag is still added to the field of that element. Malformed XML fails the
// calling test but still returns what was read up to there.
std::vector<TPlacemark> placemarks(const QByteArray& bytes)
{
    std::vector<TPlacemark> result;
    QXmlStreamReader xml(bytes);
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString();
            if (element == QStringLiteral("Placemark"))
                result.emplace_back();
        } else if (xml.isCharacters() && !result.empty()) {
            // Text is appended because the reader may deliver the content of one element in
            // several pieces, for instance around an escaped character. Text ahead of the first
            // placemark, such as the description of the document, never gets here.
            TPlacemark& p = result.back();
            if (element == QStringLiteral("styleUrl"))
                p.style += xml.text();
            else if (element == QStringLiteral("name"))
                p.name += xml.text();
            else if (element == QStringLiteral("description"))
                p.description += xml.text();
            else if (element == QStringLiteral("coordinates"))
                p.coordinates += xml.text();
        }
    }
    // atEnd() is also true after a parse error, so the end of the loop alone does not prove that
    // the document was read completely.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return result;
}

} // namespace

// Both files come from the same data and the same selected track; only the format settings differ.
TEST(KmlGolden, MatchesCheckedInFiles)
{
    const TMidnightSet set;
    const struct
    {
        const char* file;
        TFormatSettings settings;
    } cases[] = {{"tracks.kml", EnglishSettings()}, {"tracks_de.kml", GermanSettings()}};
    for (const auto& c : cases)
        ExpectGolden([&] { return kml(set, set.tracks[0].get(), Formats(c.settings)); },
                     QString::fromLatin1(c.file));
}

// KML writes colors as alpha, blue, green, red, so "ff0000ff" for class 7 is opaque red. Classes
// outside 0 to 9 give opaque white.
TEST(Kml, ColorOfClass)
{
    const struct
    {
        int colorClass;
        const char* color;
    } cases[] = {{0, "ffffff00"}, {1, "ff00ff00"}, {2, "ff00ff66"},  {3, "ff00ff99"},
                 {4, "ff00ffcc"}, {5, "ff00ffff"}, {6, "ff00ccff"},  {7, "ff0000ff"},
                 {8, "ffcc00ff"}, {9, "ffff00ff"}, {-1, "ffffffff"}, {10, "ffffffff"}};
    for (const auto& c : cases)
        EXPECT_EQ(KmlColorOfClass(c.colorClass), QString::fromLatin1(c.color)) << c.colorClass;
}

// The range between the totals is spread over classes 0 to 9. For 123.45 between 0 and 200 the
// share is 0.617; times 9 that is 5.56, cut to 5. The maximum itself gives 9. Means outside the
// totals are held at the nearest end, and equal totals, where the share would be a division by
// zero, give 0, as does NaN. In the last case the range of 2e300 still fits into a double.
TEST(Kml, ColorClassStaysWithinTheWrittenStyles)
{
    const struct
    {
        const char* name;
        double mean, minimum, maximum;
        int colorClass;
    } cases[] = {
        {"inside", 123.45, 0, 200, 5},
        {"at the minimum", 0, 0, 200, 0},
        {"at the maximum", 200, 0, 200, 9},
        {"below the totals", -50, 0, 200, 0},
        {"above the totals", 1e6, 0, 200, 9},
        {"equal totals", 7, 7, 7, 0},
        {"not a number", std::nan(""), 0, 200, 0},
        {"huge", 1e300, -1e300, 1e300, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KmlColorClass(c.mean, c.minimum, c.maximum), c.colorClass) << c.name;
}

TEST(Kml, PlacemarksOnlyForRowsWithAFix)
{
    const TMidnightSet set;
    const std::vector<TPlacemark> marks =
        placemarks(kml(set, set.tracks[0].get(), Formats(EnglishSettings())));
    // Rows 23:50, 23:55 (Pressure's fix), 00:00 (Radon's fix); 00:05 and 00:10 have none.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].style, QStringLiteral("#Color5"));
    EXPECT_EQ(marks[0].name, QStringLiteral("123.46 Bq/m3"));
    // KML puts the longitude first, then latitude and altitude. simplified() removes the white
    // space around the text.
    EXPECT_EQ(marks[0].coordinates.simplified(), QStringLiteral("11.7654321,47.1234567,612.3"));
    // The detection limit reads "below ".
    EXPECT_EQ(marks[1].name, QStringLiteral("below 12.5 Bq/m3"));
    // The other tracks of the row are listed in the description. Their & and < are escaped in the
    // file and appear here as the parser restores them.
    EXPECT_TRUE(
        marks[1].description.contains(QStringLiteral("\nPressure & Temp: 1013.3 hPa <abs>")));
    // A mean far above the totals keeps to the last style.
    EXPECT_EQ(marks[2].style, QStringLiteral("#Color9"));
    // The values of rows without a fix are consumed: the end row is never reached as a
    // placemark, and no value shows up twice.
    EXPECT_FALSE(marks[2].description.contains(QStringLiteral("1.75")));
}

// Checks both sides of the escaping: parsed texts must equal the originals, and the raw bytes must
// hold the entities for &, <, > and the quotation mark.
TEST(Kml, TextsFromTheDataSetAreEscaped)
{
    TMidnightSet set;
    set.tracks[0]->TrackValue = QStringLiteral("Rn <222> & \"Tn\"");
    set.tracks[0]->TrackUnit = QStringLiteral("Bq/m³ & more");
    set.tracks[0]->TrackOrigin = QStringLiteral("A&B");
    const QByteArray bytes = kml(set, set.tracks[0].get(), Formats(EnglishSettings()));
    const std::vector<TPlacemark> marks = placemarks(bytes);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].name, QStringLiteral("123.46 Bq/m³ & more"));
    EXPECT_TRUE(
        marks[0].description.contains(QStringLiteral("\nRn <222> & \"Tn\": 123.46 Bq/m³ & more")));
    EXPECT_TRUE(bytes.contains("<description>A&amp;B, Rn &lt;222&gt; &amp; &quot;Tn&quot;"
                               "</description>"));
}

// The selected track has two uses that part here. The description needs only its origin and name,
// while a placemark's name needs a value of the row and falls back to the first column, Radon with
// 123.46.
TEST(Kml, SelectedTrackNotInTheRangeNamesByTheFirstColumn)
{
    const TMidnightSet set;
    // "Later" has no value in the range; the document still describes it.
    const QByteArray bytes = kml(set, set.tracks[4].get(), Formats(EnglishSettings()));
    EXPECT_TRUE(bytes.contains("\r\n<description>Board, Later</description>\r\n"));
    const std::vector<TPlacemark> marks = placemarks(bytes);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].name, QStringLiteral("123.46 Bq/m3"));
}

TEST(Kml, ValuesAndNamesAreWhatTheCardShows)
{
    const TMidnightSet set;
    // The view decides which tracks are shown and under which names, units and number of decimals.
    // ShownRange applies it to the data before the export.
    const std::vector<TShownTrack> shown = GermanCardView();
    const QByteArray bytes = Written([&](QIODevice& device) {
        EXPECT_EQ(CreateKmlFile(ShownRange(set, shown), set.tracks[1].get(),
                                Formats(GermanSettings()), device),
                  kResultOk);
    });
    EXPECT_TRUE(bytes.contains("\r\n<description>Pump, Durchfluss</description>\r\n"));
    const std::vector<TPlacemark> marks = placemarks(bytes);
    // Radon is not shown: only Pressure's fix at 23:55 places a mark.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].description.trimmed(),
              QStringLiteral("05.03.2024 23:55:00\n\nDruck & Temp: 1013,3 hPa <abs.>"));
    // Neither the track that is not shown nor the stored name of a renamed one may reach the file.
    EXPECT_FALSE(bytes.contains("Radon"));
    EXPECT_FALSE(bytes.contains("Flow"));

    // The first row holds Hidden's value, named as the card shows it.
    const QByteArray withFix = Written([&](QIODevice& device) {
        // A separate set, so that the fix added to Hidden does not affect the checks above. The
        // last three numbers are latitude, longitude and altitude, and the fix makes the 23:50 row
        // a placemark.
        TMidnightSet located;
        located.tracks[3]->Values = {ValueAt(At(23, 50), 5, 47.5, 11.5, 600)};
        CreateKmlFile(ShownRange(located, shown), located.tracks[3].get(),
                      Formats(GermanSettings()), device);
    });
    ASSERT_FALSE(placemarks(withFix).empty());
    EXPECT_EQ(placemarks(withFix)[0].name, QStringLiteral("5 V"));
    // The other shown track of the same row is listed with its card name and a decimal comma.
    EXPECT_TRUE(
        placemarks(withFix)[0].description.contains(QStringLiteral("\nDurchfluss: 1,25 l/min")));
}

// A comma separates the parts of a KML coordinate, so the German decimal comma may appear in names
// and descriptions but never in the coordinates.
TEST(Kml, GermanCoordinatesKeepDecimalPoints)
{
    const TMidnightSet set;
    const std::vector<TPlacemark> marks =
        placemarks(kml(set, set.tracks[0].get(), Formats(GermanSettings())));
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].coordinates.simplified(), QStringLiteral("11.7654321,47.1234567,612.3"));
    EXPECT_EQ(marks[0].name, QStringLiteral("123,46 Bq/m3"));
}
