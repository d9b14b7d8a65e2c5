#pragma once
// "*.i2c" files: one I2C sensor configuration of 1384 bytes, little-endian, texts as length byte
// plus up to 255 characters in Windows-1252. Padding and the bytes behind each text are written
// as zeros; the two bytes of a channel that no editor interprets are kept.

#include "evaluation/i2c_sensor_configuration.h"
#include "modules/record_file.h"

#include <QByteArray>
#include <QString>
#include <optional>

constexpr int kI2cFileSize = 1384;

QByteArray EncodeI2cFile(const TI2cSensorConfiguration& configuration);
// No value for fewer than 1384 bytes.
std::optional<TI2cSensorConfiguration> DecodeI2cFile(const QByteArray& bytes);

// On failure `configuration` keeps its content.
TRecordFileError LoadI2cFile(const QString& path, TI2cSensorConfiguration& configuration);
TRecordFileError SaveI2cFile(const QString& path, const TI2cSensorConfiguration& configuration);
