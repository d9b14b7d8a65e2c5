#pragma once
// "*.calc" files: one calculator configuration of 832 bytes, little-endian, texts as length byte
// plus up to 255 characters in Windows-1252, coefficients k0..k5 as 64-bit floats. The bytes
// behind each text and the five source bytes that carry nothing are written as zeros.

#include "evaluation/calculator_configuration.h"
#include "modules/record_file.h"

#include <QByteArray>
#include <QString>
#include <optional>

constexpr int kCalculatorFileSize = 832;

QByteArray EncodeCalculatorFile(const TCalculatorConfiguration& configuration);
// No value for fewer than 832 bytes.
std::optional<TCalculatorConfiguration> DecodeCalculatorFile(const QByteArray& bytes);

// On failure `configuration` keeps its content.
TRecordFileError LoadCalculatorFile(const QString& path, TCalculatorConfiguration& configuration);
TRecordFileError SaveCalculatorFile(const QString& path,
                                    const TCalculatorConfiguration& configuration);
