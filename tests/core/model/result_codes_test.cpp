/*
 * Checks how a result code becomes a message box or no box at all. ShowResultMessage receives no
 * dialog object, so a ScriptedDialogService has to exist before the call to record what would be
 * shown. Failing codes show their own text, success shows the caller's text, and the silent codes
 * show nothing. ResultMessageText is compared alongside, so the text lookup and the dialog cannot
 * drift apart.
 */
#include "core/model/result_codes.h"
#include "tests/support/scripted_dialog_service.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(ResultMessages, ShowTheMessageOfEachFailingCode)
{
    struct Case
    {
        TResultCode code;
        const char* text;
    };
    // The rows at the end cover codes without a text of their own. They sit in gaps or just past
    // listed codes, such as 42 after 41 and 79 and 81 around 80, and must reach the general text
    // rather than that of a neighbour.
    const Case cases[] = {
        {1, "No access to COM Port! Selected port available at this PC? No access by another "
            "application?"},
        {3,
         "No response! Is the Instrument connected, picked the Right COM port? Is the Cable OK?"},
        {4, "Message frame error!"},
        {5, "Unexpected response!"},
        {6, "Unable to open file! Wrong file format!"},
        {12, "Invalid operation! First start or stop measurement!"},
        {14, "Modem access failed!"},
        {16, "Access to invalid cycle index!"},
        {17, "Unexpected Data Block ID"},
        {18, "Wrong file format"},
        {19, "Unable to save file"},
        {20, "Memory card access failed"},
        {21, "Access to unassigned cycle"},
        {22, "Unexpected message type"},
        {23, "Unknown error"},
        {24, "No data available"},
        {25, "No background data available"},
        {26, "Background data export not supported"},
        {27, "Access to ZigBee coordinator failed"},
        {28, "No ZigBee instruments associated"},
        {29, "ZigBee channel selection failed"},
        {30, "GPS data not available"},
        {31, "Modem connection could not be established or cancelled by user"},
        {32, "TCP/IP connection could not be established or cancelled by user"},
        {34, "Later version of mKestra required"},
        {35, "Invalid bus address (range 1..250)"},
        {36, "To show your measurement results on embedded Google Maps, a valid Google API key is "
             "required. "
             "Read manual how to get the API key."},
        {37, "Transfer incomplete, data packet lost during transfer"},
        {38, "Invalid component index"},
        {39, "TOVR internal error"},
        {40, "Invalid alert index"},
        {41, "Login canceled by user. Too low user Level."},
        {80, "Timeout on transmission link."},
        {7, "Not specified error"},
        {11, "Not specified error"},
        {13, "Not specified error"},
        {33, "Not specified error"},
        {42, "Not specified error"},
        {79, "Not specified error"},
        {81, "Not specified error"},
        {255, "Not specified error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        // A new recorder for each case starts with no messages, so the count of one below belongs
        // to this code alone.
        ScriptedDialogService dialogs;
        ShowResultMessage(c.code, QStringLiteral("ignored caller text"));
        // front() needs at least one message, hence the assertion. A failure here leaves the whole
        // test, so the remaining codes are not tried.
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const MessageRequest& shown = dialogs.messages().front();
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text));
        EXPECT_EQ(shown.caption, QStringLiteral("Error"));
        // The buttons are compared as a whole number, so an extra button beside Ok would also
        // fail.
        EXPECT_EQ(shown.buttons, static_cast<unsigned>(MessageButton::Ok));
        EXPECT_EQ(ResultMessageText(c.code), QString::fromLatin1(c.text));
    }
}

TEST(ResultMessages, SuccessShowsOnlyTheCallersTextUntranslated)
{
    ScriptedDialogService dialogs;
    // Success with an empty text opens no box, so a caller with nothing to report can pass an
    // empty string.
    ShowResultMessage(kResultOk, QString());
    EXPECT_TRUE(dialogs.messages().empty());
    ShowResultMessage(kResultOk, QStringLiteral("Error"));
    ShowResultMessage(kResultOk, QStringLiteral("12 values written"));
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{QStringLiteral("Error"), QStringLiteral("12 values written")}));
    // The first message has the text "Error" but came with the success code: the icon follows the
    // code, not the wording.
    EXPECT_NE(dialogs.messages().front().icon, MessageIcon::Error);
}

TEST(ResultMessages, SilentCodesShowNothing)
{
    ScriptedDialogService dialogs;
    // Unlike success, these codes suppress even a text given by the caller. Their lookup result is
    // empty and not the general "Not specified error".
    for (const TResultCode code : {kResultSilent, kResultCancelled}) {
        ShowResultMessage(code, QString());
        ShowResultMessage(code, QStringLiteral("some text"));
        EXPECT_TRUE(ResultMessageText(code).isEmpty());
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(ResultMessageText(kResultOk).isEmpty());
}
