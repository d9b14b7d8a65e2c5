#pragma once
// The registration service's client as the program calls it: each call runs one Python text in
// the embedded runtime and hands back one typed answer. Every text ends with a single assignment
// to the bridge variable `answer`, so an answer arrives whole or not at all: a text that raises
// half-way hands back nothing and raises EPythonError.
//
// Values from outside (device ids, the client identity, the service address) never become Python
// source: they are set as str and int objects in __main__ and the texts name those variables.
// The device filter is an expression of the program itself; it is evaluated with nothing but
// `list` and `range` in reach.

#include "instrument/instrument_records.h"
#include "instrument/python_session.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct TClientSettings
{
    QString zfdIp;
    int zfdPort = 0;
    QString deviceFilter; // a Python expression; empty: no filter
    QString app;          // "application - user - host"
};

// The service's device list: four lists of the same order.
struct TServiceDeviceList
{
    QStringList names;
    QStringList ids;
    std::vector<TBlocker> blockers;
    std::vector<int> states;
};

// The outcome of a reservation or release, and the device's state after it.
struct TServiceAnswer
{
    int reservationState = 0;
    int errorCode = 0;
    QString error;

    // The service's codes 0, 10 and 20 count as success.
    bool succeeded() const { return errorCode == 0 || errorCode == 10 || errorCode == 20; }
};

struct TReservationAnswer : TServiceAnswer
{
    // The socket came with this answer (a successful reservation of an active device).
    std::optional<TComSocket> socket;
    int devFamily = 0;
    int devType = 0;
    QString devName;
    int serialNumber = 0;
    QString host;
};

class TRegistrationClient
{
public:
    explicit TRegistrationClient(TPythonSession& engine);

    // Imports the client package and hands it the address, the filter and the identity.
    void setUp(const TClientSettings& settings);
    TServiceDeviceList deviceList(bool hideRemoteDevices);
    TReservationAnswer reserve(const QString& app, const QString& devId);
    TServiceAnswer release(const QString& devId);
    void scan();

private:
    // Runs the text; the value it assigned to `answer`. Raises EPythonError when it assigned
    // none.
    TPyValue answerOf(const QStringList& lines);

    TPythonSession& engine_;
    std::optional<TPyValue> answer_;
};
