#pragma once
// What the instrument list knows of an instrument that the registration service reports, and of
// one that this program has reserved.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Reservation states of the registration service.
constexpr int kStateMissing = 0;
constexpr int kStateAvailable = 1;
constexpr int kStateReservedByOther = 2;
constexpr int kStateReservedByMe = 3;
constexpr int kStateGreyedOut = 4;
constexpr int kStateUnresponsive = 6;

struct TComSocket
{
    std::int32_t ComPort = 0;
    QString ComIp;
};

// Who holds a device.
struct TBlocker
{
    bool Active = false;
    QString App;
    QString Host;
    QString User;

    bool operator==(const TBlocker&) const = default;
};

struct TState
{
    std::int32_t ReservationState = 0;
    std::int32_t ErrorCode = 0;
    QString Error;
};

struct TInstrument
{
    QString DevId;
    std::int32_t DevFamily = 0;
    std::int32_t DevType = 0;
    QString DevName;
    QString InstrId; // the id's part before the first "."
    std::int32_t SerialNumber = 0;
    QString Host;
    TComSocket ComSocket;
    QString BaseUrl;
    TState State;
    TBlocker Blocker;
};

using TInstruments = std::vector<TInstrument>;

// The service's list: four parallel lists.
struct TDeviceList
{
    QStringList DevList; // display names
    QStringList DevIds;
    std::vector<int> DevStates;
    std::vector<TBlocker> Blocker;
};
