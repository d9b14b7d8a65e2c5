#include "instrument/instrument_operations.h"

#include "core/model/result_codes.h"
#include "instrument/command_exchange.h"
#include "instrument/instrument_log.h"
#include "instrument/instrument_session.h"

#include <exception>

// Only exceptions derived from std::exception are turned into result codes; anything else is a
// fault of the program and passes on.
//
// Every reservation is paired with a release: a failed connect, an action that raises and a
// reservation whose state never reached 3 all release the id before the next instrument.

TInstrumentOperations::TInstrumentOperations(TCommandExchange& exchange) : exchange_(exchange) {}

QStringList TInstrumentOperations::idsToServe(const TInstrumentListAccess& list,
                                              const QString& DevId) const
{
    QStringList ids;
    if (!DevId.isEmpty()) {
        if (list.getDeviceState(DevId) == kStateAvailable)
            ids << DevId;
        return ids;
    }
    const QStringList marked = list.markedIds();
    const std::vector<int> states = list.markedStates();
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] == kStateAvailable && static_cast<qsizetype>(i) < marked.size())
            ids << marked[static_cast<qsizetype>(i)];
    return ids;
}

std::uint8_t TInstrumentOperations::ExecuteOnInstruments(TInstrumentListAccess* list,
                                                         const TInstrumentAction& action,
                                                         QObject* Sender, const QString& DevId)
{
    if (!list)
        return kResultTcpConnectionFailed;
    try {
        Q_EMIT beforeExecute(Sender);
    } catch (const std::exception& error) {
        qCDebug(lcInstrument) << "beforeExecute:" << error.what();
        return kResultUnknownError;
    }

    const QStringList ids = idsToServe(*list, DevId);
    std::uint8_t result = ids.isEmpty() ? kResultTcpConnectionFailed : kResultOk;
    for (const QString& id : ids) {
        const TInstrumentSession session(exchange_, id);
        result = kResultOk;
        bool connected = false;
        try {
            connected = ConnectInstrument(*list, id);
        } catch (const std::exception& error) {
            qCDebug(lcInstrument) << "ConnectInstrument:" << error.what();
        }
        bool actionRaised = false;
        if (!connected) {
            result = kResultTcpConnectionFailed;
        } else {
            try {
                result = action(session);
            } catch (const std::exception& error) {
                qCDebug(lcInstrument) << "Instrument action:" << error.what();
                result = kResultUnknownError;
                actionRaised = true;
            }
        }
        try {
            CloseInstrument(*list, id);
        } catch (const std::exception& error) {
            qCDebug(lcInstrument) << "Release:" << error.what();
            break;
        }
        if (actionRaised)
            break;
    }

    try {
        Q_EMIT afterExecute(Sender);
    } catch (const std::exception& error) {
        qCDebug(lcInstrument) << "afterExecute:" << error.what();
        result = kResultUnknownError;
    }
    return result;
}

bool TInstrumentOperations::ConnectInstrument(TInstrumentListAccess& list, const QString& DevId)
{
    // A reservation that raised half-way or whose state never reached 3 made no entry; whatever
    // the service holds for this program under the id must not stay reserved for ever.
    const auto releaseUnreached = [&] {
        try {
            list.ReleaseDevId(DevId);
        } catch (const std::exception& error) {
            qCDebug(lcInstrument) << "Release of an unreached reservation:" << error.what();
        }
    };
    try {
        list.GetConnection(DevId, true);
    } catch (const std::exception&) {
        if (!list.isConnected(DevId))
            releaseUnreached();
        throw;
    }
    const TInstrument* instrument = list.connectedInstrument(DevId);
    if (!instrument) {
        releaseUnreached();
        return false;
    }
    const TComSocket socket = instrument->ComSocket;
    return exchange_.connection().TcpConnect(socket.ComIp, socket.ComPort);
}

bool TInstrumentOperations::CloseInstrument(TInstrumentListAccess& list, const QString& DevId)
{
    bool closed = true;
    const TInstrumentSession session(exchange_, DevId);
    try {
        exchange_.LogoutCurrent(false);
        exchange_.connection().TcpDisconnect();
    } catch (const std::exception& error) {
        qCDebug(lcInstrument).noquote()
            << QStringLiteral("Can not close connection to %1").arg(DevId) << error.what();
        closed = false;
    }
    // The link is closed whatever the logout did.
    exchange_.connection().TcpDisconnect();
    if (list.isConnected(DevId))
        list.ReleaseDevId(DevId);
    return closed;
}
