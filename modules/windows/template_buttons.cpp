/*
 * Runs the Save As Template and Load buttons and the template drop-down for a component editor
 * window. File names come from the installed central dialogs or from the drop-down, and the actual
 * saving and loading is left to the hooks the window supplied. The dialog and the drop-down share
 * loadTemplate, so both refresh the window and report problems alike. The dialogs must be
 * installed before a window builds its buttons, because their enabled state is set in the
 * constructor.
 */
#include "modules/windows/template_buttons.h"

#include "core/dialogs/quelt_dialogues.h"
#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "modules/windows/component_editor_window.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

// Returns a reference to the pointer itself, so InstallTemplateDialogues can assign through it; it
// is null until then.
TfrmQueltDialgues*& installedDialogues()
{
    static TfrmQueltDialgues* dialogues = nullptr;
    return dialogues;
}

} // namespace

void InstallTemplateDialogues(TfrmQueltDialgues* dialogues)
{
    installedDialogues() = dialogues;
}

TTemplateButtons::TTemplateButtons(TComponentEditorWindow& window, QBoxLayout& row, Hooks hooks)
    : QObject(&window), window_(window), hooks_(std::move(hooks)),
      saveButton_(new QPushButton(shared("Save As Template"), &window)),
      loadButton_(new QToolButton(&window)), templateMenu_(new QMenu(loadButton_))
{
    saveButton_->setObjectName(QStringLiteral("btnTemplateSave"));
    loadButton_->setObjectName(QStringLiteral("btnLoad"));
    loadButton_->setText(shared("Load"));
    loadButton_->setPopupMode(QToolButton::MenuButtonPopup);
    loadButton_->setMenu(templateMenu_);
    templateMenu_->setObjectName(QStringLiteral("pmTemplateList"));
    // Both go in at position 0, so Load, inserted last, ends up left of Save As Template.
    row.insertWidget(0, saveButton_);
    row.insertWidget(0, loadButton_);
    connect(saveButton_, &QPushButton::clicked, this, &TTemplateButtons::btnTemplateSaveClick);
    connect(loadButton_, &QToolButton::clicked, this, &TTemplateButtons::btnLoadClick);
    connect(templateMenu_, &QMenu::aboutToShow, this, &TTemplateButtons::pmTemplateListPopup);
    // Checked here once. The handlers dereference the installed dialogs without a test and rely on
    // the buttons being disabled when there are none.
    saveButton_->setEnabled(installedDialogues() != nullptr);
    loadButton_->setEnabled(installedDialogues() != nullptr);
}

std::optional<QString> TTemplateButtons::chooseTemplate(bool save)
{
    const TComponentEditor& editor = window_.Editor();
    TfrmQueltDialgues& dialogues = *installedDialogues();
    const TDialogueResult result =
        save ? dialogues.executeComponentSave(editor.ComponentIndex(), editor.Configuration(),
                                              hooks_.DisplayName())
             : dialogues.executeComponentLoad(editor.ComponentIndex(), editor.Configuration(),
                                              hooks_.DisplayName());
    if (!result.Result)
        return std::nullopt;
    return result.FileName;
}

void TTemplateButtons::btnTemplateSaveClick()
{
    const std::optional<QString> fileName = chooseTemplate(true);
    if (!fileName)
        return;
    QString message;
    if (!hooks_.Save(*fileName, message))
        showMessageText(message, MessageIcon::Error, window_.windowTitle());
}

void TTemplateButtons::btnLoadClick()
{
    if (const std::optional<QString> fileName = chooseTemplate(false))
        loadTemplate(*fileName);
}

void TTemplateButtons::loadTemplate(const QString& fileName)
{
    QString message;
    const TTemplateLoad outcome = hooks_.Load(fileName, message);
    // Runs whatever the outcome, and before the message, so the window already shows the editor's
    // state while the user reads it.
    hooks_.Loaded();
    if (outcome != TTemplateLoad::Loaded)
        showMessageText(
            message, outcome == TTemplateLoad::Failed ? MessageIcon::Error : MessageIcon::Warning,
            window_.windowTitle());
}

void TTemplateButtons::pmTemplateListPopup()
{
    // The list is rebuilt at each opening, so files added or removed in the meantime are
    // reflected.
    templateMenu_->clear();
    const TComponentEditor& editor = window_.Editor();
    const TfrmQueltDialgues& dialogues = *installedDialogues();
    // The entries load from the folder they were listed from.
    const QDir directory(dialogues.TemplateDirectory());
    for (const QString& name :
         dialogues.GetTemplateFiles(editor.ComponentIndex(), editor.Configuration())) {
        // "pump.v2.ext" appears as "pump"; names that share this part look alike, so the tips
        // carry the full file name.
        QAction* action = templateMenu_->addAction(name.section(QLatin1Char('.'), 0, 0));
        action->setToolTip(name);
        action->setStatusTip(name);
        const QString path = directory.filePath(name);
        connect(action, &QAction::triggered, this, [this, path] {
            // The file may have gone since the menu was filled; the click then does nothing.
            if (QFileInfo::exists(path))
                loadTemplate(path);
        });
    }
}
