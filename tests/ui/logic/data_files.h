#pragma once
// Small data files of one instrument for the opening, placing and saving tests.

#include "tests/support/mkb/mkb_builder.h"

#include <QFile>
#include <QString>

// A logger (device type 4) with status inputs and `records` hourly data records from
// 2 January 2024 10:00; with no records the file holds the configuration alone.
inline MkbBytes DataFileBytes(std::int16_t deviceNumber, int records = 2,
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
    for (int i = 0; i < records; ++i) {
        MkbDataRecord record;
        record.Time = {0, 0, std::uint16_t(10 + i), 2, 1, 2024};
        record.Bytes[0] = MkbStatusInputData(mkb.byteOrder(), 60, 0, 1);
        mkb.addDataRecord(record);
    }
    return mkb.bytes();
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
