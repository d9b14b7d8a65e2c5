/*
 * Checks the two ways a dialog request gets answered. dialogService() replies without showing
 * anything, either with defaults or from the innermost living ScriptedDialogService, which also
 * records the requests. QtDialogService opens real modal boxes and blocks until they close, so
 * those tests must arrange their clicks with whenModalShown() before making the call.
 */
#include "core/dialogs/qt_dialog_service.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The caller picks the default button, so a test can tell an answer that came from the default
// from one that was clicked or queued.
MessageRequest question(MessageButton defaultButton)
{
    MessageRequest request;
    request.caption = "Confirm";
    request.text = "Overwrite the file?";
    request.icon = MessageIcon::Question;
    request.buttons = MessageButton::Yes | MessageButton::No;
    request.defaultButton = defaultButton;
    return request;
}

// Runs `act` on the modal box once it is shown.
void whenModalShown(std::function<void(QWidget*)> act)
{
    // A timer is needed because the call that opens the box does not return until it closes; the
    // box's own event loop keeps the timer firing. It tries every 10 ms until a modal widget
    // exists.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, so the action happens once. The timer is inside its own
            // signal here, so it is deleted later, not at once.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

} // namespace

TEST(DialogService, QuietDefaultAnswersWithTheDefaultButton)
{
    EXPECT_EQ(dialogService().showMessage(question(MessageButton::No)), MessageButton::No);
    // The initial text "x" is not taken as an answer: without a script the result is the same as
    // for a cancelled input.
    EXPECT_EQ(dialogService().askText({"Caption", "Name?", "x"}), std::nullopt);
}

TEST(DialogService, ScriptAnswersInOrderThenFallsBack)
{
    ScriptedDialogService script;
    script.queueAnswer(MessageButton::Yes);
    script.queueText(QString("typed"));
    script.queueText(std::nullopt);

    // Takes the one queued answer. The next call finds the queue empty and falls back to the
    // default button, No.
    EXPECT_EQ(dialogService().showMessage(question(MessageButton::No)), MessageButton::Yes);
    EXPECT_EQ(dialogService().showMessage(question(MessageButton::No)), MessageButton::No);
    showMessageText("Done", MessageIcon::Warning);
    EXPECT_EQ(dialogService().askText({"C", "P", ""}), QString("typed"));
    // This empty result was queued, while the next one is the fallback for an empty queue. They
    // look alike, so the recorded prompt "P2" is what shows that the third request arrived.
    EXPECT_EQ(dialogService().askText({"C", "P", ""}), std::nullopt);
    EXPECT_EQ(dialogService().askText({"C", "P2", ""}), std::nullopt);

    EXPECT_EQ(script.messageTexts(),
              QStringList({"Overwrite the file?", "Overwrite the file?", "Done"}));
    EXPECT_EQ(script.messages().back().icon, MessageIcon::Warning);
    // buttons is a mask that can hold several values, so the single button is cast to compare. A
    // message sent without naming buttons gets Ok.
    EXPECT_EQ(script.messages().back().buttons, static_cast<unsigned>(MessageButton::Ok));
    ASSERT_EQ(script.inputs().size(), 3u);
    EXPECT_EQ(script.inputs()[2].prompt, "P2");
    script.clear();
    EXPECT_TRUE(script.messages().empty());
}

TEST(DialogService, NestedScriptsRestoreTheOuterOne)
{
    ScriptedDialogService outer;
    {
        // Takes over from outer until the end of this block; its message must not appear in
        // outer's list.
        ScriptedDialogService inner;
        showMessageText("inner");
        EXPECT_EQ(inner.messageTexts(), QStringList{"inner"});
    }
    showMessageText("outer");
    EXPECT_EQ(outer.messageTexts(), QStringList{"outer"});
}

TEST(QtDialogService, ShowsTheRequestAndReturnsTheClickedButton)
{
    QtDialogService service;
    whenModalShown([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Confirm");
        EXPECT_EQ(box->text(), "Overwrite the file?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        // Clicks Yes although No is the default, so the returned Yes can only come from the click.
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(service.showMessage(question(MessageButton::No)), MessageButton::Yes);
}

TEST(QtDialogService, ShowsDetailsAndOwnButtonCaptions)
{
    QtDialogService service;
    whenModalShown([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->detailedText(), "section Directories missing");
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "Reparieren");
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "Abbrechen");
        box->button(QMessageBox::Cancel)->click();
    });
    MessageRequest request;
    request.text = "Repair the settings?";
    request.details = "section Directories missing";
    request.buttons = MessageButton::Yes | MessageButton::Cancel;
    // The captions are looked up by button and replace the standard ones; the result is still the
    // button's own value.
    request.buttonTexts = {{MessageButton::Yes, "Reparieren"},
                           {MessageButton::Cancel, "Abbrechen"}};
    EXPECT_EQ(service.showMessage(request), MessageButton::Cancel);
}

TEST(QtDialogService, EscapeOnAnOkBoxAnswersOk)
{
    QtDialogService service;
    whenModalShown([](QWidget* modal) {
        // sendEvent delivers at once, so an event on the stack is fine. With Ok as its only
        // button, the box takes Escape as that button.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(modal, &escape);
    });
    MessageRequest request;
    request.text = "Saved.";
    EXPECT_EQ(service.showMessage(request), MessageButton::Ok);
}

TEST(QtDialogService, InputBoxReturnsTheTextOrNothing)
{
    QtDialogService service;
    whenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "Name?");
        EXPECT_EQ(dialog->textValue(), "old");
        dialog->setTextValue("new");
        dialog->accept();
    });
    EXPECT_EQ(service.askText({"Rename", "Name?", "old"}), QString("new"));

    // A new call is needed, as each timer serves a single dialog. Rejecting yields no text at all,
    // not the "old" it was opened with.
    whenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(service.askText({"Rename", "Name?", "old"}), std::nullopt);
}
