#include "modules/windows/status_input_window.h"

TDIN_ConfigurationWindow::TDIN_ConfigurationWindow(QWidget* parent)
    : TTemplateEditorWindow(std::make_unique<TDinEditor>(), "TDIN_ConfigurationWindow",
                            TDinEditor::MarkerControls(), parent)
{
}
