#pragma once
// One-byte result codes of instrument operations, the data-file reader and the exports, and the
// messages shown for them. 0 is success; 2 and 15 (cancelled by the user) never show a message.

#include <QString>
#include <cstdint>

using TResultCode = std::uint8_t;

constexpr TResultCode kResultOk = 0;
constexpr TResultCode kResultNoComPortAccess = 1;
constexpr TResultCode kResultSilent = 2;
constexpr TResultCode kResultNoResponse = 3;
constexpr TResultCode kResultFrameError = 4;
constexpr TResultCode kResultUnexpectedResponse = 5;
constexpr TResultCode kResultFileOpenError = 6;
constexpr TResultCode kResultInvalidOperation = 12;
constexpr TResultCode kResultModemAccessFailed = 14;
constexpr TResultCode kResultCancelled = 15;
constexpr TResultCode kResultInvalidCycleIndex = 16;
constexpr TResultCode kResultUnexpectedBlockId = 17;
constexpr TResultCode kResultWrongFileFormat = 18;
constexpr TResultCode kResultFileSaveError = 19;
constexpr TResultCode kResultMemoryCardAccessFailed = 20;
constexpr TResultCode kResultUnassignedCycle = 21;
constexpr TResultCode kResultUnexpectedMessageType = 22;
constexpr TResultCode kResultUnknownError = 23;
constexpr TResultCode kResultNoData = 24;
constexpr TResultCode kResultNoBackgroundData = 25;
constexpr TResultCode kResultBackgroundExportNotSupported = 26;
constexpr TResultCode kResultZigBeeCoordinatorFailed = 27;
constexpr TResultCode kResultNoZigBeeInstruments = 28;
constexpr TResultCode kResultZigBeeChannelFailed = 29;
constexpr TResultCode kResultNoGpsData = 30;
constexpr TResultCode kResultModemConnectionFailed = 31;
constexpr TResultCode kResultTcpConnectionFailed = 32;
constexpr TResultCode kResultLaterVersionRequired = 34;
constexpr TResultCode kResultInvalidBusAddress = 35;
constexpr TResultCode kResultMapApiKeyRequired = 36;
constexpr TResultCode kResultTransferIncomplete = 37;
constexpr TResultCode kResultInvalidComponentIndex = 38;
constexpr TResultCode kResultInstrumentInternalError = 39;
constexpr TResultCode kResultInvalidAlertIndex = 40;
constexpr TResultCode kResultLoginCancelled = 41;
constexpr TResultCode kResultTransmissionTimeout = 80;

// Translation context of the result messages and of the error box caption.
inline constexpr char kErrorMessageContext[] = "TErrorMessageForm";

// The translation of a source text in the current culture (the text itself without a catalogue).
QString ErrorMessageText(const QString& sourceText);

// Whether a failing code has a message of its own (not "Not specified error").
bool HasOwnResultMessage(TResultCode code);
// The untranslated message of a failing code, "Not specified error" for codes without one;
// empty for 0, 2 and 15, which have no message of their own.
QString ResultMessageSource(TResultCode code);
// ResultMessageSource translated.
QString ResultMessageText(TResultCode code);

// Shows the code's message in a modal OK box through the dialog service. Code 0 shows `text` as
// given when it is not empty; codes 2 and 15 show nothing.
void ShowResultMessage(TResultCode code, const QString& text = QString());
