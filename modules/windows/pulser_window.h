#pragma once
// The pulser configuration editor (component type 13): five rows with their changed and error
// markers (a click on a changed marker brings the stored value back), OK only while something
// changed and nothing is wrong, and component templates (TTemplateEditorWindow).

#include "modules/pulser_editor.h"
#include "modules/windows/template_editor_window.h"

class TPULSER_ConfigurationWindow : public TTemplateEditorWindow
{
    Q_OBJECT

public:
    explicit TPULSER_ConfigurationWindow(QWidget* parent = nullptr);

    TPulserEditor& Pulser() { return static_cast<TPulserEditor&>(Editor()); }
};
