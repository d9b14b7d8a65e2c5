/*
 * Plays the instrument list for the access routine from devices that a test scripts beforehand. A
 * test adds devices and then marks some; marking stores the state at that moment, so an id marked
 * before it is added counts as missing. Reserving copies the device's socket into the connected
 * list, where the routine looks it up, and releasing removes it again. The device's own state does
 * not change through either step.
 */
#pragma once
// An instrument list without the registration service: devices with states and sockets, a
// reservation that appends the entry (or does not, or raises), and a journal of every service call.

#include "instrument/instrument_operations.h"

#include <QStringList>
#include <map>
#include <stdexcept>

class FakeInstrumentList : public TInstrumentListAccess
{
public:
    struct Device
    {
        int state = kStateAvailable;
        QString ip = QStringLiteral("127.0.0.1");
        int port = 0;
        bool reservationReaches3 = true;
        bool reservationRaises = false;
        bool releaseRaises = false;
    };

    void add(const QString& id, const Device& device) { devices[id] = device; }
    void mark(const QString& id)
    {
        marked << id;
        markedStateList.push_back(getDeviceState(id));
    }

    int getDeviceState(const QString& devId) const override
    {
        const auto it = devices.find(devId);
        return it == devices.end() ? kStateMissing : it->second.state;
    }
    QStringList markedIds() const override { return marked; }
    std::vector<int> markedStates() const override { return markedStateList; }

    void GetConnection(const QString& devId, bool) override
    {
        // Journalled before anything can raise, so that a refused reservation still shows up in
        // the calls.
        calls << QStringLiteral("reserve ") + devId;
        const Device& device = devices.at(devId);
        if (device.reservationRaises)
            throw std::runtime_error("service refused");
        if (!device.reservationReaches3)
            return;
        TInstrument instrument;
        instrument.DevId = devId;
        instrument.ComSocket = {device.port, device.ip};
        instrument.State.ReservationState = kStateReservedByMe;
        connected.push_back(instrument);
    }
    const TInstrument* connectedInstrument(const QString& devId) const override
    {
        for (const TInstrument& instrument : connected)
            if (instrument.DevId == devId)
                return &instrument;
        // Null tells the caller that the reservation did not take effect. A pointer returned above
        // leads into the vector and is valid only until the next reservation or release.
        return nullptr;
    }
    void ReleaseDevId(const QString& devId) override
    {
        calls << QStringLiteral("release ") + devId;
        if (devices.count(devId) && devices.at(devId).releaseRaises)
            throw std::runtime_error("release refused");
        std::erase_if(connected, [&](const TInstrument& i) { return i.DevId == devId; });
    }

    std::map<QString, Device> devices;
    QStringList marked;
    std::vector<int> markedStateList;
    TInstruments connected;
    QStringList calls;
};
