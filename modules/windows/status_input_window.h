#pragma once
// The status input configuration editor (component type 3): every row with its changed and
// error markers, OK only while something changed and nothing is wrong, and component templates
// (TTemplateEditorWindow).

#include "modules/status_input_editor.h"
#include "modules/windows/template_editor_window.h"

class TDIN_ConfigurationWindow : public TTemplateEditorWindow
{
    Q_OBJECT

public:
    explicit TDIN_ConfigurationWindow(QWidget* parent = nullptr);

    TDinEditor& StatusInput() { return static_cast<TDinEditor&>(Editor()); }
};
