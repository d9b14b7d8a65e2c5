#pragma once
// A gamma detector's full-energy efficiency (count rate per activity, "cps/(Bq/kg)"): above a
// cut energy a power law A0 E^B0, at and below it the line of slope m that meets the power law
// at the cut. The four numbers are kept in "*.rcal" files: one 16-byte record of little-endian
// IEEE singles A0, B0, Ecut, m.

#include "core/model/codec.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct TEfficiencyCalibration
{
    float A0 = 0;
    float B0 = 0;
    float Ecut = 0; // keV; outside 50..150 the formula cuts at 100
    float m = 0;    // slope below the cut, per keV
};

constexpr int kEfficiencyCalibrationFileSize = 16;

// The cut the formula uses: Ecut, or 100 keV when Ecut lies outside 50..150.
double EfficiencyCut(double Ecut);
double DetectorEfficiency(double E, const TEfficiencyCalibration& Cal);

QByteArray EncodeEfficiencyCalibration(const TEfficiencyCalibration& Cal);
// From the first 16 bytes; no value when fewer are given.
std::optional<TEfficiencyCalibration> DecodeEfficiencyCalibration(ConstBytes bytes);

// Reads the record of a "*.rcal" file. No value, and the reason in `error`, when the file does
// not open or holds fewer than 16 bytes.
std::optional<TEfficiencyCalibration> LoadEfficiencyCalibration(const QString& path,
                                                                QString& error);
// Writes a temporary file beside the target and renames it over the target, so a failed save
// keeps the previous file. False, with the reason in `error`, when it fails.
bool SaveEfficiencyCalibration(const QString& path, const TEfficiencyCalibration& Cal,
                               QString& error);
