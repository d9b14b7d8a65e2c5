#include "instrument/instrument_list.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "instrument/instrument_log.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

// The service's error codes 0, 10 and 20 count as success, and every successful reservation
// answer carries the socket; a reservation takes the socket fields of its own answer only, so an
// operation never connects to an address that came with an earlier one.

namespace {

constexpr int kDefaultZfdPort = 8008;

const QStringList kSetUpText = {
    QStringLiteral("from app_adapter.app_adapter import app_adapter, App"),
    QStringLiteral("app_adapter.zfd_ip = mk_zfd_ip"),
    QStringLiteral("app_adapter.zfd_port = mk_zfd_port"),
    QStringLiteral("app_adapter.device_filter = eval(mk_device_filter, {\"__builtins__\": {}}, "
                   "{\"list\": list, \"range\": range})"),
    QStringLiteral("app_adapter.app = App(mk_app)"),
};

const QStringList kDeviceListText = {
    QStringLiteral("device_list = app_adapter.get_device_list()"),
    QStringLiteral("dev_list.value = device_list[0]"),
    QStringLiteral("dev_ids.value = device_list[1]"),
    QStringLiteral("dev_blocker.value = device_list[3]"),
    QStringLiteral("dev_states.value = [int(item) for item in device_list[2]]"),
};

const QStringList kReservationText = {
    QStringLiteral("socket = app_adapter.get_socket_address(mk_app, mk_dev_id)"),
    QStringLiteral("reservation_state.value = int(app_adapter.get_device_state(mk_dev_id))"),
    QStringLiteral("if not socket[\"error_code\"] or int(socket[\"error_code\"]) in (10, 20):"),
    QStringLiteral("    if socket[\"active\"]:"),
    QStringLiteral("        ip.value = socket[\"ip\"]"),
    QStringLiteral("        port.value = socket[\"port\"]"),
    QStringLiteral("        dev_family.value = socket[\"family\"]"),
    QStringLiteral("        dev_type.value = socket[\"type\"]"),
    QStringLiteral("        dev_name.value = socket[\"name\"]"),
    QStringLiteral("        serial_number.value = socket[\"serial_number\"]"),
    QStringLiteral("        host.value = socket[\"host\"]"),
    QStringLiteral("error.value = socket[\"error\"]"),
    QStringLiteral("error_code.value = int(socket[\"error_code\"])"),
};

const QStringList kReleaseText = {
    QStringLiteral("error_dict = app_adapter.release_device(mk_dev_id)"),
    QStringLiteral("reservation_state.value = int(app_adapter.get_device_state(mk_dev_id))"),
    QStringLiteral("error.value = error_dict[\"error\"]"),
    QStringLiteral("error_code.value = int(error_dict[\"error_code\"])"),
};

QString Text(const char* source)
{
    return translate(QStringLiteral("TfrmInstrumentList"), QString::fromUtf8(source));
}

QString AnyText(const char* source)
{
    return translate(QStringLiteral("*"), QString::fromUtf8(source));
}

bool IsSuccess(std::int32_t code)
{
    return code == 0 || code == 10 || code == 20;
}

QStringList TextsOf(const TPyValue& value)
{
    QStringList texts;
    for (const TPyValue& item : value.items)
        texts << item.text;
    return texts;
}

} // namespace

TInstrumentList::TInstrumentList()
{
    timer_.setInterval(kRefreshMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { timerTimer(); });
    combo_.hint = Text("Choose a measuring device");
}

TInstrumentList::~TInstrumentList()
{
    const TInstruments reserved = connected_;
    for (const TInstrument& instrument : reserved) {
        try {
            ReleaseDevId(instrument.DevId);
        } catch (const std::exception& error) {
            qCDebug(lcInstrument) << "Release at the end:" << error.what();
        }
    }
}

QString TInstrumentList::InstrIdOf(const QString& devId)
{
    return devId.section(QLatin1Char('.'), 0, 0).trimmed();
}

TBlocker TInstrumentList::BlockerOf(const QString& app)
{
    // Split at " - " only: host and user names may hold "-" themselves.
    const QStringList parts = app.split(QStringLiteral(" - "));
    TBlocker blocker;
    blocker.App = parts.value(0).trimmed();
    blocker.User = parts.value(1).trimmed();
    blocker.Host = parts.mid(2).join(QStringLiteral(" - ")).trimmed();
    return blocker;
}

int TInstrumentList::zfdPortNumber() const
{
    bool ok = false;
    const int port = ZfdPort.trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : kDefaultZfdPort;
}

void TInstrumentList::bindVariables()
{
    TPythonSession& e = *engine_;
    e.bindVariable(QStringLiteral("dev_list"), [this](const TPyValue& v) { setDevList(v); });
    e.bindVariable(QStringLiteral("dev_ids"), [this](const TPyValue& v) { setDevIds(v); });
    e.bindVariable(QStringLiteral("dev_blocker"), [this](const TPyValue& v) { setBlockers(v); });
    e.bindVariable(QStringLiteral("dev_states"), [this](const TPyValue& v) { setStates(v); });
    const auto integer = [](std::int32_t& field) {
        return [&field](const TPyValue& v) {
            if (v.kind == TPyValue::Kind::Integer)
                field = static_cast<std::int32_t>(v.integer);
        };
    };
    const auto text = [](QString& field) {
        return [&field](const TPyValue& v) {
            if (v.kind == TPyValue::Kind::Text)
                field = v.text;
        };
    };
    e.bindVariable(QStringLiteral("reservation_state"), integer(FReservationState));
    e.bindVariable(QStringLiteral("ip"), [this](const TPyValue& v) {
        if (v.kind != TPyValue::Kind::Text)
            return;
        FIp = v.text;
        socketOfThisReservation_ = true;
    });
    e.bindVariable(QStringLiteral("port"), integer(FPort));
    e.bindVariable(QStringLiteral("dev_family"), integer(FDevFamily));
    e.bindVariable(QStringLiteral("dev_type"), integer(FDevType));
    e.bindVariable(QStringLiteral("dev_name"), text(FDevName));
    e.bindVariable(QStringLiteral("serial_number"), integer(FSerialNumber));
    e.bindVariable(QStringLiteral("host"), text(FHost));
    e.bindVariable(QStringLiteral("error"), text(Error));
    e.bindVariable(QStringLiteral("error_code"), [this](const TPyValue& v) {
        if (v.kind != TPyValue::Kind::Integer)
            return;
        ErrorCode = static_cast<std::int32_t>(v.integer);
        applyServiceResult();
    });
    e.bindVariable(QStringLiteral("encoded_id"), text(EncodedId));
}

void TInstrumentList::Initialize(TPythonSession& engine)
{
    engine_ = &engine;
    bindVariables();
    engine_->setText(QStringLiteral("mk_zfd_ip"), ZfdIp);
    engine_->setInteger(QStringLiteral("mk_zfd_port"), zfdPortNumber());
    engine_->setText(QStringLiteral("mk_device_filter"),
                     DevFilter.trimmed().isEmpty() ? QStringLiteral("None") : DevFilter);
    engine_->setText(QStringLiteral("mk_app"), App);
    engine_->run(kSetUpText);
    GetDeviceList();
}

void TInstrumentList::runGuarded(const QStringList& lines)
{
    if (!engine_)
        throw std::runtime_error("The registration service client is not initialised");
    engine_->run(lines);
}

void TInstrumentList::GetDeviceList()
{
    if (!engine_)
        return;
    const bool outer = !refreshing_;
    refreshing_ = true;
    try {
        QStringList lines = {HideRemoteDevices
                                 ? QStringLiteral("app_adapter.hide_remote_devices = True")
                                 : QStringLiteral("app_adapter.hide_remote_devices = False")};
        lines << kDeviceListText;
        engine_->run(lines);
        if (!available_.DevList.isEmpty() && !available_.DevIds.isEmpty() &&
            !available_.DevStates.empty() && !available_.Blocker.empty())
            cbbInstrumentsSelect();
    } catch (const EPythonError& error) {
        qCDebug(lcInstrument) << "Device list:" << error.what();
        serviceNotAnswering();
    } catch (...) {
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
        Format(AnyText("Press Abort to proceed without connection to QUELT hardware.%sPress Yes to "
                       "download and install the Zemforder now.%sPress Ignore to ignore this hint "
                       "if you made sure that the Zemforder is running."),
               {QStringLiteral("\n"), QStringLiteral("\n")})
            .split(QLatin1Char('\n'));
    if (hints.size() == 3)
        hints.removeAt(1);
    const QString message =
        Format(AnyText("Error acquiring the list of connected instruments.%sThe QUELT Registration "
                       "Server Service that is required to connect to QUELT instruments is not "
                       "running.%s"),
               {QStringLiteral("\n\n"), QStringLiteral("\n\n")}) +
        hints.join(QLatin1Char('\n'));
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
    if (answer == MessageButton::Ignore)
        return;
    // Abort: no service for this run.
    timer_.stop();
    available_ = {};
    FMarkedList.clear();
    refillCombo();
}

void TInstrumentList::setDevList(const TPyValue& value)
{
    if (value.kind != TPyValue::Kind::List)
        return;
    available_.DevList = TextsOf(value);
    FMarkedList = available_.DevList;
    refillCombo();
}

void TInstrumentList::setDevIds(const TPyValue& value)
{
    if (value.kind != TPyValue::Kind::List)
        return;
    available_.DevIds = TextsOf(value);
    FMarkedIds = available_.DevIds;
}

void TInstrumentList::setBlockers(const TPyValue& value)
{
    if (value.kind != TPyValue::Kind::List)
        return;
    available_.Blocker.clear();
    for (const TPyValue& item : value.items) {
        TBlocker blocker;
        if (!item.items.empty()) {
            blocker.Active = item.items[0].text == QStringLiteral("True");
            blocker.App = item.items.size() > 1 ? item.items[1].text : QString();
            blocker.Host = item.items.size() > 2 ? item.items[2].text : QString();
            blocker.User = item.items.size() > 3 ? item.items[3].text : QString();
        }
        available_.Blocker.push_back(blocker);
    }
    FMarkedBlocker = available_.Blocker;
}

void TInstrumentList::setStates(const TPyValue& value)
{
    if (value.kind != TPyValue::Kind::List)
        return;
    available_.DevStates.clear();
    for (const TPyValue& item : value.items)
        available_.DevStates.push_back(static_cast<int>(item.integer));
    FMarkedStates.clear();
    for (std::size_t i = 0; i < combo_.entries.size(); ++i)
        combo_.entries[i].icon =
            i < available_.DevStates.size() ? available_.DevStates[i] : kStateAvailable;
    if (const TComboEntry* chosen = combo_.selectedEntry())
        FMarkedStates.push_back(chosen->icon);
    refillCombo();
    applyServiceResult();
}

void TInstrumentList::applyServiceResult()
{
    if (!IsSuccess(ErrorCode)) {
        const QString message = Error;
        ErrorCode = 0;
        throw std::runtime_error(message.toStdString());
    }
    if (!FDevId.isEmpty()) {
        TInstrument instrument;
        instrument.DevId = FDevId;
        instrument.DevFamily = FDevFamily;
        instrument.DevType = FDevType;
        instrument.DevName = FDevName;
        instrument.SerialNumber = FSerialNumber;
        instrument.Host = FHost;
        instrument.ComSocket = {FPort, FIp};
        instrument.State = {FReservationState, ErrorCode, Error};
        instrument.InstrId = InstrIdOf(FDevId);
        instrument.BaseUrl = QStringLiteral("http://%1:%2").arg(ZfdIp).arg(zfdPortNumber());
        instrument.Blocker = BlockerOf(App);
        if (FReservationState == kStateAvailable) {
            std::erase_if(connected_, [&](const TInstrument& i) { return i.DevId == FDevId; });
        } else if (FReservationState == kStateReservedByMe && socketOfThisReservation_) {
            const auto it = std::find_if(connected_.begin(), connected_.end(),
                                         [&](const TInstrument& i) { return i.DevId == FDevId; });
            if (it == connected_.end())
                connected_.push_back(instrument);
            else
                *it = instrument; // a new reservation replaces a stale socket
        }
    }
    Q_EMIT changed();
    cbbInstrumentsSelect();
}

void TInstrumentList::GetConnection(const QString& DevId, bool showError)
{
    const bool wasEnabled = combo_.enabled;
    combo_.enabled = false;
    FDevId = DevId;
    // Nothing of an earlier answer may end up in this reservation's entry.
    FIp.clear();
    FPort = 0;
    FReservationState = 0;
    FDevFamily = 0;
    FDevType = 0;
    FDevName.clear();
    FSerialNumber = 0;
    FHost.clear();
    socketOfThisReservation_ = false;
    try {
        if (!engine_)
            throw std::runtime_error("The registration service client is not initialised");
        engine_->setText(QStringLiteral("mk_dev_id"), DevId);
        engine_->setText(QStringLiteral("mk_app"), App);
        engine_->run(kReservationText);
    } catch (const EPythonError& error) {
        combo_.enabled = wasEnabled;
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

void TInstrumentList::ReleaseDevId(const QString& DevId)
{
    if (!engine_)
        throw std::runtime_error("The registration service client is not initialised");
    // The result applies to this id, not to the one reserved last.
    FDevId = DevId;
    engine_->setText(QStringLiteral("mk_dev_id"), DevId);
    engine_->run(kReleaseText);
}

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

const TInstrument* TInstrumentList::connectedInstrument(const QString& devId) const
{
    for (const TInstrument& instrument : connected_)
        if (instrument.DevId == devId)
            return &instrument;
    return nullptr;
}

void TInstrumentList::refillCombo()
{
    if (combo_.droppedDown)
        return;
    const TComboEntry* chosen = combo_.selectedEntry();
    const QString remembered = chosen ? chosen->text : QString();
    combo_.entries.clear();
    combo_.hint = Text("Choose a measuring device");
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
    if (combo_.selected < 0 && !remembered.isEmpty()) {
        combo_.entries.push_back({remembered, kStateMissing});
        combo_.selected = static_cast<int>(combo_.entries.size()) - 1;
    } else if (combo_.selected < 0 && !combo_.entries.empty()) {
        combo_.selected = 0;
    }
    if (available_.DevList.isEmpty())
        combo_.hint = Text("No measuring device available");
    Q_EMIT comboChanged();
}

void TInstrumentList::selectEntry(int index)
{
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
                          ? Format(Text("Occupied by %s @ %s with %s"),
                                   {blocker.User, blocker.Host, blocker.App})
                          : Text("Choose a measuring device");
    }
    Q_EMIT comboChanged();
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
    if (available_.DevList.isEmpty()) {
        combo_.entries.clear();
        combo_.selected = -1;
    }
    if (!combo_.droppedDown)
        timerTimer();
}

void TInstrumentList::timerTimer()
{
    // A modal box of a refresh runs a nested event loop, in which this timer fires again.
    if (refreshing_ || combo_.droppedDown)
        return;
    GetDeviceList();
}

void TInstrumentList::settle() const
{
    if (settleMs > 0)
        QThread::msleep(static_cast<unsigned long>(settleMs));
}

void TInstrumentList::ScanClick()
{
    try {
        runGuarded({QStringLiteral("app_adapter.scan()")});
    } catch (const std::exception& error) {
        qCDebug(lcInstrument) << "Scan:" << error.what();
    }
    settle();
    GetDeviceList();
}

void TInstrumentList::StealChosenDeviceClick()
{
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
