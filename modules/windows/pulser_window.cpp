#include "modules/windows/pulser_window.h"

namespace {

std::vector<QString> markerControls()
{
    std::vector<QString> controls;
    for (const TEditorField& field : kPulserFields)
        controls.push_back(QString::fromLatin1(field.Control));
    return controls;
}

} // namespace

TPULSER_ConfigurationWindow::TPULSER_ConfigurationWindow(QWidget* parent)
    : TTemplateEditorWindow(std::make_unique<TPulserEditor>(), "TPULSER_ConfigurationWindow",
                            markerControls(), parent)
{
}
