#pragma once
// Only a spectrometer's track has spectra to export.

#include "exports/spectrum_text_export.h"

bool IsSpectrometerComponent(const TTOVR_ModuleID& moduleID,
                             const TComponentInformation& component);

// ExportSpectrumText for a spectrometer's track; 26 for any other component, nothing written.
TResultCode ExportSpectrumGuard(const TSpectrumExportInput& input, const TExportFormats& formats,
                                QIODevice& device, TExportProgress* progress = nullptr);
