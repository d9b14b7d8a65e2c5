/*
 * Shows the message box for a numeric error code and returns the button the dialog service
 * reports. A fixed table supplies the text, the icon and the buttons, and the icon in turn decides
 * the caption. The caller's own text is used only for codes 0 and 64; with other codes it is
 * ignored.
 */
#include "instrument/error_texts.h"

#include "core/i18n/translate.h"

namespace {

// The buttons of an entry are a bit set held as unsigned, so the single enum value needs the cast.
constexpr unsigned kOk = static_cast<unsigned>(MessageButton::Ok);
constexpr int kCallerTextCode = 0;
constexpr int kFileFormatCode = 64;

// `text` is the source string handed to translate, so a change of its wording or spacing also
// changes what translations are looked up by.
struct ErrorText
{
    int code;
    const char* text;
    MessageIcon icon;
    unsigned buttons;
};

// These codes are a numbering of their own, not the result codes of the instrument commands: a
// frame error is 8 here but result 4 there, and 4 here reads "Unexpected response!". A command's
// result must therefore not be passed on unconverted.
constexpr ErrorText kErrorTexts[] = {
    {kCallerTextCode, "", MessageIcon::Information, kOk},
    {1, "Timeout on transmission link.", MessageIcon::Error, kOk},
    {2, "No response! Instrument connected? Cable OK?", MessageIcon::Error, kOk},
    {4, "Unexpected response!", MessageIcon::Error, kOk},
    {8, "Message frame error!", MessageIcon::Error, kOk},
    {16,
     "Cannot connect.The selected device might be disconnected.Refresh the device list to check!",
     MessageIcon::Error, kOk},
    {32,
     "The natural order of timestamps in sequent records seems to be disturbed. You might have put "
     "the clock "
     "back, forgotten to set the clock or your instrument might be defective. Use the campaigns to "
     "display the "
     "chart properly!",
     MessageIcon::Warning, kOk},
    {kFileFormatCode, "Unable to open file! Wrong file format! ", MessageIcon::Error, kOk},
    {128,
     "The timestamp of the received record points to a date or time that cannot exist. Your "
     "instrument might be "
     "defective.",
     MessageIcon::Error, MessageButton::Ok | MessageButton::Ignore},
    {257, "This instrument requires a later read-out software revision!", MessageIcon::Error, kOk},
    {258,
     "A corrupt set of init paramters caused a division by Zero.  Most probably your device has "
     "forgotten its init "
     "parameters and needs to be repaired.",
     MessageIcon::Error, kOk},
    {259,
     "The periods defined in your iCal file are all outside the period of your measuring data. The "
     "file will be "
     "ignored.",
     MessageIcon::Warning, kOk},
    {260, "The given file does not exist or is not a template file.", MessageIcon::Error, kOk},
    {261, "TX buffer out of range", MessageIcon::Error, kOk},
    {265, "Invalid operation! First start or stop measurement!", MessageIcon::Error, kOk},
    {266, "Cancelled by user", MessageIcon::Information, kOk},
    {267, "No access during 180 Minutes post exposure analysis!", MessageIcon::Error, kOk},
    {268, "Cannot access the COM port.", MessageIcon::Error, kOk},
};

// Its code marks the missing entry for ShowErrorDialog, so -1 must not be given to an entry of the
// table.
constexpr ErrorText kUnknownCode = {-1, "", MessageIcon::Error, kOk};

// The first match wins, so a second entry with the same code would not be reached. The reference
// points to static data and stays valid.
const ErrorText& entryOf(int code)
{
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code)
            return entry;
    }
    return kUnknownCode;
}

const QString kAnyContext = QStringLiteral("*");

// An icon other than Warning and Information gets the "Error" caption.
QString captionOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return translate(kAnyContext, "Warning");
    case MessageIcon::Information:
        return translate(kAnyContext, "Information");
    default:
        return translate(kAnyContext, "Error");
    }
}

} // namespace

MessageButton ShowErrorDialog(int code, const QString& text)
{
    const ErrorText& entry = entryOf(code);
    MessageRequest request;
    request.icon = entry.icon;
    request.caption = captionOf(entry.icon);
    request.buttons = entry.buttons;
    // Every table entry and kUnknownCode include Ok, so the default button is present in each
    // dialog.
    request.defaultButton = MessageButton::Ok;
    // An unlisted code such as 300 has been resolved to kUnknownCode and shows an error box
    // without text. Code 64 puts the caller's text directly behind the translated one; the
    // trailing space of the table text separates them.
    if (code == kCallerTextCode)
        request.text = text;
    else if (entry.code == kUnknownCode.code)
        request.text = QString();
    else
        request.text =
            translate(kAnyContext, entry.text) + (code == kFileFormatCode ? text : QString());
    // Only code 128 offers a second button, Ignore, so only there does the answer carry a choice.
    return dialogService().showMessage(request);
}
