#include "ui/diagram_actions.h"

#include "diagram/windows/diagram_panel.h"

TDiagramActions::TDiagramActions(TMainWindowHost& host) : TMainController(host)
{
    onAction("acExport", [this] {
        if (TDiagramPanel* diagram = this->host().ActiveDiagram())
            diagram->TextExport();
    });
    onAction("acPrint", [this] {
        if (TDiagramPanel* diagram = this->host().ActiveDiagram())
            diagram->PrintDiagram();
    });
}
