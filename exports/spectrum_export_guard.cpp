/*
 * Puts a component type check in front of the spectrum export; the list of export choices uses the
 * same check, so both agree on what a spectrometer is.
 */
#include "exports/spectrum_export_guard.h"

bool IsSpectrometerComponent(const TTOVR_ModuleID& /*moduleID*/,
                             const TComponentInformation& component)
{
    return component.ComponentType == ctSpectrometer;
}

TResultCode ExportSpectrumGuard(const TSpectrumExportInput& input, const TExportFormats& formats,
                                QIODevice& device, TExportProgress* progress)
{
    if (!IsSpectrometerComponent(input.ModuleID, input.Component))
        return kResultBackgroundExportNotSupported;
    return ExportSpectrumText(input, formats, device, progress);
}
