/*
 * Runs a modal editor as a loop between a form of controls and the logic object that holds the
 * field values. Open lets the logic read a slot, then copies its fields into the controls. A
 * user's change goes through the form's Changed callback to the logic, after which the whole form
 * is filled again, so the screen follows the logic. OK closes the dialog only when the logic
 * refuses no field.
 */
#include "modules/windows/component_editor_window.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace {

constexpr int kButtonWidth = 100;

} // namespace

// editor_ must stay declared before form_: members are built in declaration order, and form_ keeps
// a reference to the fields that editor_ gives out.
TComponentEditorWindow::TComponentEditorWindow(std::unique_ptr<TComponentEditor> editor,
                                               const char* context, const char* cancelCaption,
                                               const char* okCaption, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), main_(new QVBoxLayout(this)),
      buttons_(new QHBoxLayout), form_(new TFieldForm(this, editor_->Fields())),
      cancelButton_(new QPushButton(translate(QStringLiteral("*"), cancelCaption), this)),
      okButton_(new QPushButton(translate(QStringLiteral("*"), okCaption), this))
{
    setObjectName(QString::fromLatin1(context));
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    okButton_->setObjectName(QStringLiteral("OkButton"));
    cancelButton_->setFixedWidth(kButtonWidth);
    okButton_->setFixedWidth(kButtonWidth);
    okButton_->setDefault(true);
    main_->addLayout(form_->Layout());
    main_->addStretch(1);
    buttons_->addStretch(1);
    buttons_->addWidget(cancelButton_);
    buttons_->addWidget(okButton_);
    main_->addLayout(buttons_);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(okButton_, &QPushButton::clicked, this, &TComponentEditorWindow::okClick);
    // The hook comes last so that a derived window sees controls that already match the logic. The
    // reload cannot call back in here, because the form stays silent while it loads.
    form_->Changed = [this](const QString& control) {
        editor_->FieldChanged(control);
        reload();
        changed(control);
    };
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);
}

TComponentEditorWindow::~TComponentEditorWindow()
{
    // The controls outlive the logic they report to while QWidget deletes them.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->removeEventFilter(this);
    // editor_ is destroyed before the base class deletes the form and its controls, so the
    // callback that uses it is cleared first.
    form_->Changed = nullptr;
}

bool TComponentEditorWindow::Open(TTOVR_Configuration& configuration, int componentIndex)
{
    // The logic opens first because the caption and the field values come from it. The size is
    // adjusted last, since filling the form can show or hide rows.
    if (!editor_->Open(configuration, componentIndex))
        return false;
    setWindowTitle(editor_->Caption());
    reload();
    opened();
    adjustSize();
    return true;
}

bool TComponentEditorWindow::Edit(TTOVR_Configuration& configuration, int componentIndex)
{
    return Open(configuration, componentIndex) && exec() == QDialog::Accepted;
}

void TComponentEditorWindow::SetViewOnly()
{
    okButton_->hide();
    okButton_->setDefault(false);
}

void TComponentEditorWindow::opened() {}

void TComponentEditorWindow::changed(const QString&) {}

void TComponentEditorWindow::reload()
{
    form_->Load();
}

void TComponentEditorWindow::limitTextLengths()
{
    for (const TEditorField& field : editor_->Fields().Table()) {
        // A Max of 0 or less sets no limit here, and the edit keeps Qt's own. With a Max of 16 the
        // seventeenth character is not taken.
        if (field.Type != TFieldType::Text || field.Max <= 0)
            continue;
        if (auto* edit = form_->ControlAs<QLineEdit>(QString::fromLatin1(field.Control)))
            edit->setMaxLength(int(field.Max));
    }
}

void TComponentEditorWindow::showMarkers(const TEditMarkers& markers)
{
    form_->ShowMarkers(markers);
    okButton_->setEnabled(markers.OkEnabled());
    okButton_->setToolTip(markers.OkHint());
    // Qt sends the status tip as an event when the pointer enters the button, and event() puts it
    // in the status bar if there is one.
    okButton_->setStatusTip(markers.OkHint());
    cancelButton_->setToolTip(markers.CancelHint());
    cancelButton_->setStatusTip(markers.CancelHint());
}

QStatusBar* TComponentEditorWindow::addStatusBar()
{
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    main_->addWidget(statusBar_);
    return statusBar_;
}

bool TComponentEditorWindow::event(QEvent* event)
{
    if (statusBar_ && event->type() == QEvent::StatusTip) {
        statusBar_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool TComponentEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Entering and leaving a field may rewrite it (a "0" emptied, a number shown again).
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QString control = watched->objectName();
        if (event->type() == QEvent::FocusIn)
            editor_->FieldEntered(control);
        else
            editor_->FieldLeft(control);
        // The form rewrites an edit only if its text differs, so the caret stays put when the
        // logic changed nothing. The focus event still goes on to the edit afterwards.
        reload();
    }
    return QDialog::eventFilter(watched, event);
}

void TComponentEditorWindow::okClick()
{
    const std::optional<TRefusedField> refused = editor_->Ok();
    if (!refused) {
        accept();
        return;
    }
    MessageRequest request;
    request.caption = windowTitle();
    request.text = refused->Message;
    request.icon = MessageIcon::Warning;
    dialogService().showMessage(request);
    // An unknown name gives null, and the focus then stays where it is.
    if (QWidget* control = form_->Control(refused->Control))
        control->setFocus();
}
