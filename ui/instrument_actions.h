#pragma once
// The main window's instrument side as a controller: the instrument chooser under the toolbar (a
// view of the services' instrument list), the reactions to the access routine's signals around
// every operation, and the instrument actions (Get Data, Delete, Start, Stop, Time, Manage Users,
// Clear Login), each run through ExecuteOnInstruments for the instrument selected in the chooser
// with the session it hands over. Each action reports its outcome once.

#include "core/model/records.h"
#include "instrument/instrument_operations.h"
#include "ui/logic/main_action_state.h"
#include "ui/main_controller.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <map>

class TInstrumentSession;
class TfrmInstrumentList;
class TusersManager;

class TInstrumentActions : public TMainController
{
    Q_OBJECT

public:
    explicit TInstrumentActions(TMainWindowHost& host);

    // Hooks the instrument list up: client identity, service address, first device list (its
    // question comes before the window shows), refresh timer. Call once, before the window is
    // first shown.
    void initInstrumentList();
    // Refreshes the instrument list at once, then re-evaluates the instrument actions.
    void UpdateDeviceActions();
    // After every change of the instrument list: drop-down width, state of the selection.
    void OnListChange();
    // What the chooser shows now, for the action state.
    TInstrumentChoice instrumentChoice() const;
    // The window applied its action state: the chooser follows it.
    void applyChooserState();
    // The window goes: the refresh stops and the communication window (which the services own)
    // leaves it before the window deletes its children.
    void detachFromWindow();

    // The instrument chooser under the toolbar.
    TfrmInstrumentList* iLInstrumentListFrame = nullptr;

private:
    void connectActions();
    void executeOnInstrument(QAction* sender, const TInstrumentAction& callback);
    void evaluateDeviceActions();
    void closeCardShowing(const QString& file);
    std::uint8_t getDataCallback(const TInstrumentSession& session);
    std::uint8_t manageUsersCallback(const TInstrumentSession& session);

    TLocalApplication _App;
    // Full path of the last temporary read-out file; cleared when Get Data starts.
    QString _lastFile;
    // The users window of each instrument id; the windows are children of the main window.
    std::map<QString, QPointer<TusersManager>> _userManager;
    int cbbsize = 0;
    int _lastState = 0;
    // The registration-service client started; without it the window has no instruments.
    bool instrumentListReady_ = false;
};
