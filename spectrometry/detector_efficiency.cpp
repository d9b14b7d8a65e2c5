/*
 * Evaluates the two-branch efficiency curve and moves its four parameters between memory and the
 * 16-byte record. Loading reads no more than one record and leaves the length check to the
 * decoder; saving encodes the whole record before the target file is replaced. Both report failure
 * through the return value and a translated reason in error, which they leave alone on success.
 */
#include "spectrometry/detector_efficiency.h"

#include "core/i18n/translate.h"
#include "core/platform/replacing_file.h"
#include "core/text/format.h"

#include <QFile>
#include <cmath>

namespace {

const QString kContext = QStringLiteral("SPEC_GammaEfficiency");

} // namespace

double EfficiencyCut(double Ecut)
{
    // Both limits are inclusive: 50 and 150 are kept, while 49.9 and 151 give 100.
    return Ecut < 50 || Ecut > 150 ? 100.0 : Ecut;
}

double DetectorEfficiency(double E, const TEfficiencyCalibration& Cal)
{
    const double cut = EfficiencyCut(static_cast<double>(Cal.Ecut));
    const double a0 = static_cast<double>(Cal.A0);
    const double b0 = static_cast<double>(Cal.B0);
    // A zero energy takes the line below, so it is not raised to a negative B0.
    if (E > cut)
        return a0 * std::pow(E, b0);
    // The bracket is the intercept that joins the branches. With A0 = 2, B0 = -1, cut 100 and m =
    // 0.0001 it is 0.02 - 0.01, so E = 50 gives 0.015 and E = 100 gives 0.02.
    return static_cast<double>(Cal.m) * E +
           (a0 * std::pow(cut, b0) - static_cast<double>(Cal.m) * cut);
}

QByteArray EncodeEfficiencyCalibration(const TEfficiencyCalibration& Cal)
{
    QByteArray bytes(kEfficiencyCalibrationFileSize, '\0');
    MutableBytes view(reinterpret_cast<std::uint8_t*>(bytes.data()),
                      static_cast<std::size_t>(bytes.size()));
    // Order and offsets must match DecodeEfficiencyCalibration.
    PutFrameSingle(view, 0, kLittleEndian, Cal.A0);
    PutFrameSingle(view, 4, kLittleEndian, Cal.B0);
    PutFrameSingle(view, 8, kLittleEndian, Cal.Ecut);
    PutFrameSingle(view, 12, kLittleEndian, Cal.m);
    return bytes;
}

std::optional<TEfficiencyCalibration> DecodeEfficiencyCalibration(ConstBytes bytes)
{
    if (bytes.size() < kEfficiencyCalibrationFileSize)
        return std::nullopt;
    TEfficiencyCalibration cal;
    cal.A0 = GetFrameSingle(bytes, 0, kLittleEndian);
    cal.B0 = GetFrameSingle(bytes, 4, kLittleEndian);
    cal.Ecut = GetFrameSingle(bytes, 8, kLittleEndian);
    cal.m = GetFrameSingle(bytes, 12, kLittleEndian);
    return cal;
}

std::optional<TEfficiencyCalibration> LoadEfficiencyCalibration(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = Format(translate(kContext, "Cannot open file %s: %s"), {path, file.errorString()});
        return std::nullopt;
    }
    // Bytes after the record are ignored; a failed read gives an empty array and ends in the "too
    // short" message.
    const QByteArray bytes = file.read(kEfficiencyCalibrationFileSize);
    const auto cal = DecodeEfficiencyCalibration(
        ConstBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size())));
    if (!cal)
        error = Format(translate(kContext, "File %s is too short for an efficiency calibration"),
                       {path});
    return cal;
}

bool SaveEfficiencyCalibration(const QString& path, const TEfficiencyCalibration& Cal,
                               QString& error)
{
    QString reason;
    if (ReplaceFileContents(path, EncodeEfficiencyCalibration(Cal), reason))
        return true;
    error = Format(translate(kContext, "Cannot save file %s: %s"), {path, reason});
    return false;
}
