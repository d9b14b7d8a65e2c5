/*
 * Takes an export from the user's choice to a finished file. RunTextExport checks the request,
 * asks for a file name and for leave to overwrite, then opens a TReplacingFile and lets
 * writeExport fill it. The target is replaced by the commit at the end, so a return before that
 * leaves an existing file as it was. TextExportItems runs earlier, to list the choices, and shares
 * SelectedComponent with the run.
 */
#include "exports/text_export_run.h"

#include "core/platform/dialog_service.h"
#include "core/platform/replacing_file.h"
#include "exports/kml_export.h"
#include "exports/spectrum_export_guard.h"
#include "exports/track_table_export.h"

#include <QFileInfo>
#include <optional>

namespace {

// Instruments of this device type record no positions.
constexpr std::uint32_t kDeviceTypeWithoutGps = 1;

// An empty result means that the user left the dialog without a name. Both text exports share the
// .txt suffix and filter.
std::optional<QString> askTargetFile(TTextExportKind kind)
{
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filterIndex = 1;
    if (kind == TTextExportKind::Kml) {
        request.defaultSuffix = QStringLiteral(".kml");
        request.filter = TextExportText("GIS compatible files (*.kml)|*.kml");
    } else {
        request.defaultSuffix = QStringLiteral(".txt");
        request.filter = TextExportText("Text files (*.txt)|*.txt");
    }
    return dialogService().askFileName(request);
}

// Asks only when the file exists. An answer other than Yes counts as a refusal, and No is the
// default button, so a hasty Enter does not overwrite.
bool overwriteAllowed(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    MessageRequest question;
    question.caption = TextExportText("Save file");
    question.text = TextExportText("File already exists, overwrite?");
    question.icon = MessageIcon::Warning;
    question.buttons = MessageButton::Yes | MessageButton::No;
    question.defaultButton = MessageButton::No;
    return dialogService().showMessage(question) == MessageButton::Yes;
}

// Dereferences the configuration and, for basic data, the selected track and its component without
// a check. RunTextExport has to reject requests lacking them first.
TResultCode writeExport(TTextExportKind kind, const TTextExportRequest& request,
                        const TExportFormats& formats, TExportProgress* progress, QIODevice& device)
{
    const TTOVR_ModuleID& module = request.Configuration->TOVR_ModuleID;
    const TTrackRange range{request.Tracks, request.Start, request.End, request.Shown};
    switch (kind) {
    case TTextExportKind::Tracks:
        return TextExportTracks(range, request.Configuration,
                                module.DeviceType != kDeviceTypeWithoutGps, formats, device,
                                progress);
    case TTextExportKind::BasicData:
        return ExportSpectrumGuard(TSpectrumExportInput{module, *request.SelectedComponent(),
                                                        *request.Selected, request.Start,
                                                        request.End},
                                   formats, device, progress);
    case TTextExportKind::Kml:
        break;
    }
    return CreateKmlFile(range, request.Selected, formats, device, progress);
}

} // namespace

// The pointer leads into Configuration and lives no longer than it. An index at or above
// kComponentSlots counts as having no component and is not used to read the array.
const TComponentInformation* TTextExportRequest::SelectedComponent() const
{
    if (!Configuration || !Selected || Selected->ComponentIndex >= kComponentSlots)
        return nullptr;
    return &Configuration->TOVR_Components[Selected->ComponentIndex];
}

std::vector<TTextExportItem> TextExportItems(const TTextExportRequest& request)
{
    std::vector<TTextExportItem> items;
    items.push_back({TTextExportKind::Tracks, TextExportText("Tracks as shown in the graphic")});
    const TComponentInformation* component = request.SelectedComponent();
    // A component that is not null implies a configuration and a selected track, so both can be
    // dereferenced here. Whether the track has raw data is not tested until RunTextExport.
    if (component && IsSpectrometerComponent(request.Configuration->TOVR_ModuleID, *component))
        items.push_back({TTextExportKind::BasicData,
                         TextExportText("Basic data of: ") + request.Selected->TrackValue +
                             QStringLiteral(" (") + request.Selected->TrackOrigin + u')'});
    items.push_back({TTextExportKind::Kml, TextExportText("GIS compatible KML file")});
    return items;
}

TResultCode RunTextExport(TTextExportKind kind, const TTextExportRequest& request,
                          const TExportFormats& formats, TExportProgress* progress,
                          QString& fileName, QString& reason)
{
    // Requests that cannot succeed for lack of data end here, before the user is asked for a file
    // name.
    if (!request.Configuration || !request.Tracks)
        return kResultNoData;
    if (kind == TTextExportKind::BasicData &&
        (!request.Selected || !request.Selected->BasicData || !request.SelectedComponent()))
        return kResultNoBackgroundData;
    const std::optional<QString> chosen = askTargetFile(kind);
    if (!chosen)
        return kResultCancelled;
    // Set before the overwrite question, so the caller also has the name after a refusal or an
    // error.
    fileName = *chosen;
    if (!overwriteAllowed(fileName))
        return kResultCancelled;
    if (kind == TTextExportKind::Kml &&
        request.Configuration->TOVR_ModuleID.DeviceType == kDeviceTypeWithoutGps)
        return kResultNoGpsData;

    TReplacingFile file(fileName);
    if (!file.open(reason))
        return kResultFileSaveError;
    const TResultCode result = writeExport(kind, request, formats, progress, file.device());
    // Returning without a commit drops the incomplete output, including that of a cancelled
    // export.
    if (result != kResultOk) {
        reason = file.writeError();
        return result;
    }
    // The commit can fail even though all data was written, so its result decides the outcome.
    return file.commit(reason) ? kResultOk : kResultFileSaveError;
}
