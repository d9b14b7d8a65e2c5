/*
 * Works out the two measures drawn over a map. The scale bar takes the widest length allowed and
 * rounds it down to 1, 2 or 5 times a power of ten; the graticule step is walked down from 30
 * degrees for as long as the lines stay far enough apart. Ground distances come from the world's
 * pixel size at a zoom, shrunk by the cosine of the latitude.
 */
#include "map/map_scale.h"

#include "core/text/format.h"
#include "map/web_mercator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kEquatorMetres = 2 * std::numbers::pi * 6378137.0;

// The largest 1-2-5 value not above `limit` (limit > 0).
double floorOneTwoFive(double limit)
{
    const double decade = std::pow(10.0, std::floor(std::log10(limit)));
    for (double factor : {5.0, 2.0, 1.0}) {
        if (factor * decade <= limit)
            return factor * decade;
    }
    return decade;
}

} // namespace

double MetresPerPixel(double zoom, double lattitude)
{
    const double clamped = std::clamp(lattitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    return kEquatorMetres * std::cos(clamped * std::numbers::pi / 180) / WorldSize(zoom);
}

TScaleBar ScaleBarFor(double zoom, double lattitude, double maxPixels)
{
    const double metresPerPixel = MetresPerPixel(zoom, lattitude);
    // The floor of 1e-3 keeps the logarithm's argument above zero. With 100 pixels of 7 m, 700 m
    // has the decade 100 and gives 500 m, a bar of about 71 pixels.
    const double metres = floorOneTwoFive(std::max(maxPixels * metresPerPixel, 1e-3));
    const QString label = metres >= 1000 ? Format(QStringLiteral("%g km"), {metres / 1000})
                                         : Format(QStringLiteral("%g m"), {metres});
    return {metres, metres / metresPerPixel, label};
}

double GraticuleStep(double pixelsPerDegree, double minPixels)
{
    constexpr double kMaxStep = 30;
    // Written as a negation so that NaN takes this way out too.
    if (!(pixelsPerDegree > 0))
        return kMaxStep;
    double step = kMaxStep;
    for (double decade = 10; decade >= 1e-6; decade /= 10) {
        for (double factor : {5.0, 2.0, 1.0}) {
            const double candidate = factor * decade;
            if (candidate > kMaxStep)
                continue;
            // At 10 pixels per degree and 60 wanted, 10 degrees pass with 100 pixels, 5 fail with
            // 50, and 10 is returned.
            if (candidate * pixelsPerDegree < minPixels)
                return step;
            step = candidate;
        }
    }
    return step;
}

QString GraticuleLabel(double degrees, double step)
{
    // A step of 0.05 gives about 1.3 and so 2 decimals; the 1e-9 keeps a rounding error from
    // turning 0.01 into 3.
    const int decimals = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    return Format(QStringLiteral("%.*f°"), {decimals, degrees});
}
