/*
 * Gives an editor window its template buttons, template drop-down and status bar. A file comes
 * from chooseTemplate, which builds a dialog request out of the component's template extension and
 * the template folder, or from the drop-down; the editor's TTemplateEditing interface then saves
 * or loads it. Opening the window, a changed control, a marker click and a load all go through
 * showState, which brings the markers and the OK and Cancel buttons in line with the editor.
 */
#include "modules/windows/template_editor_window.h"

#include "core/dialogs/file_proposals.h"
#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

} // namespace

// The base class receives the editor first, so Editor() can already be used for templates_. The
// cast to a reference throws std::bad_cast when the editor does not implement TTemplateEditing.
TTemplateEditorWindow::TTemplateEditorWindow(std::unique_ptr<TComponentEditor> editor,
                                             const char* context,
                                             const std::vector<QString>& markerControls,
                                             QWidget* parent)
    : TComponentEditorWindow(std::move(editor), context, "Cancel", "OK", parent),
      templates_(dynamic_cast<TTemplateEditing&>(Editor())),
      saveButton_(new QPushButton(shared("Save As Template"), this)),
      loadButton_(new QToolButton(this)), templateMenu_(new QMenu(loadButton_)),
      statusBar_(new QStatusBar(this))
{
    saveButton_->setObjectName(QStringLiteral("btnTemplateSave"));
    loadButton_->setObjectName(QStringLiteral("btnLoad"));
    loadButton_->setText(shared("Load"));
    loadButton_->setPopupMode(QToolButton::MenuButtonPopup);
    loadButton_->setMenu(templateMenu_);
    templateMenu_->setObjectName(QStringLiteral("pmTemplateList"));
    // Both are inserted at position 0, which leaves Load as the first button and Save As Template
    // as the second.
    buttons_->insertWidget(0, saveButton_);
    buttons_->insertWidget(0, loadButton_);
    statusBar_->setSizeGripEnabled(false);
    main_->addWidget(statusBar_);
    Form().AddMarkers(markerControls);
    // A click on a marker reverts its row in the editor; the controls are then refilled and the
    // markers redrawn, since the revert may change what OK allows.
    Form().MarkerClicked = [this](int row) {
        templates_.Revert(row);
        reload();
        showState();
    };
    connect(saveButton_, &QPushButton::clicked, this, &TTemplateEditorWindow::btnTemplateSaveClick);
    connect(loadButton_, &QToolButton::clicked, this, &TTemplateEditorWindow::btnLoadClick);
    connect(templateMenu_, &QMenu::aboutToShow, this, &TTemplateEditorWindow::pmTemplateListPopup);
}

void TTemplateEditorWindow::opened()
{
    showState();
}

void TTemplateEditorWindow::changed(const QString&)
{
    showState();
}

// Qt sends a StatusTip event as the mouse enters a widget or menu entry with a tip. It is shown in
// this window's own bar and ends here; other events go on to the base class.
bool TTemplateEditorWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        statusBar_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return TComponentEditorWindow::event(event);
}

// The single place where the editor's markers reach the window. It has to run after the editor's
// state changes, or OK would stay enabled or disabled by the old state.
void TTemplateEditorWindow::showState()
{
    const TEditMarkers& markers = templates_.Markers();
    Form().ShowMarkers(markers);
    OkButton()->setEnabled(markers.OkEnabled());
    OkButton()->setToolTip(markers.OkHint());
    OkButton()->setStatusTip(markers.OkHint());
    CancelButton()->setToolTip(markers.CancelHint());
    CancelButton()->setStatusTip(markers.CancelHint());
}

std::optional<QString> TTemplateEditorWindow::chooseTemplate(bool save)
{
    const TTOVR_Configuration& configuration = Editor().Configuration();
    const int index = Editor().ComponentIndex();
    const QString extension = ComponentTemplateExtension(configuration, index);
    // TemplateFolder may be unset, and calling an empty std::function would throw; an empty folder
    // then stands for "none".
    const QString folder = TemplateFolder ? TemplateFolder() : QString();
    FileRequest request;
    request.kind = save ? FileDialogKind::Save : FileDialogKind::Open;
    request.caption = save ? shared("Save As Template") : shared("Load");
    // For an extension "abc" the filter ends in " (*.abc)|*.abc|", as arg() replaces both places.
    request.filter = shared("Component template") + QStringLiteral(" (*.%1)|*.%1|").arg(extension);
    request.defaultSuffix = extension;
    const QString proposal =
        save ? EnsureExtension(ComponentTemplateProposal(
                                   configuration, index,
                                   Editor().Fields().Text(templates_.TemplateNameControl())),
                               extension)
             : QString();
    // Without a folder the bare proposal is used. For a load the proposal is empty, so the initial
    // name is just the folder.
    request.initialName = folder.isEmpty() ? proposal : QDir(folder).filePath(proposal);
    return dialogService().askFileName(request);
}

void TTemplateEditorWindow::btnTemplateSaveClick()
{
    const std::optional<QString> fileName = chooseTemplate(true);
    if (!fileName)
        return;
    QString message;
    if (!templates_.SaveTemplate(*fileName, message))
        showMessageText(message, MessageIcon::Error, windowTitle());
}

void TTemplateEditorWindow::btnLoadClick()
{
    if (const std::optional<QString> fileName = chooseTemplate(false))
        loadTemplate(*fileName);
}

void TTemplateEditorWindow::loadTemplate(const QString& fileName)
{
    QString message;
    const TTemplateLoad outcome = templates_.LoadTemplate(fileName, message);
    // Done even after a failed or incomplete load, so that the controls and markers match the
    // editor before the message appears.
    reload();
    showState();
    if (outcome != TTemplateLoad::Loaded)
        showMessageText(
            message, outcome == TTemplateLoad::Failed ? MessageIcon::Error : MessageIcon::Warning,
            windowTitle());
}

void TTemplateEditorWindow::pmTemplateListPopup()
{
    templateMenu_->clear();
    const QString folder = TemplateFolder ? TemplateFolder() : QString();
    // The menu stays empty here. Going on would list the program's current directory, which is
    // what QDir takes an empty path to mean.
    if (folder.isEmpty())
        return;
    const QString extension =
        ComponentTemplateExtension(Editor().Configuration(), Editor().ComponentIndex());
    // The entries load from the folder they were listed from.
    const QDir directory(folder);
    for (const QString& name :
         directory.entryList({QStringLiteral("*.") + extension}, QDir::Files, QDir::Name)) {
        // The caption stops at the first point, so "a.1.ext" and "a.2.ext" both read "a"; the tips
        // tell them apart.
        QAction* action = templateMenu_->addAction(name.section(QLatin1Char('.'), 0, 0));
        action->setToolTip(name);
        action->setStatusTip(name);
        const QString path = directory.filePath(name);
        connect(action, &QAction::triggered, this, [this, path] {
            // A file deleted after the menu opened is passed over without a message.
            if (QFileInfo::exists(path))
                loadTemplate(path);
        });
    }
}
