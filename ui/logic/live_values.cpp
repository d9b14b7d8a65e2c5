/*
 * Reads measurements from an instrument request by request: a scan that builds a flat list of
 * values, a refresh of chosen entries of such a list, a component list with the raw sensor
 * answers, and a single value as text. The refresh addresses entries by their position, so the
 * list must not be rearranged after the choice is made. Result answers pass a length check before
 * their bytes are interpreted, and the first error ends the run. In the longer runs a scope object
 * resets the busy state and status text on every way out.
 */
#include "ui/logic/live_values.h"

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "core/model/decoders.h"
#include "core/model/result_codes.h"
#include "core/platform/debug_output.h"
#include "core/text/format.h"
#include "instrument/instrument_commands.h"

#include <algorithm>

namespace {

const QString kContext = QStringLiteral("TV4Main");

constexpr int kComponentIndices = 64;
constexpr int kBitControlledSlots = 32;
// Byte 0 of a result answer holds the sensor count. The component name takes the 17 bytes from 1
// to 17, and the sensor name starts right behind it at 18.
constexpr int kSensorNamePosition = 18;
constexpr int kSensorNameLimit = 34;
constexpr int kComponentNamePosition = 1;
constexpr int kComponentNameLimit = 17;

// Busy cursor and status texts for the life of one handler, whichever way it ends.
class TProgressScope
{
public:
    explicit TProgressScope(const TLiveProgress& progress) : progress_(progress)
    {
        if (progress_.setBusy)
            progress_.setBusy(true);
    }
    ~TProgressScope()
    {
        if (progress_.clearText)
            progress_.clearText();
        if (progress_.setBusy)
            progress_.setBusy(false);
    }
    // A copy would run the destructor a second time and end the busy state while the handler is
    // still working.
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

    void show(const QString& text) const
    {
        if (progress_.showText)
            progress_.showText(text);
    }

private:
    // Kept by reference, so the caller's object must outlive the scope. Any of its callbacks may
    // be empty, which is why each is tested before the call.
    const TLiveProgress& progress_;
};

// A text of an answer from `position`, at most min(answer length, limit) bytes.
QString AnswerText(const TMsgResponse& answer, std::uint32_t language, int position, int limit)
{
    // With a limit of 34, an answer length of 25 gives 25 bytes and a length of 60 gives 34; a
    // negative length gives 0.
    const int count = std::clamp(answer.Lenght, 0, limit);
    return ReadFrameString(language, ConstBytes(answer.Data), position, count);
}

bool NamedNotUsed(const QString& name)
{
    return name.toLower() == QStringLiteral("not used");
}

// An answer too short for a result (a refusal, an acknowledge) fails the request: read as a
// result, its answer code would count as sensors.
std::uint8_t ResultAnswerError(const TMsgResponse& answer, std::uint8_t err)
{
    // The length is looked at only after a successful request, so an earlier error code is passed
    // on and not replaced.
    if (err == kResultOk && answer.Lenght < kComponentResultMinLength)
        return kResultUnexpectedResponse;
    return err;
}

// One result request and the check of its answer.
TMsgResponse RequestResult(TCommandExchange& exchange, std::uint8_t component, std::uint8_t result,
                           std::uint8_t item, std::uint8_t& err)
{
    const TMsgResponse answer = RequestResultValue(exchange, component, result, item, err);
    err = ResultAnswerError(answer, err);
    return answer;
}

enum class SensorScan { Next, NextComponent };

// One sensor of the scan: its four values are appended unless it ends its component.
SensorScan ScanSensor(std::uint8_t component, std::uint8_t sensor, const TMsgResponse& current,
                      const TMsgResponse& average, std::uint32_t language,
                      std::vector<TValue>& values)
{
    // The larger count decides, so the component is given up at this point only when both answers
    // report no sensors.
    const int count = std::max(current.Data[0], average.Data[0]);
    if (count == 0)
        return SensorScan::NextComponent;
    const QString sensorName =
        AnswerText(average, language, kSensorNamePosition, kSensorNameLimit).toLower();
    // One such name ends the whole component: its later sensors are not requested at all.
    if (sensorName == QStringLiteral("not used") || sensorName == QStringLiteral("invalid"))
        return SensorScan::NextComponent;
    // The component's own name is tested with its first sensor only, since the later sensors
    // belong to the same component.
    if (sensor == 0 &&
        NamedNotUsed(AnswerText(average, language, kComponentNamePosition, kComponentNameLimit)))
        return SensorScan::NextComponent;
    const auto languageByte = static_cast<std::uint8_t>(language);
    // Kind 0 is built from the current answer, and all further kinds share the bytes of the
    // average answer. That is why two requests are enough for the values of one sensor.
    values.emplace_back(component, sensor, 0, current.Data, languageByte);
    for (std::uint8_t kind = 1; kind < kValueKindCount; ++kind)
        values.emplace_back(component, sensor, kind, average.Data, languageByte);
    // With a count of 3, sensors 0 and 1 ask for the next one, and sensor 2 ends the component
    // because 2 + 1 >= 3. This avoids a request beyond the last sensor.
    return sensor + 1 >= count ? SensorScan::NextComponent : SensorScan::Next;
}

} // namespace

// Index 5 tests bit 5 of the first mask, and index 40 tests bit 40 - 32 = 8 of the second. The
// range check has to come first, because a shift by a negative or too large amount is undefined.
bool ComponentPresent(const TTOVR_ModuleID& moduleID, int index)
{
    if (index < 0 || index >= kComponentIndices)
        return false;
    if (index < kBitControlledSlots)
        return (moduleID.ComponentAvailabilityBitControl >> index) & 1u;
    return (moduleID.ComponentAvailabilityValueControl >> (index - kBitControlledSlots)) & 1u;
}

// Appends to `values` without clearing it. After an error the values of the sensors scanned so far
// remain in the list, so the caller must look at the result code.
std::uint8_t ScanRecentValues(TCommandExchange& exchange, const TLiveProgress& progress,
                              std::vector<TValue>& values)
{
    const TProgressScope scope(progress);
    scope.show(translate(kContext, "Loading Module Identification:"));
    TTOVR_ModuleID moduleID;
    std::uint8_t err = kResultOk;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleID, err);
    if (err != kResultOk) {
        scope.show(translate(kContext, "Loading Module Identification: Failed"));
        return err;
    }
    scope.show(translate(kContext, "Loading Module Identification: Done"));
    for (int index = 0; index < kComponentIndices; ++index) {
        if (!ComponentPresent(moduleID, index))
            continue;
        const auto component = static_cast<std::uint8_t>(index);
        // The sensor count is at most 255, so the sensor index never wraps.
        for (int sensor = 0; sensor < 256; ++sensor) {
            scope.show(Format(
                translate(kContext, "Checking component for values-> Component %d, sensor: %d"),
                {index, sensor}));
            const auto sensorIndex = static_cast<std::uint8_t>(sensor);
            // Item 0 fetches the current value and item 1 the average answer. The second request
            // is sent only when the first succeeded, so a failure of the first is not overwritten.
            const TMsgResponse current = RequestResult(exchange, component, sensorIndex, 0, err);
            TMsgResponse average;
            if (err == kResultOk)
                average = RequestResult(exchange, component, sensorIndex, 1, err);
            if (err != kResultOk) {
                scope.show(translate(kContext, "Error while reading value list, Please try again"));
                return err;
            }
            if (ScanSensor(component, sensorIndex, current, average, moduleID.Language, values) ==
                SensorScan::NextComponent)
                break;
        }
    }
    return kResultOk;
}

// Each number in `chosen` is a position in `values`; one beyond the end makes at() throw. Entries
// refreshed before a failure keep their new data.
std::uint8_t ReadRecentValues(TCommandExchange& exchange, const TLiveProgress& progress,
                              std::vector<TValue>& values, const std::vector<std::size_t>& chosen)
{
    const TProgressScope scope(progress);
    scope.show(translate(kContext, "Connected to instrument"));
    for (const std::size_t index : chosen) {
        TValue& value = values.at(index);
        scope.show(
            Format(translate(kContext, "Loading Result for %s->%s->%s"),
                   {value.ComponentName(), value.SensorName(), ValueKindText(value.ValueID())}));
        std::uint8_t err = kResultOk;
        const TMsgResponse answer =
            RequestResult(exchange, static_cast<std::uint8_t>(value.ComponentID()),
                          value.SensorID(), value.ValueID(), err);
        if (err != kResultOk) {
            scope.show(
                Format(translate(kContext, "Failed to read Result %s"), {value.SensorName()}));
            return err;
        }
        // Reached only after the answer has passed its check, so a failed request leaves the
        // entry's old bytes and mark untouched.
        value.setChecked(true);
        value.setRaw(answer.Data);
        DebugOutput(DebugArea::Ui,
                    Format(QStringLiteral("Updated for %s->%s->%d"),
                           {value.ComponentName(), value.SensorName(), int(value.ValueID())}));
    }
    return kResultOk;
}

// Works in two passes: first the information records of the present components, then the results
// of those with a valid type. New entries are appended, and after an error the last one may hold
// fewer sensors than the component reported.
std::uint8_t ReadComponentList(TCommandExchange& exchange, const TLiveProgress& progress,
                               const std::function<void()>& pumpEvents,
                               std::vector<TLiveComponent>& components)
{
    const TProgressScope scope(progress);
    scope.show(translate(kContext, "Loading component list..."));
    auto configuration = std::make_unique<TTOVR_Configuration>();
    TTOVR_ModuleID& moduleID = configuration->TOVR_ModuleID;
    std::uint8_t err = kResultOk;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleID, err);
    if (err == kResultOk)
        ReadModuleInfo(exchange, configuration->TOVR_ModuleInfo, err);
    if (err != kResultOk)
        return err;

    // The record holds 62 slots, whatever count the instrument reports.
    const int slots = int(std::min<std::uint32_t>(moduleID.ComponentCount, kComponentSlots));
    // The loop index is the slot number and the availability bit at once, so an absent component
    // costs no request.
    for (int slot = 0; slot < slots; ++slot) {
        if (!ComponentPresent(moduleID, slot))
            continue;
        TComponentInformation& info = configuration->TOVR_Components[std::size_t(slot)];
        ReadComponentInformation(exchange, static_cast<std::uint8_t>(slot), info, err);
        if (err != kResultOk)
            return err;
        if (IsValidComponentType(static_cast<std::uint8_t>(info.ComponentType)))
            scope.show(Format(translate(kContext, "Loading component list -> Component %d: %s"),
                              {slot, info.ComponentName}));
        else if (slot < kBitControlledSlots)
            DebugOutput(DebugArea::Ui, Format(QStringLiteral("Invalid component %d"), {slot}));
        // Runs after each component read, which lets the caller handle pending events during a
        // long series of requests.
        if (pumpEvents)
            pumpEvents();
    }

    // This pass goes over all slots of the record, including those not read above, and judges them
    // by ComponentType alone.
    for (int slot = 0; slot < kComponentSlots; ++slot) {
        const TComponentInformation& info = configuration->TOVR_Components[std::size_t(slot)];
        const bool valid = IsValidComponentType(static_cast<std::uint8_t>(info.ComponentType));
        DebugOutput(DebugArea::Ui,
                    Format(QStringLiteral("Checking if component #%d (%s) is valid: %s   "),
                           {slot, info.ComponentName, valid ? "yes" : "no"}));
        if (!valid)
            continue;
        const auto slotIndex = static_cast<std::uint8_t>(slot);
        const TMsgResponse result = RequestComponentResult(exchange, slotIndex, err);
        // The check has to come before Data[0] is used as the sensor count, since a short answer
        // carries an answer code there.
        err = ResultAnswerError(result, err);
        if (err != kResultOk)
            return err;
        // The reference stays valid through the sensor loop because nothing more is appended to
        // `components` until the next slot.
        TLiveComponent& component = components.emplace_back();
        component.Slot = slotIndex;
        component.Information = info;
        // A count of 0 leaves the component in the list with no sensors.
        const int count = result.Data[0];
        for (int sensor = 0; sensor < count; ++sensor) {
            const TMsgResponse answer =
                RequestSensorResult(exchange, slotIndex, static_cast<std::uint8_t>(sensor), err);
            err = ResultAnswerError(answer, err);
            if (err != kResultOk)
                return err;
            component.Sensors.push_back(answer);
            scope.show(Format(
                translate(kContext,
                          "Loading component list -> Component %d: %s  -> Sensor %d of %d   "),
                {slot, info.ComponentName, sensor + 1, count}));
        }
    }
    return kResultOk;
}

// On an error `resultText` keeps what it held before, so the caller must check the returned code
// before showing it.
std::uint8_t ReadSingleValue(TCommandExchange& exchange, std::uint8_t component,
                             std::uint8_t sensor, std::uint8_t measurand, QString& resultText)
{
    std::uint8_t err = kResultOk;
    const TMsgResponse answer = RequestResult(exchange, component, sensor, measurand, err);
    if (err == kResultOk)
        resultText = DecodeComponentResultFrame(answer).ResultString;
    return err;
}
