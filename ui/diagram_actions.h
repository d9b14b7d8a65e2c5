#pragma once
// The main window's Export and Print: the text export and the printout of the diagram on the
// active page's active card.

#include "ui/main_controller.h"

class TDiagramActions : public TMainController
{
    Q_OBJECT

public:
    explicit TDiagramActions(TMainWindowHost& host);
};
