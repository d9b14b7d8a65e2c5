/*
 * Ties the gamma tools window to the rest of the program through callbacks. A card's diagram
 * reports each basic-data window it creates, and that window's calibrate callback opens the tools
 * with the instrument, component, track and value. The tools call back for an energy calibration,
 * or to apply a changed component. Applying writes the component to a copy of the active data file
 * and opens that copy as a further data set.
 */
#include "ui/gamma_tools_actions.h"

#include "basicdata/windows/basic_data_window.h"
#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "diagram/windows/diagram_panel.h"
#include "instrument/windows/gamma_calibration_form.h"
#include "spectrometry/windows/calibration_tool_form.h"
#include "ui/instrument_page.h"
#include "ui/instrument_services.h"
#include "ui/logic/calibrated_copy.h"
#include "ui/logic/file_opening.h"
#include "ui/logic/workspace.h"
#include "ui/settings_cache_stores.h"

#include <QDir>
#include <QMainWindow>
#include <QStatusBar>

TGammaToolsActions::TGammaToolsActions(TMainWindowHost& host)
    : TMainController(host), tools_(new TGammaCalibrationForm(&host.window()))
{
    TInstrumentServices& instruments = services().instruments;
    // The tools window keeps pointers into the instrument services, and the availability check
    // holds a reference to them, so the services must outlive its use.
    tools_->TransferAccess.Operations = &instruments.operations;
    tools_->TransferAccess.List = &instruments.instrumentList;
    tools_->TransferAccess.IsAvailable = [&instruments](const QString& devId) {
        return instruments.instrumentList.isAvailable(devId);
    };
    tools_->OnApplyNewConfigEvent = [this](const TComponentInformation& component) {
        return UpdateComponentInformation(component);
    };
    tools_->OnEnergyCalibration = [this](const TCalSpectrum& spectrum, std::uint8_t coeffSet,
                                         TPolynomCoefficients& energy,
                                         TPolynomCoefficients& sigma) {
        return calibrationTool().Calibrate(spectrum, coeffSet, energy, sigma);
    };
    // The hook has two stages because a basic-data window may not exist yet when its card appears:
    // the diagram calls back once it has created one.
    followCards([this](TFileCard* card) {
        card->Diagram()->basicDataWindowCreated = [this](TBasicDataWindow& window) {
            connectBasicDataWindow(window);
        };
    });
}

TCalibrationToolForm& TGammaToolsActions::calibrationTool()
{
    // The main window is the parent and deletes the form. The pointer is not cleared anywhere
    // here, so the form must not delete itself when closed.
    if (!calibrationTool_)
        calibrationTool_ = new TCalibrationToolForm(&host().window());
    return *calibrationTool_;
}

void TGammaToolsActions::connectBasicDataWindow(TBasicDataWindow& window)
{
    window.onCalibrate = [this](const QString& deviceId, const TTOVR_ModuleID& module,
                                const TComponentInformation& component, const TTrack& track,
                                const TTrackValue& value) {
        tools_->CalibrateGammaProbe(deviceId, module, component, track, value);
    };
}

bool TGammaToolsActions::UpdateComponentInformation(
    const TComponentInformation& ComponentInformation)
{
    const TTOVR_FileContent shown = workspace().activeDataSet();
    // The component goes into a copy of a file, so a data set without a source or a file name has
    // nothing to copy from.
    if (shown.Source == fstNone || shown.filename.isEmpty()) {
        showMessageText(translate(QStringLiteral("TV4Main"),
                                  "There is no data file to apply the configuration to."),
                        MessageIcon::Warning);
        return false;
    }
    const QString copy = CalibratedCopyName(shown.filename, services().instruments.temporaryFolder);
    QString error;
    // On failure the reason is shown and the workspace stays as it was.
    if (!WriteDataFileWithComponent(shown.filename, copy, ComponentInformation, error)) {
        showMessageText(error, MessageIcon::Error);
        return false;
    }
    // A copy in the temporary folder is an unsaved data set: the user keeps it by saving it.
    workspace().openData(
        {OpenMkbFileByName(copy, fstDevice, CachedTrackStyler(services().settingsCache))}, true);
    // Its card shows the read-out's times, not the file: the status bar says where it is.
    host().window().statusBar()->showMessage(
        Format(translate(QStringLiteral("TV4Main"), "Calibrated copy written to: %s"),
               {QDir::toNativeSeparators(copy)}));
    // The result returns to the tools window through OnApplyNewConfigEvent; true means that the
    // copy was written.
    return true;
}
