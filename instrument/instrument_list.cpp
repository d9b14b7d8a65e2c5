/*
 * Keeps the instruments reported by a registration service, shows them in a combo box and holds
 * this program's reservations. A refresh stores the answer as parallel lists, rebuilds the combo
 * entries and then publishes the chosen entry through the FMarked lists and the selected signal.
 * Reservations and releases go to the service client, and their answers update connected_. The
 * lists and the combo entries are matched by index, so the code checks their lengths before it
 * combines them. Initialize has to run first: until then a refresh does nothing, and reserving or
 * releasing throws.
 */
#include "instrument/instrument_list.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "instrument/instrument_log.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

// Every successful reservation answer carries the socket; a reservation takes the socket of its
// own answer only, so an operation never connects to an address that came with an earlier one.

namespace {

// Used when ZfdPort does not hold a usable port number.
constexpr int kDefaultZfdPort = 8008;

const QString kContext = QStringLiteral("TfrmInstrumentList");

const QString kAnyContext = QStringLiteral("*");

} // namespace

TInstrumentList::TInstrumentList()
{
    // Sets the interval without starting the timer. The lambda captures this, which is sound
    // because the timer is a member and ends with the object.
    timer_.setInterval(kRefreshMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { timerTimer(); });
    translateHint();
}

// Sets the general hint; cbbInstrumentsSelect may replace it with the occupant of the chosen
// device.
void TInstrumentList::translateHint()
{
    combo_.hint = noDevices_ ? translate(kContext, "No measuring device available")
                             : translate(kContext, "Choose a measuring device");
}

TInstrumentList::~TInstrumentList()
{
    // A copy is needed, because each successful release erases its entry from connected_ while the
    // loop runs.
    const TInstruments reserved = connected_;
    for (const TInstrument& instrument : reserved) {
        // An exception leaving a destructor would end the program, so a failed release is logged
        // and the next one is tried.
        try {
            ReleaseDevId(instrument.DevId);
        } catch (const std::exception& error) {
            qCDebug(lcInstrument) << "Release at the end:" << error.what();
        }
    }
}

// Takes the part before the first dot: "1234.2" gives "1234", and an id without a dot is returned
// whole.
QString TInstrumentList::InstrIdOf(const QString& devId)
{
    return devId.section(QLatin1Char('.'), 0, 0).trimmed();
}

TBlocker TInstrumentList::BlockerOf(const QString& app)
{
    // Split at " - " only: host and user names may hold "-" themselves.
    const QStringList parts = app.split(QStringLiteral(" - "));
    // "Tool - user1 - lab-pc" gives App "Tool", User "user1" and Host "lab-pc". Further parts are
    // joined back into the host, and missing ones become empty strings.
    TBlocker blocker;
    blocker.App = parts.value(0).trimmed();
    blocker.User = parts.value(1).trimmed();
    blocker.Host = parts.mid(2).join(QStringLiteral(" - ")).trimmed();
    return blocker;
}

// Accepts 1 to 65535 with blanks around it: " 8010 " gives 8010, while an empty text, "0" and
// "70000" give 8008.
int TInstrumentList::zfdPortNumber() const
{
    bool ok = false;
    const int port = ZfdPort.trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : kDefaultZfdPort;
}

// The address, port, filter and App must be set before this call, since they are handed to the
// client here. A second call replaces the client.
void TInstrumentList::Initialize(TPythonSession& engine)
{
    client_.emplace(engine);
    client_->setUp({ZfdIp, zfdPortNumber(), DevFilter, App});
    GetDeviceList();
}

// For operations that cannot go on without the service. GetDeviceList tests client_ itself, so an
// early refresh stays silent instead of throwing.
TRegistrationClient& TInstrumentList::client()
{
    if (!client_)
        throw std::runtime_error("The registration service client is not initialised");
    return *client_;
}

void TInstrumentList::GetDeviceList()
{
    if (!client_)
        return;
    // A refresh can be entered again from a message box or a signal handler. Only the outermost
    // call clears the flag, so an inner one cannot let the timer in too early.
    const bool outer = !refreshing_;
    refreshing_ = true;
    try {
        applyDeviceList(client_->deviceList(HideRemoteDevices));
        if (!available_.DevList.isEmpty() && !available_.DevIds.isEmpty() &&
            !available_.DevStates.empty() && !available_.Blocker.empty())
            cbbInstrumentsSelect();
    } catch (const EPythonError& error) {
        // A Python error is taken as a service that does not answer and is settled with the user
        // here; other exceptions reach the caller.
        qCDebug(lcInstrument) << "Device list:" << error.what();
        serviceNotAnswering();
    } catch (...) {
        // Without this reset timerTimer would skip every later refresh.
        if (outer)
            refreshing_ = false;
        throw;
    }
    if (outer)
        refreshing_ = false;
}

void TInstrumentList::serviceNotAnswering()
{
    // The middle one of the three hints offers Yes, which has nothing to install here.
    QStringList hints =
        Format(
            translate(kAnyContext,
                      "Press Abort to proceed without connection to QUELT hardware.%sPress Yes to "
                      "download and install the Zemforder now.%sPress Ignore to ignore this hint "
                      "if you made sure that the Zemforder is running."),
            {QStringLiteral("\n"), QStringLiteral("\n")})
            .split(QLatin1Char('\n'));
    // The two inserted line breaks give three hints. A translation that splits into another number
    // is shown whole, since the position of the middle hint is then unknown.
    if (hints.size() == 3)
        hints.removeAt(1);
    const QString message =
        Format(
            translate(kAnyContext,
                      "Error acquiring the list of connected instruments.%sThe QUELT Registration "
                      "Server Service that is required to connect to QUELT instruments is not "
                      "running.%s"),
            {QStringLiteral("\n\n"), QStringLiteral("\n\n")}) +
        hints.join(QLatin1Char('\n'));
    // Abort is preset, so a handler that leaves the answer alone has the same effect as one that
    // chooses it.
    MessageButton answer = MessageButton::Abort;
    if (OnError) {
        OnError(nullptr, message, MessageButton::Abort | MessageButton::Ignore, answer);
    } else {
        MessageRequest request;
        request.text = message;
        request.icon = MessageIcon::Error;
        // No Yes button: there is no installer to download on this system, and a button that
        // does nothing is worse than none.
        request.buttons = MessageButton::Abort | MessageButton::Ignore;
        request.defaultButton = MessageButton::Abort;
        answer = dialogService().showMessage(request);
    }
    // Ignore keeps the list and leaves the timer as it is, so a running timer tries again at its
    // next tick.
    if (answer == MessageButton::Ignore)
        return;
    // Abort: no service for this run.
    timer_.stop();
    // Empties the lists but not connected_. A device chosen before stays in the combo box as a
    // missing entry, which refillCombo adds.
    available_ = {};
    FMarkedList.clear();
    refillCombo();
}

void TInstrumentList::applyDeviceList(const TServiceDeviceList& answer)
{
    available_.DevList = answer.names;
    FMarkedList = available_.DevList;
    // This first fill brings the entries in line with the new names; the states are still those of
    // the previous answer.
    refillCombo();
    available_.DevIds = answer.ids;
    FMarkedIds = available_.DevIds;
    available_.Blocker = answer.blockers;
    FMarkedBlocker = available_.Blocker;
    available_.DevStates = answer.states;
    FMarkedStates.clear();
    for (std::size_t i = 0; i < combo_.entries.size(); ++i)
        combo_.entries[i].icon =
            i < available_.DevStates.size() ? available_.DevStates[i] : kStateAvailable;
    if (const TComboEntry* chosen = combo_.selectedEntry())
        FMarkedStates.push_back(chosen->icon);
    // The second fill builds the entries again, now with the new states, and keeps the choice by
    // its text.
    refillCombo();
    // The states may have changed under the reservations this program holds.
    Q_EMIT changed();
    // Comes last, so that receivers of the selected signal find names, ids, states and blockers of
    // the same answer.
    cbbInstrumentsSelect();
}

void TInstrumentList::applyAnswer(const QString& devId, const TServiceAnswer& answer,
                                  const TReservationAnswer* reservation)
{
    // A failed answer throws before connected_ is touched, so existing reservations stay as they
    // were.
    if (!answer.succeeded())
        throw std::runtime_error(answer.error.toStdString());
    // The state in the answer decides, not the operation: available removes the device, reserved
    // by this program adds or updates it. Other states, and a reservation without a socket, leave
    // connected_ unchanged.
    if (answer.reservationState == kStateAvailable) {
        std::erase_if(connected_, [&](const TInstrument& i) { return i.DevId == devId; });
    } else if (answer.reservationState == kStateReservedByMe && reservation &&
               reservation->socket) {
        TInstrument instrument;
        instrument.DevId = devId;
        instrument.DevFamily = reservation->devFamily;
        instrument.DevType = reservation->devType;
        instrument.DevName = reservation->devName;
        instrument.SerialNumber = reservation->serialNumber;
        instrument.Host = reservation->host;
        instrument.ComSocket = *reservation->socket;
        instrument.State = {answer.reservationState, answer.errorCode, answer.error};
        instrument.InstrId = InstrIdOf(devId);
        instrument.BaseUrl = QStringLiteral("http://%1:%2").arg(ZfdIp).arg(zfdPortNumber());
        // This program is the holder, so its own App text names the blocker.
        instrument.Blocker = BlockerOf(App);
        // Looking up the id first keeps one entry per device.
        const auto it = std::find_if(connected_.begin(), connected_.end(),
                                     [&](const TInstrument& i) { return i.DevId == devId; });
        if (it == connected_.end())
            connected_.push_back(instrument);
        else
            *it = instrument; // a new reservation replaces a stale socket
    }
    // devId must not be used from here on: StealChosenDeviceClick passes a reference into
    // FMarkedIds, which the selection below clears.
    Q_EMIT changed();
    cbbInstrumentsSelect();
}

void TInstrumentList::GetConnection(const QString& DevId, bool showError)
{
    // The former state is restored on each way out, so a combo box that was already disabled stays
    // disabled.
    const bool wasEnabled = combo_.enabled;
    combo_.enabled = false;
    try {
        const TReservationAnswer answer = client().reserve(App, DevId);
        applyAnswer(DevId, answer, &answer);
    } catch (const EPythonError& error) {
        combo_.enabled = wasEnabled;
        // Only a Python ValueError counts as a reservation that failed in the normal way. It is
        // shown if wanted, and the list is refreshed afterwards; other errors go to the caller
        // without a refresh.
        if (!IsPythonValueError(error))
            throw;
        if (showError)
            ShowErrorDialog(2, QString());
    } catch (...) {
        combo_.enabled = wasEnabled;
        throw;
    }
    combo_.enabled = wasEnabled;
    GetDeviceList();
}

// Passes no reservation, so the answer can remove an entry but not add one. It throws if the
// service refuses, which the callers here catch.
void TInstrumentList::ReleaseDevId(const QString& DevId)
{
    applyAnswer(DevId, client().release(DevId), nullptr);
}

// An unknown id, an id without a state and a state outside the four listed ones all give
// kStateMissing.
int TInstrumentList::getDeviceState(const QString& devId) const
{
    const qsizetype index = available_.DevIds.indexOf(devId);
    if (index < 0 || static_cast<std::size_t>(index) >= available_.DevStates.size())
        return kStateMissing;
    const int state = available_.DevStates[static_cast<std::size_t>(index)];
    switch (state) {
    case kStateAvailable:
    case kStateReservedByOther:
    case kStateReservedByMe:
    case kStateUnresponsive:
        return state;
    default:
        return kStateMissing;
    }
}

// Returns null for a device that is not reserved here. The pointer leads into connected_, so use
// it before the next reservation or release, which can add, overwrite or remove entries.
const TInstrument* TInstrumentList::connectedInstrument(const QString& devId) const
{
    for (const TInstrument& instrument : connected_)
        if (instrument.DevId == devId)
            return &instrument;
    return nullptr;
}

void TInstrumentList::refillCombo()
{
    // An open list is not rebuilt under the user's hands.
    if (combo_.droppedDown)
        return;
    const TComboEntry* chosen = combo_.selectedEntry();
    // The text is copied before the entries are cleared, because chosen points into them. It
    // serves as the key since a device may have another index in the new list.
    const QString remembered = chosen ? chosen->text : QString();
    combo_.entries.clear();
    for (qsizetype i = 0; i < available_.DevList.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        combo_.entries.push_back({available_.DevList[i], at < available_.DevStates.size()
                                                             ? available_.DevStates[at]
                                                             : kStateAvailable});
    }
    combo_.selected = -1;
    for (std::size_t i = 0; i < combo_.entries.size(); ++i)
        if (combo_.entries[i].text == remembered && !remembered.isEmpty()) {
            combo_.selected = static_cast<int>(i);
            break;
        }
    // A chosen device that vanished is kept as an extra entry at the end: with two devices left it
    // becomes index 2 of three entries. That surplus is how cbbInstrumentsSelect recognises the
    // case.
    if (combo_.selected < 0 && !remembered.isEmpty()) {
        combo_.entries.push_back({remembered, kStateMissing});
        combo_.selected = static_cast<int>(combo_.entries.size()) - 1;
    } else if (combo_.selected < 0 && !combo_.entries.empty()) {
        // With no earlier choice the first device is selected.
        combo_.selected = 0;
    }
    // Counts the reported devices, not the entries, so a kept missing entry does not hide that
    // there are none.
    noDevices_ = available_.DevList.isEmpty();
    translateHint();
    Q_EMIT comboChanged();
}

void TInstrumentList::selectEntry(int index)
{
    // -1 clears the choice. An index out of range keeps the old one, yet the signals below are
    // still sent.
    if (index >= -1 && index < static_cast<int>(combo_.entries.size()))
        combo_.selected = index;
    cbbInstrumentsSelect();
}

void TInstrumentList::cbbInstrumentsSelect()
{
    FMarkedList.clear();
    FMarkedIds.clear();
    FMarkedStates.clear();
    FMarkedBlocker.clear();
    const int index = combo_.selected;
    // False while the combo box holds a missing entry or has not caught up with the list. Indexes
    // then do not match, so the FMarked lists stay empty.
    const bool complete =
        combo_.entries.size() == static_cast<std::size_t>(available_.DevList.size());
    if (index >= 0 && complete) {
        const std::size_t at = static_cast<std::size_t>(index);
        FMarkedList << available_.DevList.value(index);
        FMarkedIds << available_.DevIds.value(index);
        const int state =
            at < available_.DevStates.size() ? available_.DevStates[at] : kStateMissing;
        FMarkedStates.push_back(state);
        const TBlocker blocker =
            at < available_.Blocker.size() ? available_.Blocker[at] : TBlocker();
        FMarkedBlocker.push_back(blocker);
        combo_.hint = state == kStateReservedByOther
                          ? Format(translate(kContext, "Occupied by %s @ %s with %s"),
                                   {blocker.User, blocker.Host, blocker.App})
                          : translate(kContext, "Choose a measuring device");
    }
    Q_EMIT comboChanged();
    // Without a valid choice, or with fewer ids than entries, receivers get the index with empty
    // texts and state 0, so they cannot act on the wrong device.
    if (index < 0 || available_.DevIds.size() < static_cast<qsizetype>(combo_.entries.size()) ||
        !complete) {
        Q_EMIT selected(index, QString(), QString(), 0);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(index);
    Q_EMIT selected(index, combo_.entries[at].text, available_.DevIds.value(index),
                    at < available_.DevStates.size() ? available_.DevStates[at] : 0);
}

void TInstrumentList::cbbInstrumentsDropDown()
{
    // Removes a kept missing entry, so that the list opens empty when no device is reported.
    if (available_.DevList.isEmpty()) {
        combo_.entries.clear();
        combo_.selected = -1;
    }
    // The refresh has to run before the list counts as open, because refillCombo leaves an open
    // one alone.
    if (!combo_.droppedDown)
        timerTimer();
}

void TInstrumentList::timerTimer()
{
    // A modal box of a refresh runs a nested event loop, in which this timer fires again.
    if (refreshing_ || combo_.droppedDown)
        return;
    // The guard applies to the timer and the drop-down; the buttons call GetDeviceList directly
    // and are not held back by it.
    GetDeviceList();
}

// Blocks the calling thread for settleMs milliseconds without handling events; zero or less skips
// the pause.
void TInstrumentList::settle() const
{
    if (settleMs > 0)
        QThread::msleep(static_cast<unsigned long>(settleMs));
}

void TInstrumentList::ScanClick()
{
    // A failed scan, including one without a client, is only logged, and the list is still
    // refreshed.
    try {
        client().scan();
    } catch (const std::exception& error) {
        qCDebug(lcInstrument) << "Scan:" << error.what();
    }
    settle();
    GetDeviceList();
}

void TInstrumentList::StealChosenDeviceClick()
{
    // Releases the chosen device whoever holds it, and does not reserve it. FMarkedIds is empty
    // without a valid choice, and then only the refresh follows.
    if (!FMarkedIds.isEmpty()) {
        try {
            ReleaseDevId(FMarkedIds.first());
        } catch (const std::exception& error) {
            qCDebug(lcInstrument) << "Steal:" << error.what();
        }
    }
    settle();
    GetDeviceList();
}
