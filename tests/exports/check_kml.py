#!/usr/bin/env python3
"""Reads the KML golden file as XML and checks it against the data set it was written from
(the tracks around midnight of tests/exports/fixture/export_fixture.cpp, Radon selected)."""

import sys
import unittest
import xml.etree.ElementTree as ET

KML = "{http://www.opengis.net/kml/2.2}"

COLORS = ["ffffff00", "ff00ff00", "ff00ff66", "ff00ff99", "ff00ffcc",
          "ff00ffff", "ff00ccff", "ff0000ff", "ffcc00ff", "ffff00ff"]

# Rows with a GPS fix: style, name, time and the "name: value" lines of the description,
# longitude, latitude, altitude.
PLACEMARKS = [
    ("#Color5", "123.46 Bq/m3", "05/03/2024 23:50:00",
     ["Radon: 123.46 Bq/m3", "Flow: 1.25 l/min"], (11.7654321, 47.1234567, 612.3)),
    ("#Color0", "below 12.5 Bq/m3", "05/03/2024 23:55:00",
     ["Radon: below 12.5 Bq/m3", "Pressure & Temp: 1013.3 hPa <abs>"], (11.8, 47.2, 615)),
    ("#Color9", "1E6 Bq/m3", "06/03/2024",
     ["Radon: 1E6 Bq/m3", "Flow: 1.5 l/min"], (-151.2092955, -33.8688197, 58)),
]


class KmlFile(unittest.TestCase):
    path = ""

    def setUp(self):
        with open(self.path, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "byte-order mark")
        self.root = ET.fromstring(data)
        self.document = self.root.find(KML + "Document")

    def test_namespace_and_document(self):
        self.assertEqual(self.root.tag, KML + "kml")
        self.assertIsNotNone(self.document)
        self.assertEqual(self.document.findtext(KML + "name"), "")
        self.assertEqual(self.document.findtext(KML + "description"), "Sensor 1, Radon")

    def test_ten_styles_with_their_colours(self):
        styles = self.document.findall(KML + "Style")
        self.assertEqual([s.get("id") for s in styles], ["Color%d" % i for i in range(10)])
        for style, color in zip(styles, COLORS):
            icon = style.find(KML + "IconStyle")
            self.assertEqual(icon.findtext(KML + "color"), color)
            self.assertTrue(icon.find(KML + "Icon").findtext(KML + "href").startswith("https://"))

    def test_placemarks(self):
        marks = self.document.findall(KML + "Placemark")
        self.assertEqual(len(marks), len(PLACEMARKS))
        for mark, (style, name, time, values, position) in zip(marks, PLACEMARKS):
            self.assertEqual(mark.findtext(KML + "styleUrl"), style)
            self.assertEqual(mark.findtext(KML + "name"), name)
            description = mark.findtext(KML + "description").splitlines()
            self.assertEqual(description[0], time)
            self.assertEqual(description[1], "")
            self.assertEqual([line.strip() for line in description[2:]], values)
            text = mark.find(KML + "Point").findtext(KML + "coordinates").strip()
            numbers = [float(part) for part in text.split(",")]
            self.assertEqual(len(numbers), 3)
            for got, expected in zip(numbers, position):
                self.assertAlmostEqual(got, expected, places=6)


if __name__ == "__main__":
    KmlFile.path = sys.argv.pop(1)
    unittest.main()
