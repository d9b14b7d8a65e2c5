#pragma once
// The main window's Export and Print: the text export and the printout of the diagram on the
// active page's active card; and the one track style dialog that a double click on a track of
// any card's diagram opens.

#include "ui/main_controller.h"
#include "ui/settings_cache_stores.h"

class TTrackStyleDialog;

class TDiagramActions : public TMainController
{
    Q_OBJECT

public:
    explicit TDiagramActions(TMainWindowHost& host);

    TTrackStyleDialog& trackStyleDialog() const { return *trackStyleDialog_; }

private:
    TCachedTrackStyles trackStyles_;
    TTrackStyleDialog* trackStyleDialog_;
};
