/*
 * Connects two reusable windows, recent values and the component list, to reads over the
 * instrument link. Menu actions and window callbacks arrive here. The component list and single
 * values go through execute, which hands a callback to the access routine and shows a failing
 * result; the recent-values window gets its callbacks here and works on the access routine itself.
 * Reads can let events through, so entry points first check whether an operation is already
 * running. Windows are filled after a successful read, from data collected in local variables.
 */
#include "ui/live_value_actions.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/platform/debug_output.h"
#include "core/text/format.h"
#include "instrument/instrument_session.h"
#include "instrument/windows/component_list.h"
#include "instrument/windows/recent_values.h"
#include "modules/windows/component_editing.h"
#include "ui/data_file_dialogs.h"
#include "ui/instrument_services.h"
#include "ui/logic/main_action_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <typeinfo>

namespace {

const QString kContext = QStringLiteral("TV4Main");
const QString kListContext = QStringLiteral("TTOVRComponentList");

// showMessage only schedules painting. The repaint makes the text visible at once, even when the
// following read keeps the event loop waiting.
void ShowStatus(QStatusBar* bar, const QString& text)
{
    bar->showMessage(text);
    bar->repaint();
}

} // namespace

TLiveValueActions::TLiveValueActions(TMainWindowHost& host) : TMainController(host)
{
    // Both windows are children of the main window, which deletes them; this class keeps plain
    // pointers. They are created before the callbacks and actions that use them are registered.
    QMainWindow& window = host.window();
    recentValues_ = new TRecentValues(services().instruments.operations, &window);
    componentList_ = new TTOVRComponentList(&window);

    // The window obtains the session and passes it in; these callbacks supply the reading itself
    // and report progress on both status bars.
    recentValues_->ValueScanRequest = [this](TRecentValues&, const TInstrumentSession& session,
                                             std::vector<TValue>& values) {
        return ScanRecentValues(session.exchange(), progress(true), values);
    };
    recentValues_->ValueUpdateRequest = [this](TRecentValues& sender,
                                               const TInstrumentSession& session,
                                               const std::vector<std::size_t>& chosen) {
        // The chosen indexes refer to the sender's own value list, which is passed along and
        // updated in place.
        return ReadRecentValues(session.exchange(), progress(true), sender.Values(), chosen);
    };
    recentValues_->askCsvFile = [this](const QString& instrumentName) {
        return services().dataFileDialogs.chooseCsvTarget(instrumentName);
    };
    componentList_->setValueRequestSingle([this](TButtonValueUpdate* source, const QString& devId,
                                                 std::uint8_t component, std::uint8_t sensor,
                                                 std::uint8_t measurand, QLabel* field) {
        valueRequestSingle(source, devId, component, sensor, measurand, field);
    });
    componentList_->setComponentEditorHook([this](std::uint32_t type) -> TComponentEditorOpener {
        // The range is checked before narrowing: type 0x105 would otherwise become 0x05 and could
        // open the editor of another component type. An empty opener means the component has no
        // editor.
        if (type > 0xFF || !HasEditorWindow(static_cast<std::uint8_t>(type)))
            return {};
        return [this](const QString& devId, std::uint8_t componentIndex) {
            // The list stays usable while another operation holds the instrument link.
            if (this->host().actionState().operationRunning())
                return;
            EditComponentConfiguration(services().instruments.operations,
                                       &services().instruments.instrumentList, devId,
                                       componentIndex, componentList_);
        };
    });

    onAction("acRecentValues", [this] { recentValuesAction(); });
    onAction("acComponentList", [this] { componentListAction(); });
}

// The returned functions hold the status bar pointers and can be called after this method has
// ended, while the windows exist.
TLiveProgress TLiveValueActions::progress(bool recentValuesToo) const
{
    QStatusBar* main = host().window().statusBar();
    QStatusBar* recent = recentValuesToo ? recentValues_->StatusBar1 : nullptr;
    TLiveProgress progress;
    progress.showText = [main, recent](const QString& text) {
        ShowStatus(main, text);
        if (recent)
            ShowStatus(recent, text);
    };
    progress.clearText = [main, recent] {
        main->clearMessage();
        if (recent)
            recent->clearMessage();
    };
    // Override cursors form a stack, so a call with true needs a matching call with false;
    // otherwise the wait cursor stays.
    progress.setBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return progress;
}

// Runs the action through the access routine and reports a failure here, so callers use the
// returned code just to decide whether to go on and must not show it again.
std::uint8_t TLiveValueActions::execute(QObject* sender, const TInstrumentAction& action,
                                        const QString& devId)
{
    const std::uint8_t result = services().instruments.operations.ExecuteOnInstruments(
        &services().instruments.instrumentList, action, sender, devId);
    if (result != kResultOk)
        ShowResultMessage(result);
    return result;
}

void TLiveValueActions::recentValuesAction()
{
    // A trigger that arrives while an operation runs starts nothing.
    if (host().actionState().operationRunning())
        return;
    TInstrumentList& list = services().instruments.instrumentList;
    const QStringList ids = list.markedIds();
    if (ids.isEmpty())
        return;
    // Disabled during the scan so that it cannot be triggered a second time.
    QAction* sender = action("acRecentValues");
    sender->setEnabled(false);
    // value(0) gives an empty name if the list of names is shorter; front() below relies on the
    // check for an empty list above.
    const QString name = list.markedNames().value(0);
    // The instrument has to be set before the scan starts, since the window is reused and may
    // still belong to the previous one.
    recentValues_->setInstrument(ids.front(), name, &list);
    recentValues_->setWindowTitle(Format(translate(kContext, "Recent Values for: %s"), {name}));
    recentValues_->btnScan->setText(translate(kContext, "Scan"));
    recentValues_->btnUpdate->setText(translate(kContext, "Update"));
    recentValues_->acScanExecute(sender);
    // Taken from the current state and not simply set to true, because the scan may have changed
    // what is allowed.
    sender->setEnabled(host().actionState().instrumentActionsEnabled());
}

void TLiveValueActions::componentListAction()
{
    if (host().actionState().operationRunning())
        return;
    execute(
        action("acComponentList"),
        [this](const TInstrumentSession& session) { return componentListCallback(session); },
        QString());
}

// Called by the access routine with an open session. The window is left alone until the whole read
// has succeeded, so a failure keeps the earlier list and its device.
std::uint8_t TLiveValueActions::componentListCallback(const TInstrumentSession& session)
{
    std::vector<TLiveComponent> components;
    std::uint8_t err = kResultOk;
    try {
        // Handling events keeps the program responsive during a long read. It also means that
        // clicks arrive in the middle of it, which is why the entry points test
        // operationRunning().
        err = ReadComponentList(
            session.exchange(), progress(false), [] { QCoreApplication::processEvents(); },
            components);
    } catch (const std::exception& error) {
        DebugOutput(DebugArea::Ui, Format(QStringLiteral("TV4Main._setRealTimeClock: (%1:s) %0:s"),
                                          {QString::fromLocal8Bit(error.what()),
                                           QString::fromLatin1(typeid(error).name())}));
        // Turns the exception into a result code, so that execute reports it like other failures.
        return kResultUnknownError;
    }
    if (err != kResultOk)
        return err;

    // The entry can be missing from the list; the title then shows an empty name and serial number
    // 0.
    const TInstrument* entry =
        services().instruments.instrumentList.connectedInstrument(session.devId());
    componentList_->setWindowTitle(
        Format(translate(kListContext, "Component list - %s, %d"),
               {entry ? entry->DevName : QString(), entry ? entry->SerialNumber : 0}));
    // The device ID and the rows are replaced together, because the update buttons must address
    // the instrument whose components are listed.
    componentList_->setDeviceID(session.devId());
    componentList_->clear();
    for (const TLiveComponent& component : components) {
        // Rows are addressed by the component's slot, not by its place in the vector. A component
        // in slot 4 with two sensors gets Test0 and Test1 under slot 4.
        componentList_->addComponent(component.Slot, component.Information);
        for (std::size_t sensor = 0; sensor < component.Sensors.size(); ++sensor)
            componentList_->addSensor(component.Slot, static_cast<std::uint8_t>(sensor),
                                      QStringLiteral("Test%1").arg(sensor),
                                      component.Sensors[sensor]);
    }
    componentList_->show();
    componentList_->raise();
    componentList_->chkHideEmpty->setChecked(true);
    // Ticked already, the box announces no change: the new panels are hidden here.
    componentList_->applyHideEmpty();
    return kResultOk;
}

void TLiveValueActions::valueRequestSingle(TButtonValueUpdate* Source, const QString& DeviceID,
                                           std::uint8_t ComponentID, std::uint8_t SensorID,
                                           std::uint8_t MeasurandID, QLabel* valueField)
{
    // A request with a missing widget, index or device is dropped without a message, as is one
    // that arrives during another operation.
    if (!Source || !valueField || ComponentID == kNoTOVRIndex || SensorID == kNoTOVRIndex ||
        MeasurandID == kNoTOVRIndex || DeviceID.isEmpty() ||
        host().actionState().operationRunning())
        return;
    QString text;
    const std::uint8_t result = execute(
        Source,
        [&](const TInstrumentSession& session) {
            // Writes to the local text by reference, which works because execute returns after the
            // action has finished.
            return ReadSingleValue(session.exchange(), ComponentID, SensorID, MeasurandID, text);
        },
        DeviceID);
    // On failure the field keeps the value it showed before.
    if (result == kResultOk)
        valueField->setText(text);
}
