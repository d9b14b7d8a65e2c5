#include "modules/windows/template_buttons.h"

#include "core/dialogs/file_proposals.h"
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

} // namespace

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
    row.insertWidget(0, saveButton_);
    row.insertWidget(0, loadButton_);
    connect(saveButton_, &QPushButton::clicked, this, &TTemplateButtons::btnTemplateSaveClick);
    connect(loadButton_, &QToolButton::clicked, this, &TTemplateButtons::btnLoadClick);
    connect(templateMenu_, &QMenu::aboutToShow, this, &TTemplateButtons::pmTemplateListPopup);
}

QString TTemplateButtons::folder() const
{
    return TemplateFolder ? TemplateFolder() : QString();
}

QString TTemplateButtons::extension() const
{
    const TComponentEditor& editor = window_.Editor();
    return ComponentTemplateExtension(editor.Configuration(), editor.ComponentIndex());
}

std::optional<QString> TTemplateButtons::chooseTemplate(bool save)
{
    const TComponentEditor& editor = window_.Editor();
    FileRequest request;
    request.kind = save ? FileDialogKind::Save : FileDialogKind::Open;
    request.caption = save ? shared("Save As Template") : shared("Load");
    request.filter =
        shared("Component template") + QStringLiteral(" (*.%1)|*.%1|").arg(extension());
    request.defaultSuffix = extension();
    const QString proposal =
        save ? EnsureExtension(ComponentTemplateProposal(editor.Configuration(),
                                                         editor.ComponentIndex(),
                                                         hooks_.DisplayName()),
                               extension())
             : QString();
    request.initialName = folder().isEmpty() ? proposal : QDir(folder()).filePath(proposal);
    return dialogService().askFileName(request);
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
    hooks_.Loaded();
    if (outcome != TTemplateLoad::Loaded)
        showMessageText(
            message, outcome == TTemplateLoad::Failed ? MessageIcon::Error : MessageIcon::Warning,
            window_.windowTitle());
}

void TTemplateButtons::pmTemplateListPopup()
{
    templateMenu_->clear();
    if (folder().isEmpty())
        return;
    // The entries load from the folder they were listed from.
    const QDir directory(folder());
    for (const QString& name :
         directory.entryList({QStringLiteral("*.") + extension()}, QDir::Files, QDir::Name)) {
        QAction* action = templateMenu_->addAction(name.section(QLatin1Char('.'), 0, 0));
        action->setToolTip(name);
        action->setStatusTip(name);
        const QString path = directory.filePath(name);
        connect(action, &QAction::triggered, this, [this, path] {
            if (QFileInfo::exists(path))
                loadTemplate(path);
        });
    }
}
