#pragma once
// The instrument side that the main window works with, created once at start-up before the main
// window, in the order the parts depend on each other: the link, the command exchange with the
// login windows as its login prompt, the access routine, the communication window (which shows
// the read-out), the period and start-sampling dialogs, the registration-service client's Python
// session and the instrument list (instruments, states, reservations, the refresh timer). The
// main window and its chooser are views: they follow the signals of the access routine and the
// list, and everything here outlives them.
//
// The settings that come from the start-up data module (service address, clock flag, temporary
// folder) and the two dialogs are reached through replaceable members, so that tests can run the
// window against the simulator and the service stand-in without the program's environment.

#include "core/model/records.h"
#include "instrument/command_exchange.h"
#include "instrument/frame_transport.h"
#include "instrument/instrument_list.h"
#include "instrument/instrument_operations.h"
#include "instrument/login_registry.h"
#include "instrument/python_session.h"
#include "instrument/windows/communication_window.h"
#include "instrument/windows/login_window.h"
#include "instrument/windows/period_selection_form.h"
#include "instrument/windows/start_sampling_dialog.h"
#include "ui/logic/instrument_actions.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TDMStyleConfig;

// The period of a read-out: false when the user cancelled.
using TAskPeriod = std::function<bool(std::uint8_t& transferMode, TRealTime& from, TRealTime& to)>;

class TInstrumentServices
{
public:
    explicit TInstrumentServices(std::unique_ptr<TPythonSession> python,
                                 TFrameTimeouts timeouts = {});

    TInstrumentServices(const TInstrumentServices&) = delete;
    TInstrumentServices& operator=(const TInstrumentServices&) = delete;

    // Takes the service address, the clock flag and the temporary folder from the start-up data
    // module, which must outlive these services.
    void useStyleConfig(const TDMStyleConfig& styleConfig);

    TTcpIpConnection connection;
    TLoginRegistry logins;
    TLoginWindows loginWindows;
    TCommandExchange exchange;
    TInstrumentOperations operations;
    TDataAccessForm communication;
    TPeriodSelectionForm periodForm;
    TStartSamplingDialog startSamplingDialog;
    std::unique_ptr<TPythonSession> python;
    // After the Python session: it releases what it still holds through that session.
    TInstrumentList instrumentList;

    // The registration service's address for the client identity; false when none is configured.
    std::function<bool(QString& ip, QString& port, const QString& application)> getZfdValues;
    // The service sets the instruments' clocks itself.
    std::function<bool()> isClockSetAutomatically;
    // Where read-outs are written until they are saved.
    QString temporaryFolder;

    // The period dialog and the start-sampling dialog (the real ones unless replaced).
    TAskPeriod askPeriod;
    TStartSampling startSampling;
};
