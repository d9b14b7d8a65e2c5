#pragma once
// One instrument being served: the command exchange connected to it and the registration id under
// which it logs in and out. ExecuteOnInstruments opens one per instrument and hands it to the
// action, so that nothing needs to know which instrument the exchange talks to from elsewhere.
// While a session lives, the exchange's logins on demand are those of its id; sessions nest, and
// the outer one's id applies again when the inner one ends.

#include "instrument/command_exchange.h"

#include <QString>

class TInstrumentSession
{
public:
    TInstrumentSession(TCommandExchange& exchange, const QString& devId)
        : exchange_(exchange), devId_(devId), previous_(exchange.servedDevId_)
    {
        exchange_.servedDevId_ = devId_;
    }
    ~TInstrumentSession() { exchange_.servedDevId_ = previous_; }

    TInstrumentSession(const TInstrumentSession&) = delete;
    TInstrumentSession& operator=(const TInstrumentSession&) = delete;

    const QString& devId() const { return devId_; }
    TCommandExchange& exchange() const { return exchange_; }

private:
    TCommandExchange& exchange_;
    const QString devId_;
    const QString previous_;
};
