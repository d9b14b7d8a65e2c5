#pragma once
// The status input configuration editor (component type 3): every row with its changed and
// error markers, OK only while something changed and nothing is wrong, a status bar with the
// hint under the mouse, and component templates. Loading a template fills the controls only; the
// user confirms with OK.

#include "modules/status_input_editor.h"
#include "modules/windows/component_editor_window.h"
#include "modules/windows/template_buttons.h"

class TDIN_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TDIN_ConfigurationWindow(QWidget* parent = nullptr);

    TDinEditor& StatusInput() { return static_cast<TDinEditor&>(Editor()); }
    TTemplateButtons& Templates() { return *templates_; }

protected:
    void opened() override;
    void changed(const QString& control) override;

private:
    TTemplateButtons* templates_;
};
