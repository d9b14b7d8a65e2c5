/*
 * Turns one-byte result codes into texts and message boxes. A constant table pairs failing codes
 * with source texts, and the lookups scan it from the top. A small predicate filters out the codes
 * that are not reported before the table is consulted. A text found there, or the fallback, is
 * translated in one shared context and passed to the current dialog service. Nothing here keeps
 * state between calls, so the functions can be called in any order.
 */
#include "core/model/result_codes.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"

#include <algorithm>
#include <iterator>

namespace {

// The text is also the source string handed to translate, so a reworded entry no longer matches a
// translation made for the old wording. It is decoded as Latin-1 and has to stay within that
// character set.
struct ResultMessage
{
    TResultCode code;
    const char* text;
};

// The order of rows has no effect as long as each code appears once; with a duplicate the first
// row would win. A code without a row, such as 33, falls back to kNotSpecified.
constexpr ResultMessage kResultMessages[] = {
    {kResultNoComPortAccess, "No access to COM Port! Selected port available at this PC? No access "
                             "by another application?"},
    {kResultNoResponse,
     "No response! Is the Instrument connected, picked the Right COM port? Is the Cable OK?"},
    {kResultFrameError, "Message frame error!"},
    {kResultUnexpectedResponse, "Unexpected response!"},
    {kResultFileOpenError, "Unable to open file! Wrong file format!"},
    {kResultInvalidOperation, "Invalid operation! First start or stop measurement!"},
    {kResultModemAccessFailed, "Modem access failed!"},
    {kResultInvalidCycleIndex, "Access to invalid cycle index!"},
    {kResultUnexpectedBlockId, "Unexpected Data Block ID"},
    {kResultWrongFileFormat, "Wrong file format"},
    {kResultFileSaveError, "Unable to save file"},
    {kResultMemoryCardAccessFailed, "Memory card access failed"},
    {kResultUnassignedCycle, "Access to unassigned cycle"},
    {kResultUnexpectedMessageType, "Unexpected message type"},
    {kResultUnknownError, "Unknown error"},
    {kResultNoData, "No data available"},
    {kResultNoBackgroundData, "No background data available"},
    {kResultBackgroundExportNotSupported, "Background data export not supported"},
    {kResultZigBeeCoordinatorFailed, "Access to ZigBee coordinator failed"},
    {kResultNoZigBeeInstruments, "No ZigBee instruments associated"},
    {kResultZigBeeChannelFailed, "ZigBee channel selection failed"},
    {kResultNoGpsData, "GPS data not available"},
    {kResultModemConnectionFailed,
     "Modem connection could not be established or cancelled by user"},
    {kResultTcpConnectionFailed, "TCP/IP connection could not be established or cancelled by user"},
    {kResultLaterVersionRequired, "Later version of mKestra required"},
    {kResultInvalidBusAddress, "Invalid bus address (range 1..250)"},
    {kResultMapApiKeyRequired, "To show your measurement results on embedded Google Maps, a valid "
                               "Google API key is required. "
                               "Read manual how to get the API key."},
    {kResultTransferIncomplete, "Transfer incomplete, data packet lost during transfer"},
    {kResultInvalidComponentIndex, "Invalid component index"},
    {kResultInstrumentInternalError, "TOVR internal error"},
    {kResultInvalidAlertIndex, "Invalid alert index"},
    {kResultLoginCancelled, "Login canceled by user. Too low user Level."},
    {kResultTransmissionTimeout, "Timeout on transmission link."},
};

constexpr char kNotSpecified[] = "Not specified error";

// The codes 0, 2 and 15 are kept apart from unknown codes here: without this test they would reach
// the fallback text and be reported as errors.
bool hasNoMessage(TResultCode code)
{
    return code == kResultOk || code == kResultSilent || code == kResultCancelled;
}

void showBox(const QString& caption, const QString& text, MessageIcon icon)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = static_cast<unsigned>(MessageButton::Ok);
    request.defaultButton = MessageButton::Ok;
    // The answer is dropped because OK is the only button offered.
    dialogService().showMessage(request);
}

} // namespace

QString ErrorMessageText(const QString& sourceText)
{
    return translate(QString::fromLatin1(kErrorMessageContext), sourceText);
}

bool HasOwnResultMessage(TResultCode code)
{
    // None of these codes has a row today, so the search would also give false; the test keeps
    // that answer if a row is ever added.
    if (hasNoMessage(code))
        return false;
    // Code 16 has a row and gives true. Code 33 gives false, although ResultMessageSource still
    // returns the fallback text for it.
    return std::any_of(std::begin(kResultMessages), std::end(kResultMessages),
                       [code](const ResultMessage& m) { return m.code == code; });
}

QString ResultMessageSource(TResultCode code)
{
    if (hasNoMessage(code))
        return QString();
    for (const ResultMessage& m : kResultMessages) {
        if (m.code == code)
            return QString::fromLatin1(m.text);
    }
    return QString::fromLatin1(kNotSpecified);
}

QString ResultMessageText(TResultCode code)
{
    const QString source = ResultMessageSource(code);
    // An empty source is returned as it is, so translate is not asked to look up an empty string.
    return source.isEmpty() ? source : ErrorMessageText(source);
}

void ShowResultMessage(TResultCode code, const QString& text)
{
    // Success has to be handled before hasNoMessage, which is also true for 0 and would swallow
    // the caller's text.
    if (code == kResultOk) {
        if (!text.isEmpty())
            showBox(QString(), text, MessageIcon::Information);
        return;
    }
    if (hasNoMessage(code))
        return;
    // A failing code shows its own text; the caller's text is used for code 0 only.
    showBox(ErrorMessageText(QStringLiteral("Error")), ResultMessageText(code), MessageIcon::Error);
}
