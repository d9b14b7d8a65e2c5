#pragma once
// Small data files of one instrument for the opening, placing and saving tests.

#include "tests/support/mkb/mkb_builder.h"

#include <QFile>
#include <QString>

// A logger (device type 4) with status inputs (three tracks) and one hourly data record from
// 2 January 2024 10:00 for each position given; the status inputs of record i count 60 + i
// seconds active.
inline MkbBytes PositionedDataFileBytes(std::int16_t deviceNumber,
                                        const std::vector<MkbGps>& positions,
                                        const QString& moduleName = QStringLiteral("Cellar"))
{
    MkbBuilder mkb(4);
    mkb.module().DeviceNumber = deviceNumber;
    mkb.module().ModuleName = moduleName;
    MkbComponent inputs;
    inputs.Slot = 0;
    inputs.Type = 3;
    inputs.Name = QStringLiteral("DIN");
    inputs.DataRecordSize = kMkbStatusInputDataSize;
    inputs.Configuration = MkbStatusInputBlock(QStringLiteral("Door"), QStringLiteral("open"),
                                               QStringLiteral("closed"), QStringLiteral("opened"));
    mkb.addComponent(inputs);
    mkb.addRecordHeaderForAllComponents();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        MkbDataRecord record;
        record.Time = {0, 0, std::uint16_t(10 + i), 2, 1, 2024};
        record.Gps = positions[i];
        record.Bytes[0] = MkbStatusInputData(mkb.byteOrder(), 60 + int(i), 0, 1);
        mkb.addDataRecord(record);
    }
    return mkb.bytes();
}

// The same without positions and `records` records; with no records the file holds the
// configuration alone.
inline MkbBytes DataFileBytes(std::int16_t deviceNumber, int records = 2,
                              const QString& moduleName = QStringLiteral("Cellar"))
{
    return PositionedDataFileBytes(deviceNumber, std::vector<MkbGps>(std::size_t(records)),
                                   moduleName);
}

// The whole file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool WriteDataFile(const QString& path, std::int16_t deviceNumber, int records = 2)
{
    const MkbBytes bytes = DataFileBytes(deviceNumber, records);
    return WriteBytes(
        path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}
