// The spectrometry tools for the German text test: their headers cannot share a file with the
// component editors' (two types of one name).
#include "spectrometry/windows/calibration_tool_form.h"
#include "spectrometry/windows/efficiency_form.h"

#include <memory>

std::unique_ptr<QWidget> MakeCalibrationToolForm()
{
    return std::make_unique<TCalibrationToolForm>();
}

std::unique_ptr<QWidget> MakeEfficiencyForm()
{
    return std::make_unique<TEfficiencyForm>();
}
