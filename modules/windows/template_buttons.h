#pragma once
// The template buttons of the editors that carry component templates (status input, pulser):
// "Load" with a drop-down of the templates in the template folder, and "Save As Template". The
// dialogs are the central file dialogs' component template dialogs (template folder, proposed
// name, extension of the component); the drop-down lists the template folder's templates of the
// component (caption: the name up to its first point) and loads from that same folder. A failed
// save or load, and a template that lacked entries, are reported once.
//
//     templates_ = new TTemplateButtons(*this, *buttons_, {
//         .Save = [this](const QString& file, QString& message) { return logic().SaveTemplate(file,
//         message); }, .Load = [this](const QString& file, QString& message) { return
//         logic().LoadTemplate(file, message); }, .DisplayName = [this] { return
//         Editor().Fields().Text("edtPulserName"); }, .Loaded = [this] { reload();
//         showMarkers(logic().Markers()); }});

#include "modules/component_templates.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;
class TComponentEditorWindow;
class TfrmQueltDialgues;

// The central file dialogs the template buttons run; the program installs them at start-up, and
// nullptr again before they go. Buttons made while none are installed stay disabled.
void InstallTemplateDialogues(TfrmQueltDialgues* dialogues);

class TTemplateButtons : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool(const QString& fileName, QString& message)> Save;
        std::function<TTemplateLoad(const QString& fileName, QString& message)> Load;
        // The name the save dialog proposes the file after.
        std::function<QString()> DisplayName;
        // After a load filled the fields.
        std::function<void()> Loaded;
    };

    // Puts the two buttons at the start of `row`.
    TTemplateButtons(TComponentEditorWindow& window, QBoxLayout& row, Hooks hooks);

    void btnTemplateSaveClick();
    void btnLoadClick();
    // Fills the drop-down with the templates of the folder.
    void pmTemplateListPopup();
    QMenu* TemplateMenu() const { return templateMenu_; }

private:
    std::optional<QString> chooseTemplate(bool save);
    void loadTemplate(const QString& fileName);

    TComponentEditorWindow& window_;
    Hooks hooks_;
    QPushButton* saveButton_;
    QToolButton* loadButton_;
    QMenu* templateMenu_;
};
