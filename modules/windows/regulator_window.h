#pragma once
// The regulator configuration editor (component type 8). Revision 0 shows its own input
// characteristic; later revisions show the input source, which a click on the source field
// chooses through the result picker (availability mask 32).

#include "modules/regulator_editor.h"
#include "modules/windows/component_editor_window.h"

#include <functional>

class TResultSelectionForm;

class TVREG_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TVREG_ConfigurationWindow(QWidget* parent = nullptr);

    // Picks the input source; no value when the user cancels. By default the window's own
    // result picker.
    std::function<std::optional<TResultSource>(const TTOVR_Configuration&, std::uint8_t)>
        SelectResultSource;

    TVregEditor& Regulator() { return static_cast<TVregEditor&>(Editor()); }
    // What a click on the source field does.
    void RegInputSourceEditClick();

protected:
    void changed(const QString& control) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TResultSelectionForm* picker_ = nullptr;
    const TTOVR_Configuration* configuration_ = nullptr;
};
