#pragma once
// "*.dpl" peak-list files: one 116-byte record, little-endian, names in the system code page.
// All seven slots are written, also those past the count; the count byte is kept as read.

#include "spectrometry/peak_list.h"

#include <QByteArray>
#include <QString>
#include <optional>

constexpr int kPeakListFileSize = 116;

QByteArray EncodePeakListFile(const TTOVRPeakList& list);
// No value for fewer than 116 bytes; bytes after the first record are ignored.
std::optional<TTOVRPeakList> DecodePeakListFile(const QByteArray& bytes);

enum class TPeakListFileError { None, CannotOpen, TooShort, CannotWrite };

// Reads the first record of a file; on failure `list` keeps its content.
TPeakListFileError LoadPeakListFile(const QString& path, TTOVRPeakList& list);
// Writes through a temporary file that replaces the old one only when complete: a failed save
// keeps the old file.
TPeakListFileError SavePeakListFile(const QString& path, const TTOVRPeakList& list);
