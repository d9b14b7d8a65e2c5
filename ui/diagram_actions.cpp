/*
 * Routes export and print to the diagram that is active when the action fires, and gives the
 * cards' diagrams one shared track style dialog.
 */
#include "ui/diagram_actions.h"

#include "diagram/windows/diagram_panel.h"
#include "diagram/windows/track_style_dialog.h"
#include "ui/instrument_page.h"
#include "ui/main_window_context.h"

#include <QMainWindow>

// trackStyles_ has to stay declared before trackStyleDialog_, because the dialog is constructed
// with it.
TDiagramActions::TDiagramActions(TMainWindowHost& host)
    : TMainController(host), trackStyles_(host.services().settingsCache),
      trackStyleDialog_(new TTrackStyleDialog(trackStyles_, &host.window()))
{
    onAction("acExport", [this] {
        if (TDiagramPanel* diagram = this->host().ActiveDiagram())
            diagram->TextExport();
    });
    onAction("acPrint", [this] {
        if (TDiagramPanel* diagram = this->host().ActiveDiagram())
            diagram->PrintDiagram();
    });
    followCards([this](TFileCard* card) {
        TDiagramPanel* diagram = card->Diagram();
        diagram->editTrackStyle = [this, diagram](TTrack& track) {
            const TTOVR_FileContent& content = diagram->renderer().state.content;
            // Without a module configuration there is no module ID to pass on, so the edit yields
            // false and the dialog stays closed.
            return content.ModuleConfiguration &&
                   trackStyleDialog_->EditTrackStyle(content.ModuleConfiguration->TOVR_ModuleID,
                                                     track) == QDialog::Accepted;
        };
    });
}
