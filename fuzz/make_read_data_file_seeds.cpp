// Writes the seed files of fuzz_read_data_file: small data files of every device generation with
// the common component types, continuation records and several record headers.
//   make_read_data_file_seeds fuzz/seeds/read_data_file

#include "tests/support/mkb/mkb_builder.h"

#include <QDir>

#include <cstdio>

namespace {

MkbComponent Component(int slot, std::uint16_t type, std::int32_t size, MkbBytes block, const char* name)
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
    mkb.addComponent(Component(0, 2, kMkbSensorDataSize, MkbSensorBlock(flag, "Temp", "C", 1, -40, 0.1f), "T"));
    mkb.addComponent(Component(1, 4, kMkbSensorDataSize, MkbSensorBlock(flag, "Rate", "cpm", 0), "CNT"));
    mkb.addComponent(Component(2, 3, kMkbStatusInputDataSize, MkbStatusInputBlock("Door", "open", "closed", "opened"), "DIN"));
    mkb.addComponent(Component(3, 12, kMkbTransmitterDataSize, MkbTransmitterBlock(flag, "Press", "hPa", 1), "TRM"));
    MkbComponent calc = Component(4, 15, 0, MkbCalculatorBlock(flag, "Sum", "x", 0, {{0, 0}, {1, 0}}, {1, 1, 0}), "CALC");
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

bool Write(const QDir& folder, const char* name, const MkbBuilder& mkb)
{
    const bool ok = mkb.writeFile(folder.filePath(QString::fromLatin1(name)));
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", name);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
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
    MkbComponent wideInputs = Component(1, 3, 273, MkbStatusInputBlock("Pump", "on", "off", "started"), "DIN");
    wideInputs.ConfigurationBlockSize = 300;
    wide.addComponent(wideInputs);
    wide.addRecordHeaderForAllComponents();
    wide.addDataRecord({});
    wide.addRawRecord(0xAA);
    ok = Write(folder, "wide_record.mkb", wide) && ok;

    // Device type 2: an extended configuration block and a slot above 31.
    MkbBuilder extended(2);
    MkbComponent withExtension = Component(40, 3, kMkbStatusInputDataSize, MkbStatusInputBlock("Alarm", "on", "off", "raised"), "DIN");
    withExtension.Availability = 0x81;
    withExtension.ExtConfiguration = MkbBytes(84, 0x11);
    extended.addComponent(withExtension);
    extended.addRecordHeaderForAllComponents();
    extended.addDataRecord({});
    ok = Write(folder, "extended_block.mkb", extended) && ok;

    return ok ? 0 : 1;
}
