// Writes the seed files of fuzz_read_data_file: small data files of every device generation with
// the common component types, continuation records and several record headers; with a second
// folder also the files that the reader tests keep because they once showed a fault.
//   make_read_data_file_seeds fuzz/seeds/read_data_file tests/evaluation/data

#include "tests/support/mkb/mkb_builder.h"

#include <QDir>
#include <cmath>
#include <cstdio>

namespace {

MkbComponent Component(int slot, std::uint16_t type, std::int32_t size, MkbBytes block,
                       const char* name)
{
    MkbComponent c;
    c.Slot = slot;
    c.Type = type;
    c.Name = QString::fromLatin1(name);
    c.DataRecordSize = size;
    c.Configuration = std::move(block);
    return c;
}

void AddComponents(MkbBuilder& mkb)
{
    const std::uint8_t flag = mkb.byteOrder();
    mkb.addComponent(
        Component(0, 2, kMkbSensorDataSize, MkbSensorBlock(flag, "Temp", "C", 1, -40, 0.1f), "T"));
    mkb.addComponent(
        Component(1, 4, kMkbSensorDataSize, MkbSensorBlock(flag, "Rate", "cpm", 0), "CNT"));
    mkb.addComponent(Component(2, 3, kMkbStatusInputDataSize,
                               MkbStatusInputBlock("Door", "open", "closed", "opened"), "DIN"));
    mkb.addComponent(Component(3, 12, kMkbTransmitterDataSize,
                               MkbTransmitterBlock(flag, "Press", "hPa", 1), "TRM"));
    MkbComponent calc = Component(
        4, 15, 0, MkbCalculatorBlock(flag, "Sum", "x", 0, {{0, 0}, {1, 0}}, {1, 1, 0}), "CALC");
    calc.HardwareCapability = MkbCalculatorCapability(2, 3);
    mkb.addComponent(calc);
    mkb.addComponent(Component(5, 13, 6, MkbBytes(40), "PLS"));
}

void AddRecords(MkbBuilder& mkb, int count)
{
    const std::uint8_t flag = mkb.byteOrder();
    for (int i = 0; i < count; ++i) {
        MkbDataRecord record;
        record.Time = {std::uint16_t(i), 30, 10, 2, 1, 2024};
        record.Gps = {1, 51.5f, 'N', 7.5f, 'E', 100, 'M', 2};
        record.Bytes = {{0, MkbSensorData(flag, 2000 + i, 10, 190, 210)},
                        {1, MkbSensorData(flag, 100 + i, 1, 0, 0)},
                        {2, MkbStatusInputData(flag, 30, 30, i)},
                        {3, MkbTransmitterData(flag, 1013.0f * 4, 4, 1010, 1015)}};
        mkb.addDataRecord(record);
    }
}

// A spectrometer of 128 stored channels in `mode`, two records with counts in the alpha regions
// and the auxiliary sums set; with `extended` also its peak list.
MkbBuilder SpectrometerFile(std::uint8_t deviceType, std::uint16_t revision, std::uint8_t mode,
                            bool extended, std::uint64_t format)
{
    MkbBuilder mkb(deviceType);
    const std::uint8_t flag = mkb.byteOrder();
    MkbSpectrometer s;
    s.ADCResolution = 1; // 128 ADC channels over 2000 mV: 0.2 mV per keV reaches 9200 keV
    s.EnergyGain = 0.2f;
    s.Mode = mode;
    s.Constants = {1, 2, 3, 5, 5, 5, 5, 0.1f, 0.02f};
    MkbComponent c =
        Component(1, 6, 16 + 4 * 128 + 24, MkbSpectrometerBlock(flag, revision, s), "SPEC");
    c.Revision = revision;
    c.HardwareCapability = format;
    if (extended) {
        c.Availability = 0x81;
        c.ExtConfiguration =
            MkbPeakListBlock(flag, 2, 0, {{"Cs137", 662, 85.1f, 0}, {"K40", 1461, 10.7f, 0}});
    }
    mkb.addComponent(c);
    mkb.addRecordHeaderForAllComponents();
    for (int i = 0; i < 2; ++i) {
        MkbSpectrum spectrum;
        spectrum.SampleTime = 600;
        spectrum.DeadTimeMs = 1500;
        spectrum.Channels.assign(128, 1);
        for (int channel : {72, 81, 92, 108})
            spectrum.Channels[std::size_t(channel)] = 100 * (i + 1) + channel;
        spectrum.Sums = {20 * 600, 50 * 600, 30, 40, 50, 60};
        MkbDataRecord record;
        record.Time = {0, std::uint16_t(10 * i), 10, 2, 1, 2024};
        record.Bytes[1] = MkbSpectrumData(flag, spectrum);
        mkb.addDataRecord(record);
    }
    return mkb;
}

bool Write(const QDir& folder, const char* name, const MkbBuilder& mkb)
{
    const bool ok = mkb.writeFile(folder.filePath(QString::fromLatin1(name)));
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", name);
    return ok;
}

// Files that once made the reader fail.
bool WriteFaultFiles(const QDir& folder)
{
    bool ok = true;

    // Device type 2 announcing a 200-byte block (and its extended block) in 127-byte records:
    // the bytes beyond the record were read from outside it.
    MkbBuilder older(2);
    MkbComponent announced =
        Component(0, 3, kMkbStatusInputDataSize,
                  MkbStatusInputBlock("Door", "open", "closed", "opened"), "DIN");
    announced.ConfigurationBlockSize = 200;
    announced.Availability = 0x81;
    announced.ExtConfiguration = MkbBytes(127, 0x22);
    older.addComponent(announced);
    older.addRecordHeaderForAllComponents();
    MkbDataRecord record;
    record.Bytes[0] = MkbStatusInputData(older.byteOrder(), 5, 6, 7);
    older.addDataRecord(record);
    ok = Write(folder, "older_block_above_127_bytes.mkb", older) && ok;

    // A counter whose exponential characteristic overflows in the second of three samples: one
    // bad sample made the whole file unreadable.
    MkbBuilder overflow(4);
    overflow.addComponent(Component(0, 4, kMkbSensorDataSize,
                                    MkbSensorBlock(1, "Rate", "cpm", 1, 0, 1, 2, 1.0f), "CNT"));
    overflow.addRecordHeaderForAllComponents();
    for (std::int32_t sum : {1, 2000, 3}) {
        MkbDataRecord sample;
        sample.Time = {0, std::uint16_t(sum % 60), 10, 2, 1, 2024};
        sample.Bytes[0] = MkbSensorData(1, sum, 1, 0, std::uint16_t(sum));
        overflow.addDataRecord(sample);
    }
    ok = Write(folder, "overflowing_sample.mkb", overflow) && ok;
    return ok;
}

// Spectrometers of the gamma, aerosol and therapy modes with 128 stored channels: a line per
// peak, peak lists of 2 and 7 entries and the count byte 9, zero peak widths and constants that
// are not numbers.
bool WriteGammaSeeds(const QDir& folder)
{
    constexpr std::uint64_t kFormat = MkbSpectrumFormat(3, 1, 5); // 1024 ADC channels, 128 stored
    constexpr std::int32_t kSize = 16 + 4 * 128 + 24;
    struct Seed
    {
        const char* name;
        std::uint8_t mode;
        std::uint16_t revision;
        std::uint8_t peakCount;
        std::uint8_t peakMode;
        float constant;     // every calibration constant
        std::uint8_t width; // of the NaI peaks
    };
    const Seed seeds[] = {{"gamma_mode2.mkb", 2, 7, 0, 0, 1, 0},
                          {"gamma_mode3.mkb", 3, 7, 0, 0, 1, 0},
                          {"gamma_mode5.mkb", 5, 8, 0, 0, 1, 40},
                          {"gamma_mode6_zero_width.mkb", 6, 7, 0, 0, 1, 0},
                          {"gamma_mode7.mkb", 7, 14, 0, 0, 1, 0},
                          {"gamma_mode8_two_peaks.mkb", 8, 7, 2, 0, 1, 0},
                          {"gamma_mode8_count_9.mkb", 8, 7, 9, 1, 1, 0},
                          {"gamma_mode8_nan.mkb", 8, 7, 7, 2, std::nanf(""), 0},
                          {"gamma_mode8_zero_width.mkb", 8, 7, 7, 0, 0, 0},
                          {"gamma_mode9.mkb", 9, 7, 0, 0, 1, 0},
                          {"gamma_mode10_nan.mkb", 10, 7, 0, 0, std::nanf(""), 0},
                          {"gamma_mode11.mkb", 11, 7, 3, 0, 1, 0}};
    const std::vector<MkbPeak> peaks(7, MkbPeak{QStringLiteral("K"), 400, 10.7f, 0});
    bool ok = true;
    for (const Seed& seed : seeds) {
        MkbBuilder mkb(3);
        MkbSpectrometer s;
        s.EnergyGain = 2;
        s.Mode = seed.mode;
        s.DetectorType = 1;
        s.DoseRateCal = 100;
        s.Constants.fill(seed.constant);
        s.Constants[8] = MkbPackedPeak(400, 50, 100);
        s.ReferenceEfficiency = seed.constant;
        s.NaIPeaks = {{QStringLiteral("K"), 400, seed.width, 50, 50},
                      {QStringLiteral("none"), 0, seed.width, 50, 50}};
        MkbComponent c = Component(0, 6, kSize, MkbSpectrometerBlock(0, seed.revision, s), "SPEC");
        c.Revision = seed.revision;
        c.HardwareCapability = kFormat;
        c.Availability = 0x81;
        c.ExtConfiguration = MkbPeakListBlock(0, seed.peakCount, seed.peakMode, peaks);
        mkb.addComponent(c);
        mkb.addRecordHeaderForAllComponents();
        MkbSpectrum spectrum;
        spectrum.SampleTime = 60;
        spectrum.TotalCountsAlpha = 100;
        spectrum.TotalCountsBeta = 100;
        spectrum.Channels = MkbGammaChannels(128, 5, 0, 3, {{400, 10, 2000}});
        spectrum.Sums = {1, 2, 3, 4, 5, 6};
        MkbDataRecord record;
        record.Bytes[0] = MkbSpectrumData(0, spectrum);
        mkb.addDataRecord(record);
        ok = Write(folder, seed.name, mkb) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <seed folder> [<fault folder>]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    for (std::uint8_t deviceType : {1, 2, 3, 4}) {
        MkbBuilder mkb(deviceType);
        AddComponents(mkb);
        mkb.addRecordHeaderForAllComponents();
        AddRecords(mkb, 2);
        mkb.addRecordHeader(0b110);
        AddRecords(mkb, 1);
        const QByteArray name = QStringLiteral("logger_type%1.mkb").arg(deviceType).toLatin1();
        ok = Write(folder, name.constData(), mkb) && ok;
    }

    // Device type 4: a 300-byte configuration block and a data record spanning three records.
    MkbBuilder wide(4);
    MkbComponent wideInputs =
        Component(1, 3, 273, MkbStatusInputBlock("Pump", "on", "off", "started"), "DIN");
    wideInputs.ConfigurationBlockSize = 300;
    wide.addComponent(wideInputs);
    wide.addRecordHeaderForAllComponents();
    wide.addDataRecord({});
    wide.addRawRecord(0xAA);
    ok = Write(folder, "wide_record.mkb", wide) && ok;

    // Device type 2: an extended configuration block and a slot above 31.
    MkbBuilder extended(2);
    MkbComponent withExtension = Component(
        40, 3, kMkbStatusInputDataSize, MkbStatusInputBlock("Alarm", "on", "off", "raised"), "DIN");
    withExtension.Availability = 0x81;
    withExtension.ExtConfiguration = MkbBytes(84, 0x11);
    extended.addComponent(withExtension);
    extended.addRecordHeaderForAllComponents();
    extended.addDataRecord({});
    ok = Write(folder, "extended_block.mkb", extended) && ok;

    // Spectrometers: the modes 0, 1 and 4 across their revisions, in both byte orders, one
    // with its peak list and one whose format announces more channels than the record holds.
    const std::uint64_t format = MkbSpectrumFormat(1, 1, 2);
    ok = Write(folder, "spectrometer_mode1_rev25.mkb", SpectrometerFile(4, 25, 1, false, format)) &&
         ok;
    ok = Write(folder, "spectrometer_mode0_rev15_peaks.mkb",
               SpectrometerFile(3, 15, 0, true, format)) &&
         ok;
    ok = Write(folder, "spectrometer_mode4_rev19.mkb", SpectrometerFile(2, 19, 4, false, format)) &&
         ok;
    ok = Write(folder, "spectrometer_too_long.mkb",
               SpectrometerFile(4, 20, 0, false, MkbSpectrumFormat(1, 6, 2))) &&
         ok;

    ok = WriteGammaSeeds(folder) && ok;

    if (argc == 3)
        ok = WriteFaultFiles(QDir(QString::fromLocal8Bit(argv[2]))) && ok;
    return ok ? 0 : 1;
}
