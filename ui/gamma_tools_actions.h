#pragma once
// The gamma detector tools of the main window: the one tools window, created with the window
// (its calibration folder is set up when it first opens), opened by a basic-data window's
// Calibrate button, transferring through the window's instrument services, and applying a new
// configuration to a copy of the shown data file, read back into a new card.

#include "ui/main_controller.h"

class TBasicDataWindow;
class TCalibrationToolForm;
class TGammaCalibrationForm;
struct TComponentInformation;

class TGammaToolsActions : public TMainController
{
    Q_OBJECT

public:
    explicit TGammaToolsActions(TMainWindowHost& host);

    TGammaCalibrationForm& tools() const { return *tools_; }
    // The energy calibration tool, created on first use and kept for the run: its spectrum,
    // markers, library and points stay from one calibration to the next.
    TCalibrationToolForm& calibrationTool();

    // The window's Calibrate button opens the tools for the value it shows.
    void connectBasicDataWindow(TBasicDataWindow& window);

    // The copy of the active data set with the component replaced, placed as a new data set that
    // is not saved yet; false (and the reason shown) when nothing was applied.
    bool UpdateComponentInformation(const TComponentInformation& ComponentInformation);

private:
    TGammaCalibrationForm* tools_;
    TCalibrationToolForm* calibrationTool_ = nullptr;
};
