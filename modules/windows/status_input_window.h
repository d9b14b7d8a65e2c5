#pragma once
// The status input configuration editor (component type 3): every row with its changed and
// error markers, OK only while something changed and nothing is wrong, and component templates:
// "Save As Template", "Load" and the drop-down of the templates in the template folder. Loading
// fills the controls only; the user confirms with OK.

#include "modules/status_input_editor.h"
#include "modules/windows/component_editor_window.h"

#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

class TDIN_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TDIN_ConfigurationWindow(QWidget* parent = nullptr);

    // The folder of the user's templates: the dialogs start there and the drop-down lists it.
    std::function<QString()> TemplateFolder;

    TDinEditor& StatusInput() { return static_cast<TDinEditor&>(Editor()); }

    void btnTemplateSaveClick();
    void btnLoadClick();
    // Fills the drop-down with the templates of the folder.
    void pmTemplateListPopup();
    QMenu* TemplateMenu() const { return templateMenu_; }

protected:
    void opened() override;
    void changed(const QString& control) override;
    // The status bar shows the hint under the mouse.
    bool event(QEvent* event) override;

private:
    std::optional<QString> chooseTemplate(bool save);
    void loadTemplate(const QString& fileName);
    void showState();

    QPushButton* saveButton_;
    QToolButton* loadButton_;
    QMenu* templateMenu_;
    QStatusBar* statusBar_;
};
