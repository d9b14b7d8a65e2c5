#pragma once
// The pulser configuration editor (component type 13): five rows with their changed and error
// markers (a click on a changed marker brings the stored value back), OK only while something
// changed and nothing is wrong, a status bar with the hint under the mouse, and component
// templates ("Load", or a double click on the status bar). Loading a template fills the controls
// only; the user confirms with OK.

#include "modules/pulser_editor.h"
#include "modules/windows/component_editor_window.h"
#include "modules/windows/template_buttons.h"

class TPULSER_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TPULSER_ConfigurationWindow(QWidget* parent = nullptr);

    TPulserEditor& Pulser() { return static_cast<TPulserEditor&>(Editor()); }
    TTemplateButtons& Templates() { return *templates_; }

protected:
    void opened() override;
    void changed(const QString& control) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A double click on the status bar: the same as "Load".
    void statHIntDblClick();

    TTemplateButtons* templates_;
    QStatusBar* statHInt_;
};
