#pragma once
// The measures drawn over a map: the scale bar and the spacing of the degree graticule.

#include <QString>

// Ground metres per pixel of a Web Mercator map at a zoom and latitude (WGS 84 equator).
double MetresPerPixel(double zoom, double lattitude);

struct TScaleBar
{
    double Metres = 0; // 1, 2 or 5 times a power of ten
    double Pixels = 0; // the bar's length on the map
    QString Label;     // "500 m", "2 km"
};

// The longest 1-2-5 length that fits into `maxPixels`.
TScaleBar ScaleBarFor(double zoom, double lattitude, double maxPixels);

// The graticule step in degrees (from a 1-2-5 series, at most 30) that keeps lines at least
// `minPixels` apart when one degree is `pixelsPerDegree` wide.
double GraticuleStep(double pixelsPerDegree, double minPixels);

// A graticule line's label: the degrees with as many decimals as the step needs.
QString GraticuleLabel(double degrees, double step);
