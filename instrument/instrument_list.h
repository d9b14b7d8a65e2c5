#pragma once
// The registration service's instruments as the program sees them: the service's list with
// states and blockers, the entry chosen in the drop-down (the marked lists), the instruments this
// program has reserved (ConnectedInstruments), and the reservation and release of one device.
// The service is reached through TRegistrationClient, one typed answer per call.
//
// The drop-down itself is a window; here it is the plain model `TInstrumentCombo`, which the
// chooser shows on comboChanged. The list belongs to the instrument services, not to a window: the
// chooser and the main window are views of it and follow its signals.

// What the list tells its views:
//   changed()       a reservation or release was applied
//   comboChanged()  the drop-down's model changed
//   selected(...)   an entry was chosen (or the refresh re-applied the choice); empty name and id
//                   when nothing complete is chosen

#include "instrument/error_texts.h"
#include "instrument/instrument_operations.h"
#include "instrument/instrument_records.h"
#include "instrument/python_session.h"
#include "instrument/registration_client.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

struct TComboEntry
{
    QString text;
    int icon = 0; // the state
};

struct TInstrumentCombo
{
    std::vector<TComboEntry> entries;
    int selected = -1;
    bool droppedDown = false;
    bool enabled = true;
    QString hint;

    // The chosen entry; nullptr when nothing is chosen.
    const TComboEntry* selectedEntry() const
    {
        return selected >= 0 && selected < static_cast<int>(entries.size())
                   ? &entries[static_cast<std::size_t>(selected)]
                   : nullptr;
    }
};

class TInstrumentList : public QObject, public TInstrumentListAccess
{
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 5000;
    static constexpr int kServiceSettleMs = 1000;

    TInstrumentList();
    // Releases every instrument still reserved.
    ~TInstrumentList() override;

    TInstrumentList(const TInstrumentList&) = delete;
    TInstrumentList& operator=(const TInstrumentList&) = delete;

    // Sets the client up in the engine, then runs the first GetDeviceList.
    void Initialize(TPythonSession& engine);
    void GetDeviceList();
    // Reserves the device and learns its socket. A service error code raises std::runtime_error
    // with the service's text; a value error is shown (code 2 of the error texts) when showError.
    void GetConnection(const QString& DevId, bool showError) override;
    void ReleaseDevId(const QString& DevId) override;
    void ReleaseInstrument(const TInstrument& instrument) { ReleaseDevId(instrument.DevId); }

    // TInstrumentListAccess
    int getDeviceState(const QString& devId) const override;
    QStringList markedIds() const override { return FMarkedIds; }
    // The display names of the marked entries, in the order of their ids.
    QStringList markedNames() const { return FMarkedList; }
    std::vector<int> markedStates() const override { return FMarkedStates; }
    const TInstrument* connectedInstrument(const QString& devId) const override;
    bool isAvailable(const QString& devId) const { return available_.DevIds.contains(devId); }

    // Menu and drop-down.
    void ScanClick();
    void StealChosenDeviceClick();
    void setHideRemoteDevices(bool hide) { HideRemoteDevices = hide; }
    // The user picked an entry (or the refresh re-applies the selection).
    void cbbInstrumentsSelect();
    void selectEntry(int index);
    void cbbInstrumentsDropDown();
    void setDroppedDown(bool down) { combo_.droppedDown = down; }
    // The 5-second tick; never runs inside another refresh.
    void timerTimer();

    const TInstrumentCombo& combo() const { return combo_; }
    // The combo's hint in the current language, after a language change.
    void translateHint();
    const TDeviceList& AvailableInstruments() const { return available_; }
    const TInstruments& ConnectedInstruments() const { return connected_; }
    QTimer& timer() { return timer_; }

    // Settings given by the main window.
    QString App; // "application - user - host"
    QString ZfdIp;
    QString ZfdPort; // a number as text; empty or not a number means 8008
    QString DevFilter;
    bool HideRemoteDevices = false;
    int settleMs = kServiceSettleMs; // wait after a scan or a steal before the refresh

    // Replaces the service-not-answering question when set (buttons Abort and Ignore). A question
    // with an answer, not an event: one receiver at most.
    TErrorEvent OnError;

    // The instrument id of a device id: its part before the first ".", trimmed.
    static QString InstrIdOf(const QString& devId);
    // The identity "App - User - Host" as a blocker.
    static TBlocker BlockerOf(const QString& app);
    int zfdPortNumber() const;

Q_SIGNALS:
    void changed();
    void comboChanged();
    void selected(int index, const QString& name, const QString& id, int state);

private:
    TRegistrationClient& client();
    void applyDeviceList(const TServiceDeviceList& answer);
    // Applies a reservation's or release's answer to the reservations this program holds; a
    // service error raises std::runtime_error with the service's text.
    void applyAnswer(const QString& devId, const TServiceAnswer& answer,
                     const TReservationAnswer* reservation);
    void refillCombo();
    void serviceNotAnswering();
    void settle() const;

    std::optional<TRegistrationClient> client_;
    TDeviceList available_;
    QStringList FMarkedList;
    QStringList FMarkedIds;
    std::vector<int> FMarkedStates;
    std::vector<TBlocker> FMarkedBlocker;
    TInstruments connected_;
    TInstrumentCombo combo_;
    bool noDevices_ = false; // the last refill found none; the hint says so
    QTimer timer_;
    bool refreshing_ = false;
};
