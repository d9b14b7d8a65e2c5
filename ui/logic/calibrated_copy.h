#pragma once
// A data file with a component's configuration replaced: the gamma detector tools apply a new
// spectrometer configuration to a copy of the shown data file, never to the file itself. The
// copy has the component's information record (revision and availability) and its configuration
// records patched, an extended-configuration record added where the new availability announces
// one; every other record is copied unchanged.

#include "core/model/records.h"

#include <QString>

// Writes the copy through a temporary file, so that a failed write leaves no partial file.
// False, with the reason in `error`, when the source cannot be read or does not hold the
// component's slot, the instrument keeps its configuration in chunks (an extended block has no
// place there), or the copy cannot be written.
bool WriteDataFileWithComponent(const QString& sourceFile, const QString& targetFile,
                                const TComponentInformation& component, QString& error);

// "<name>-calibrated.mkb" in the folder, with " (2)", " (3)" ... before the extension while
// such a file exists.
QString CalibratedCopyName(const QString& sourceFile, const QString& folder);
