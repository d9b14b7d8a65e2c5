/*
 * Wraps single instrument commands for the user: ask where needed, send, report the outcome. The
 * same result code goes to ShowResultMessage and to the caller, so the box and the return value
 * agree.
 */
#include "ui/logic/instrument_actions.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/platform/dialog_service.h"
#include "core/text/datetime_text.h"
#include "instrument/instrument_commands.h"

namespace {

const QString kContext = QStringLiteral("TV4Main");

} // namespace

std::uint8_t ClearDataAction(TCommandExchange& exchange)
{
    MessageRequest request;
    request.caption = translate(kContext, "Clear card memory");
    request.text = translate(kContext, "You really want to clear data?");
    request.icon = MessageIcon::Warning;
    request.buttons = MessageButton::Yes | MessageButton::No;
    // With No as the default, a stray Enter key does not erase the memory.
    request.defaultButton = MessageButton::No;
    // Any answer but Yes returns the success code without a message, so a result of 0 does not
    // prove that the memory was cleared.
    if (dialogService().showMessage(request) != MessageButton::Yes)
        return kResultOk;
    std::uint8_t err = 0;
    ClearDataMemory(exchange, err);
    ShowResultMessage(err, translate(kContext, "Card memory cleared!"));
    return err;
}

std::uint8_t StartAction(TCommandExchange& exchange, const TStartSampling& startSampling)
{
    QString cycleName;
    std::uint8_t err = 0;
    // The call fills in cycleName, so the message can only be put together afterwards.
    startSampling(exchange, cycleName, err);
    ShowResultMessage(err, translate(kContext, "Cycle") + QStringLiteral(" \"") + cycleName +
                               QStringLiteral("\" ") + translate(kContext, "started"));
    return err;
}

std::uint8_t StopAction(TCommandExchange& exchange)
{
    std::uint8_t err = 0;
    StopMeasurement(exchange, err);
    ShowResultMessage(err, translate(kContext, "Cycle stopped"));
    return err;
}

std::uint8_t SetClockAction(TCommandExchange& exchange, TDateTime now)
{
    TTOVR_ModuleID moduleID;
    std::uint8_t err = 0;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleID, err);
    if (err != kResultOk) {
        ShowResultMessage(err);
        return err;
    }
    // The command and the message both use `now`, so the time shown is the time sent, however long
    // the exchange takes.
    const DateTimeParts parts = DecodeDateTime(now);
    // The parts run from second up to year. All six have the same type, so arguments in the wrong
    // order would still compile.
    SetRealTimeClock(exchange, moduleID.ByteOrder, std::uint16_t(parts.second),
                     std::uint16_t(parts.minute), std::uint16_t(parts.hour),
                     std::uint16_t(parts.day), std::uint16_t(parts.month),
                     std::uint16_t(parts.year), err);
    ShowResultMessage(err, translate(kContext, "Clock set to: ") + TimeToStr(now) +
                               QStringLiteral(" ") + DateToStr(now));
    return err;
}
