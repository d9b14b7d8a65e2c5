/*
 * Takes one component through reading, editing and writing back. EditComponentConfiguration()
 * keeps the configuration as read untouched, lets the window for the component's type edit a
 * second copy, and compares the two before it asks and writes. Reading and writing are two
 * separate runs of ExecuteOnInstruments(), with the whole editing time between them. I2C sensors
 * leave this path early, because their window is filled from a decoded sensor configuration and
 * nothing is written.
 */
#include "modules/windows/component_editing.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "instrument/configuration_transfer.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_operations.h"
#include "instrument/instrument_session.h"
#include "modules/windows/analogue_input_window.h"
#include "modules/windows/calculator_window.h"
#include "modules/windows/i2c_window.h"
#include "modules/windows/pulser_window.h"
#include "modules/windows/regulator_window.h"
#include "modules/windows/status_input_window.h"
#include "modules/windows/transmitter_window.h"

#include <algorithm>
#include <iterator>

namespace {

// Each instance has the same signature and returns the base type, so the table below can hold
// plain function pointers to windows of different classes.
template <typename Window> std::unique_ptr<TComponentEditorWindow> create(QWidget* parent)
{
    return std::make_unique<Window>(parent);
}

struct TEditorWindowType
{
    std::uint8_t ComponentType;
    std::unique_ptr<TComponentEditorWindow> (*Create)(QWidget* parent);
};

// The search stops at the first match, so a second row for the same type would never be reached.
// Several types may share one window class, as the analogue inputs do.
const TEditorWindowType kEditorWindows[] = {
    {kStatusInputComponentType, create<TDIN_ConfigurationWindow>},
    {kRegulatorComponentType, create<TVREG_ConfigurationWindow>},
    {kTransmitterComponentType, create<TTRMT_ConfigurationWindow>},
    {ctAnalogue8Bit, create<TAIN_ConfigurationWindow>},
    {ctAnalogue12Bit, create<TAIN_ConfigurationWindow>},
    {ctCounter, create<TAIN_ConfigurationWindow>},
    {ctInternalSensor, create<TAIN_ConfigurationWindow>},
    {ctPulser, create<TPULSER_ConfigurationWindow>},
    {ctCalculator, create<TCALC_ConfigurationWindow>},
};

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

} // namespace

std::unique_ptr<TComponentEditorWindow> CreateEditorWindow(std::uint8_t componentType,
                                                           QWidget* parent)
{
    for (const TEditorWindowType& type : kEditorWindows) {
        if (type.ComponentType == componentType)
            return type.Create(parent);
    }
    // An I2C sensor ends here too, having no row in the table, although HasEditorWindow() returns
    // true for it. Callers must handle that type before they come here.
    return nullptr;
}

bool HasEditorWindow(std::uint8_t componentType)
{
    // I2C sensors are tested apart because their window is not created through the table.
    return componentType == ctI2cSensor ||
           std::any_of(std::begin(kEditorWindows), std::end(kEditorWindows),
                       [componentType](const TEditorWindowType& type) {
                           return type.ComponentType == componentType;
                       });
}

TResultCode EditComponentConfiguration(TInstrumentOperations& operations,
                                       TInstrumentListAccess* list, const QString& devId,
                                       int componentIndex, QWidget* parent, const TEditorRun& run)
{
    const auto read = std::make_unique<TTOVR_Configuration>();
    TResultCode code = operations.ExecuteOnInstruments(
        list,
        [&read](const TInstrumentSession& session) {
            return ReadInstrumentConfiguration(session.exchange(), *read);
        },
        nullptr, devId);
    if (code != kResultOk) {
        ShowResultMessage(code);
        return code;
    }
    // The slot count guards the array access, even if the instrument reports more components than
    // there are slots; the component count rejects slots that are not in use. With 5 components,
    // index 4 is the last one accepted.
    if (componentIndex < 0 || componentIndex >= kComponentSlots ||
        std::uint32_t(componentIndex) >= read->TOVR_ModuleID.ComponentCount) {
        ShowResultMessage(kResultInvalidComponentIndex);
        return kResultInvalidComponentIndex;
    }
    // Refers into *read, which is not changed after the first call, so the block, its size and the
    // name stay as read for the comparison and the messages below.
    const TComponentInformation& component = read->TOVR_Components[std::size_t(componentIndex)];
    if (component.ComponentType == ctI2cSensor) {
        // No encoder writes an I2C block back: its editor is the "*.i2c" file editor, opened on
        // the sensor's configuration as read, so that it can be kept in a file.
        auto configuration = std::make_unique<TI2cSensorConfiguration>();
        DecodeI2cSensorConfiguration(component, *configuration, read->TOVR_ModuleID.Language,
                                     read->TOVR_ModuleID.ByteOrder);
        TI2C_ConfigurationWindow window(parent);
        window.FillI2cConfigurationDialog(*configuration);
        window.exec();
        // Returned however the dialog was closed, since the instrument receives nothing on this
        // path.
        return kResultCancelled;
    }
    std::unique_ptr<TComponentEditorWindow> window =
        CreateEditorWindow(std::uint8_t(component.ComponentType), parent);
    if (!window) {
        showMessageText(shared("The component \"%1\" (%2) has no configuration editor.")
                            .arg(component.ComponentName,
                                 ComponentTypeName(std::uint8_t(component.ComponentType))),
                        MessageIcon::Information);
        return kResultInvalidOperation;
    }
    // The editor works on a copy: the configuration as read stays for the comparison.
    const auto edited = std::make_unique<TTOVR_Configuration>(*read);
    // On a refusal the window is never shown; the editor's own text gives the reason.
    if (!window->Open(*edited, componentIndex)) {
        showMessageText(window->Editor().Refusal(), MessageIcon::Warning);
        return kResultInvalidOperation;
    }
    // A block the write requests cannot carry would make every OK end in a failure: say so
    // before the user edits anything, and let the editor show the configuration only.
    const bool writable = ConfigurationBlockFitsWrite(read->TOVR_ModuleID.DeviceType,
                                                      component.ComponentConfigurationBlockSize);
    if (!writable) {
        showMessageText(shared("The configuration of \"%1\" (%2 bytes) is longer than this "
                               "instrument takes in one write request; it cannot be written back. "
                               "The editor shows it without OK.")
                            .arg(component.ComponentName)
                            .arg(component.ComponentConfigurationBlockSize),
                        MessageIcon::Information);
        window->SetViewOnly();
    }
    // A caller's run function replaces the modal dialog entirely, and its answer alone decides
    // whether the edit counts as confirmed.
    const bool confirmed = run ? run(*window) : window->exec() == QDialog::Accepted;
    // The same slot in the edited copy, to be held against the slot as read.
    const TComponentInformation& changed = edited->TOVR_Components[std::size_t(componentIndex)];
    // Three cases end without a question: no confirmation, a block that cannot be written, and no
    // difference in either the normal or the extended block. A value changed and then set back
    // therefore writes nothing. The writable test is needed although the window is view-only,
    // because a run function could still return true.
    if (!confirmed || !writable ||
        (changed.ComponentConfiguration == component.ComponentConfiguration &&
         changed.ExtComponentConfiguration == component.ExtComponentConfiguration))
        return kResultCancelled;

    MessageRequest ask;
    ask.caption = window->windowTitle();
    ask.text = shared("Write the changed configuration of \"%1\" to the instrument?")
                   .arg(component.ComponentName);
    ask.icon = MessageIcon::Question;
    ask.buttons = MessageButton::Yes | MessageButton::No;
    // With No as the default, pressing Enter does not write; any answer other than Yes stops here.
    ask.defaultButton = MessageButton::No;
    if (dialogService().showMessage(ask) != MessageButton::Yes)
        return kResultCancelled;

    // Declared outside the lambda because ExecuteOnInstruments() hands back only a code, while the
    // choice of message below also needs OtherInstrument.
    TWriteBackResult written;
    code = operations.ExecuteOnInstruments(
        list,
        [&](const TInstrumentSession& session) {
            written = WriteBackComponent(session.exchange(), *edited, componentIndex);
            return written.Code;
        },
        nullptr, devId);
    // Tested before the code, so that this case gets its own explanation instead of the general
    // message. The branches exclude each other, which leaves exactly one message for each outcome.
    if (written.OtherInstrument) {
        showMessageText(shared("Another instrument answers than the one the configuration was "
                               "read from; nothing was written. Open the editor again."),
                        MessageIcon::Error);
    } else if (code != kResultOk) {
        ShowResultMessage(code);
    } else {
        showMessageText(shared("The configuration of \"%1\" was written to the instrument.")
                            .arg(component.ComponentName),
                        MessageIcon::Information);
    }
    return code;
}
