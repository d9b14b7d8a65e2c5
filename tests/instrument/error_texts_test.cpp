// The older error texts: text, kind and buttons of each code, and the user's answer coming back.

#include "instrument/error_texts.h"
#include "tests/support/scripted_dialog_service.h"

#include <gtest/gtest.h>

namespace {

// Checks what ShowErrorDialog puts on screen for a code, and that the user's answer is its return
// value. Each row gives the code and the caller's text, then the text, icon and buttons expected
// in the dialog. A scripted dialog service stands in for the screen: it records every message and
// returns either a queued answer or Ok.
struct Case
{
    int code;
    QString text;
    QString shown;
    MessageIcon icon;
    unsigned buttons;
};

// The buttons of a message are a set of flags in an unsigned number, so a single button is
// converted before it is compared.
constexpr unsigned kOk = static_cast<unsigned>(MessageButton::Ok);

TEST(ErrorTexts, TextKindAndButtonsOfEachCode)
{
    // The caller's text is treated in three ways: code 0 shows it as it is, 64 adds it after its
    // own text, and 2 and 3 drop it. Codes 3 and 269 have no text, yet they still open an error
    // dialog with an empty message.
    const std::vector<Case> cases = {
        {0, QStringLiteral("from the caller"), QStringLiteral("from the caller"),
         MessageIcon::Information, kOk},
        {0, QString(), QString(), MessageIcon::Information, kOk},
        {2, QStringLiteral("ignored"),
         QStringLiteral("No response! Instrument connected? Cable OK?"), MessageIcon::Error, kOk},
        {32, QString(),
         QStringLiteral("The natural order of timestamps in sequent records seems to be disturbed. "
                        "You might have "
                        "put the clock back, forgotten to set the clock or your instrument might "
                        "be defective. Use "
                        "the campaigns to display the chart properly!"),
         MessageIcon::Warning, kOk},
        {64, QStringLiteral("x.mkb"),
         QStringLiteral("Unable to open file! Wrong file format! x.mkb"), MessageIcon::Error, kOk},
        {128, QString(),
         QStringLiteral("The timestamp of the received record points to a date or time that cannot "
                        "exist. Your "
                        "instrument might be defective."),
         MessageIcon::Error, MessageButton::Ok | MessageButton::Ignore},
        {259, QString(),
         QStringLiteral("The periods defined in your iCal file are all outside the period of your "
                        "measuring data. "
                        "The file will be ignored."),
         MessageIcon::Warning, kOk},
        {266, QString(), QStringLiteral("Cancelled by user"), MessageIcon::Information, kOk},
        {268, QString(), QStringLiteral("Cannot access the COM port."), MessageIcon::Error, kOk},
        {3, QStringLiteral("ignored"), QString(), MessageIcon::Error, kOk},
        {269, QString(), QString(), MessageIcon::Error, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new service for each row keeps the message count at 1. It has to exist before the call
        // that it records.
        ScriptedDialogService dialogs;
        EXPECT_EQ(ShowErrorDialog(c.code, c.text), MessageButton::Ok);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const MessageRequest& shown = dialogs.messages().front();
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.buttons);
    }
}

TEST(ErrorTexts, TheUsersAnswerComesBack)
{
    ScriptedDialogService dialogs;
    // The answer is queued first because the call returns only once it has one. Code 128 is the
    // row that offers Ignore.
    dialogs.queueAnswer(MessageButton::Ignore);
    EXPECT_EQ(ShowErrorDialog(128, QString()), MessageButton::Ignore);
}

} // namespace
