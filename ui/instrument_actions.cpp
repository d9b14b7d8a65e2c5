#include "ui/instrument_actions.h"

// An operation pumps events (read-out progress, modal dialogs) and the communication window is
// not modal, so refresh ticks, choices and triggers can arrive while it runs. The instrument
// actions and the chooser stay disabled from the before-signal to the after-signal, and a handler
// that still runs then starts nothing: a second operation inside the first would reserve and
// talk to an instrument that is being served.

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/platform/environment.h"
#include "core/text/format.h"
#include "instrument/instrument_commands.h"
#include "instrument/instrument_session.h"
#include "instrument/readout.h"
#include "instrument/windows/instrument_list_frame.h"
#include "instrument/windows/users_manager.h"
#include "ui/data_file_dialogs.h"
#include "ui/instrument_services.h"
#include "ui/logic/data_readout.h"
#include "ui/logic/get_data_flow.h"
#include "ui/logic/instrument_actions.h"
#include "ui/logic/workspace.h"
#include "ui/logic/workstation.h"
#include "ui/settings_cache_stores.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMetaObject>
#include <QToolBar>
#include <algorithm>
#include <system_error>

namespace {

const QString kContext = QStringLiteral("TV4Main");

// The instruments this program works with: family 5 types 1 to 15, family 6 types 1 to 31.
const QString kDeviceFilter =
    QStringLiteral("[{\"family\": 5, \"type\": list(range(1, 16))},{\"family\": 6, \"type\": "
                   "list(range(1, 32))}]");
const QString kDefaultZfdIp = QStringLiteral("[::1]");
const QString kDefaultZfdPort = QStringLiteral("8008");
// Extra room of the drop-down list beside its widest entry.
constexpr int kDropDownMargin = 16;

// A user or host name the system refuses to tell leaves that part of the identity empty.
QString LowerOrEmpty(QString (*name)())
{
    try {
        return name().toLower();
    } catch (const std::system_error& error) {
        DebugOutput(DebugArea::Ui, QString::fromLocal8Bit(error.what()));
        return QString();
    }
}

} // namespace

TInstrumentActions::TInstrumentActions(TMainWindowHost& host) : TMainController(host)
{
    QMainWindow& window = host.window();
    window.addToolBarBreak();
    QToolBar* holder = window.addToolBar(QStringLiteral("iLInstrumentList"));
    holder->setObjectName(QStringLiteral("iLInstrumentListBar"));
    holder->setMovable(false);
    holder->toggleViewAction()->setVisible(false);
    iLInstrumentListFrame = new TfrmInstrumentList(services().instruments.instrumentList, holder);
    iLInstrumentListFrame->setObjectName(QStringLiteral("iLInstrumentListFrame"));
    iLInstrumentListFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    holder->addWidget(iLInstrumentListFrame);
    // Until the registration service's client has started there is nothing to choose.
    iLInstrumentListFrame->setEnabled(false);

    TInstrumentOperations& operations = services().instruments.operations;
    connect(&operations, &TInstrumentOperations::beforeExecute, this,
            [this] { this->host().DisableDeviceActions(); });
    connect(&operations, &TInstrumentOperations::afterExecute, this, [this] {
        if (instrumentListReady_) {
            // A service that fails now must not leave the actions disabled for good.
            try {
                services().instruments.instrumentList.timerTimer();
            } catch (const std::exception& error) {
                DebugOutput(DebugArea::Ui, QString::fromLocal8Bit(error.what()));
            }
        }
        this->host().AfterDeviceOperation(instrumentChoice());
    });
    connectActions();
}

void TInstrumentActions::detachFromWindow()
{
    TInstrumentServices& instruments = services().instruments;
    // The window started the refresh; without it nobody shows the list.
    instruments.instrumentList.timer().stop();
    if (instruments.communication.parentWidget() == &host().window())
        instruments.communication.setParent(nullptr, instruments.communication.windowFlags());
}

void TInstrumentActions::initInstrumentList()
{
    if (instrumentListReady_)
        return;
    TInstrumentServices& instruments = services().instruments;
    TInstrumentList& list = instruments.instrumentList;

    _App.App = MakeInstanceId(QString());
    _App.User = LowerOrEmpty(&GetWindowsUserName);
    _App.Host = LowerOrEmpty(&GetDnsHostName);
    QString ip;
    QString port;
    const bool configured = instruments.getZfdValues(ip, port, _App.App);
    list.timer().stop();
    list.ZfdIp = configured ? ip : kDefaultZfdIp;
    list.ZfdPort = configured ? port : kDefaultZfdPort;
    list.App = Format(QStringLiteral("%s - %s - %s"), {_App.App, _App.User, _App.Host});
    list.DevFilter = kDeviceFilter;
    connect(&list, &TInstrumentList::changed, this, &TInstrumentActions::OnListChange);
    // After the frame's own handler has marked the chosen entry.
    connect(iLInstrumentListFrame->combo(), &QComboBox::activated, this,
            [this] { UpdateDeviceActions(); });

    // The timer runs during the first device list, so that the answer Abort to the service's
    // question (which stops it) is seen: the program then goes on without instruments.
    list.timer().start();
    try {
        list.Initialize(*instruments.python);
        instrumentListReady_ = list.timer().isActive();
    } catch (const std::exception& error) {
        // No client package (no service installed) or no runtime: the window works without
        // instruments. The message waits until the window is up, so that the start-up is never
        // held by it.
        list.timer().stop();
        const QString reason = QString::fromLocal8Bit(error.what());
        DebugOutput(DebugArea::Ui, QStringLiteral("initInstrumentList: ") + reason);
        QMetaObject::invokeMethod(
            &host().window(),
            [reason] {
                showMessageText(
                    Format(translate(kContext,
                                     "The registration service client could not be started, "
                                     "so no instrument can be reached in this session.%s%s"),
                           {QStringLiteral("\n\n"), reason}),
                    MessageIcon::Error);
            },
            Qt::QueuedConnection);
    }
    instruments.communication.setParent(&host().window(), instruments.communication.windowFlags());
    evaluateDeviceActions();
}

TInstrumentChoice TInstrumentActions::instrumentChoice() const
{
    TInstrumentChoice choice;
    const TInstrumentList& list = services().instruments.instrumentList;
    const TInstrumentCombo& combo = list.combo();
    choice.HasEntries = instrumentListReady_ && !combo.entries.empty();
    if (const TComboEntry* chosen = combo.selectedEntry())
        choice.SelectedState = chosen->icon;
    const QStringList marked = list.markedIds();
    const std::vector<int> states = list.markedStates();
    choice.HasMarked = !marked.isEmpty();
    choice.FirstMarkedState = states.empty() ? 0 : states.front();
    if (choice.HasMarked) {
        const TfrmTOVRLogin* login = services().instruments.loginWindows.window(marked.front());
        choice.FirstMarkedLoginStored = login && !login->IsClear();
    }
    // What the reservation switched off, not what the running operation did: after the operation
    // the frame would otherwise count as switched off and stay so for good.
    choice.FrameEnabled = list.combo().enabled;
    choice.ClockSetAutomatically = services().instruments.isClockSetAutomatically();
    return choice;
}

void TInstrumentActions::evaluateDeviceActions()
{
    host().UpdateDeviceActions(instrumentChoice());
}

void TInstrumentActions::UpdateDeviceActions()
{
    if (instrumentListReady_)
        services().instruments.instrumentList.timerTimer();
    evaluateDeviceActions();
}

void TInstrumentActions::applyChooserState()
{
    iLInstrumentListFrame->setEnabled(instrumentListReady_ &&
                                      !host().actionState().operationRunning() &&
                                      host().actionState().frameEnabled());
}

void TInstrumentActions::OnListChange()
{
    QComboBox* combo = iLInstrumentListFrame->combo();
    const TInstrumentCombo& model = services().instruments.instrumentList.combo();
    if (combo->count() == 0 || model.entries.empty())
        return;
    int width = combo->width();
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    const TComboEntry* chosen = model.selectedEntry();
    const int state = chosen ? chosen->icon : 0;
    if (state != _lastState) {
        _lastState = state;
        UpdateDeviceActions();
    }
    if (width != cbbsize) {
        combo->view()->setMinimumWidth(width + kDropDownMargin);
        cbbsize = width;
    }
}

void TInstrumentActions::connectActions()
{
    const std::pair<const char*, TInstrumentAction> callbacks[] = {
        {"AcGetData", [this](const TInstrumentSession& s) { return getDataCallback(s); }},
        {"acDelete", [](const TInstrumentSession& s) { return ClearDataAction(s.exchange()); }},
        {"AcStart",
         [this](const TInstrumentSession& s) {
             return StartAction(s.exchange(), services().instruments.startSampling);
         }},
        {"AcStop", [](const TInstrumentSession& s) { return StopAction(s.exchange()); }},
        {"acTime",
         [](const TInstrumentSession& s) {
             return SetClockAction(s.exchange(), environment().now());
         }},
        {"acManageUsers", [this](const TInstrumentSession& s) { return manageUsersCallback(s); }},
        {"acUserClear",
         [this](const TInstrumentSession& s) {
             services().instruments.loginWindows.clearLogin(s.devId());
             return kResultOk;
         }},
    };
    for (const auto& [name, callback] : callbacks) {
        QAction* target = action(name);
        onAction(name,
                 [this, target, callback = callback] { executeOnInstrument(target, callback); });
    }
}

void TInstrumentActions::executeOnInstrument(QAction* sender, const TInstrumentAction& callback)
{
    // A trigger that arrives while an operation runs (from its event pumping, a queued shortcut)
    // starts nothing.
    if (!instrumentListReady_ || host().actionState().operationRunning())
        return;
    services().instruments.operations.ExecuteOnInstruments(&services().instruments.instrumentList,
                                                           callback, sender, QString());
}

std::uint8_t TInstrumentActions::getDataCallback(const TInstrumentSession& session)
{
    TInstrumentServices& instruments = services().instruments;
    TCommandExchange& exchange = session.exchange();
    const QString devId = session.devId();

    TGetDataSteps steps;
    steps.readModuleID = [&exchange](TTOVR_ModuleID& moduleID) {
        std::uint8_t err = 0;
        ReadModuleID(exchange, kModuleIdWithVersion, moduleID, err);
        return err;
    };
    steps.readModuleInfo = [&exchange](TTOVR_ModuleInfo& moduleInfo) {
        std::uint8_t err = 0;
        ReadModuleInfo(exchange, moduleInfo, err);
        return err;
    };
    steps.readOut = [this, &instruments, &exchange, devId](QString& lastFile) {
        TReadOutSteps readOut;
        readOut.isConnected = [&instruments, devId] {
            return instruments.instrumentList.isConnected(devId);
        };
        readOut.askPeriod = instruments.askPeriod;
        readOut.readAll = [&instruments, &exchange](const QString& fileName, int mode,
                                                    const TRealTime& from, const TRealTime& to,
                                                    std::uint8_t& err) {
            return ReadAllData(exchange, instruments.communication, instruments.temporaryFolder,
                               mode, from, to, err, fileName);
        };
        readOut.styler = CachedTrackStyler(services().settingsCache);
        return LoadDataFromCard(instruments.temporaryFolder, environment().now(), readOut,
                                lastFile);
    };
    steps.place = [this](const std::vector<TTOVR_FileContent>& list) {
        workspace().openData(list, true);
    };
    steps.askTarget = SaveTargetDialog(services().dataFileDialogs);
    steps.closeCardShowing = [this](const QString& file) { closeCardShowing(file); };
    return RunGetData(_lastFile, steps);
}

void TInstrumentActions::closeCardShowing(const QString& file)
{
    const TWorkspaceDataSet* shown = workspace().activeEntry();
    if (shown && shown->Data.Source != fstNone && shown->Data.filename == file)
        workspace().removeDataSet(shown->Id);
}

std::uint8_t TInstrumentActions::manageUsersCallback(const TInstrumentSession& session)
{
    TCommandExchange& exchange = session.exchange();
    TTOVR_ModuleID moduleID;
    std::uint8_t error = kResultOk;
    ReadModuleID(exchange, kModuleIdWithVersion, moduleID, error);
    if (error != kResultOk) {
        ShowResultMessage(error);
        return error;
    }
    QPointer<TusersManager>& form = _userManager[session.devId()];
    if (!form) {
        form = TusersManager::CreateForm(exchange, session.devId(), moduleID.Language,
                                         static_cast<std::uint8_t>(moduleID.ByteOrder));
        form->setParent(&host().window(), form->windowFlags());
    }
    form->exec();
    return kResultOk;
}
