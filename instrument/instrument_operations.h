#pragma once
// The one door through which the program works on instruments: for each instrument to serve,
// reserve it through the registration service, connect, run the action, log out, disconnect and
// release, all between the signals on which the main window disables and re-enables the device
// actions. The action gets the session of the instrument it serves.

#include "instrument/instrument_records.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TCommandExchange;
class TInstrumentSession;

// What the access routine needs of the instrument list.
class TInstrumentListAccess
{
public:
    virtual ~TInstrumentListAccess() = default;
    // The state of the id in the service's last list; 0 for an id the list does not hold.
    virtual int getDeviceState(const QString& devId) const = 0;
    // The marked entries (at most the one selected in the drop-down).
    virtual QStringList markedIds() const = 0;
    virtual std::vector<int> markedStates() const = 0;
    // Reserves the device and learns its socket. A service error raises std::runtime_error.
    virtual void GetConnection(const QString& devId, bool showError) = 0;
    // The entry that the last reservation of the id made, nullptr when it holds none.
    virtual const TInstrument* connectedInstrument(const QString& devId) const = 0;
    bool isConnected(const QString& devId) const { return connectedInstrument(devId) != nullptr; }
    // Ends the reservation; a service error raises std::runtime_error.
    virtual void ReleaseDevId(const QString& devId) = 0;
};

// The action: sends commands to the session's instrument and returns its result (0 = success).
using TInstrumentAction = std::function<std::uint8_t(const TInstrumentSession& session)>;

class TInstrumentOperations : public QObject
{
    Q_OBJECT

public:
    explicit TInstrumentOperations(TCommandExchange& exchange);

    // Serves DevId when it is not empty, else every marked instrument, in state 1 only. Returns the
    // result of the last instrument served, 23 when a hook or the action raised, and 32 when no
    // instrument was served (no list, an unknown id, an id in another state, nothing marked).
    std::uint8_t ExecuteOnInstruments(TInstrumentListAccess* list, const TInstrumentAction& action,
                                      QObject* Sender, const QString& DevId);

    // Reserves the device and connects to the socket that this reservation handed out. A
    // reservation that made no entry (it raised, or its state never reached 3) is released again
    // by id; the result is then false, or the reservation's exception passes on.
    bool ConnectInstrument(TInstrumentListAccess& list, const QString& DevId);
    // Logs out and disconnects (a failure there is only written to the debug output and makes
    // the result false), then releases the reservation when the list still holds it; a failing
    // release raises.
    bool CloseInstrument(TInstrumentListAccess& list, const QString& DevId);

Q_SIGNALS:
    // Around every run; a receiver that raises makes the run's result 23 (before it: nothing is
    // served and afterExecute is not emitted).
    void beforeExecute(QObject* Sender);
    void afterExecute(QObject* Sender);

private:
    QStringList idsToServe(const TInstrumentListAccess& list, const QString& DevId) const;

    TCommandExchange& exchange_;
};
