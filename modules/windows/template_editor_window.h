#pragma once
// The frame of the editors that mark every row and keep component templates (status input,
// pulser): the rows' changed and error markers, OK only while something changed and nothing is
// wrong, a status bar with the hint under the mouse, and "Save As Template", "Load" and the
// drop-down of the templates in the template folder. Loading fills the controls only; the user
// confirms with OK.

#include "modules/component_templates.h"
#include "modules/windows/component_editor_window.h"

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

class TTemplateEditorWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    // The folder of the user's templates: the dialogs start there and the drop-down lists it.
    std::function<QString()> TemplateFolder;

    void btnTemplateSaveClick();
    void btnLoadClick();
    // Fills the drop-down with the templates of the folder.
    void pmTemplateListPopup();
    QMenu* TemplateMenu() const { return templateMenu_; }

protected:
    // `editor` implements TTemplateEditing; `markerControls` are its marker rows' controls.
    TTemplateEditorWindow(std::unique_ptr<TComponentEditor> editor, const char* context,
                          const std::vector<QString>& markerControls, QWidget* parent);

    void opened() override;
    void changed(const QString& control) override;
    // The status bar shows the hint under the mouse.
    bool event(QEvent* event) override;

private:
    std::optional<QString> chooseTemplate(bool save);
    void loadTemplate(const QString& fileName);
    void showState();

    TTemplateEditing& templates_;
    QPushButton* saveButton_;
    QToolButton* loadButton_;
    QMenu* templateMenu_;
    QStatusBar* statusBar_;
};
