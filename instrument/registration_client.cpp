/*
 * Runs short Python texts in the session and turns the values they assign to `answer` into typed
 * results. The constructor binds `answer` to a callback that fills answer_; a call then sets its
 * mk_ variables, and answerOf runs the text and takes the value out. The readers pick items by
 * position, so each tuple built in a text and the indexes used in C++ must change together. The
 * texts share one Python namespace, and setUp must run first because it imports the app_adapter
 * name that the others use.
 */
#include "instrument/registration_client.h"

// The client package answers with plain lists, tuples, dicts, str and int. Where an item has
// another kind than expected, its field stays empty or 0 (what the service's own client does with
// a missing field); the lists of a device list accept lists and tuples alike.

namespace {

// The import comes first because every later line uses its names, and the mk_ variables must be
// set before the text runs.
const QStringList kSetUpText = {
    QStringLiteral("from app_adapter.app_adapter import app_adapter, App"),
    QStringLiteral("app_adapter.zfd_ip = mk_zfd_ip"),
    QStringLiteral("app_adapter.zfd_port = mk_zfd_port"),
    QStringLiteral("app_adapter.device_filter = eval(mk_device_filter, {\"__builtins__\": {}}, "
                   "{\"list\": list, \"range\": range})"),
    QStringLiteral("app_adapter.app = App(mk_app)"),
};

// The states, item 2 of the client's list, move to the last place, so blockers are read at index 2
// and states at 3. int() makes each state a plain integer, since IntegerOf reads other kinds as 0.
const QStringList kDeviceListText = {
    QStringLiteral("device_list = app_adapter.get_device_list()"),
    QStringLiteral("answer.value = (device_list[0], device_list[1], device_list[3], "
                   "[int(item) for item in device_list[2]])"),
};

// The state is asked for after the socket call and so shows the effect of the reservation.
// `fields` stays an empty tuple unless the error code counts as success and the device is active;
// that emptiness tells reserve there is no socket.
const QStringList kReservationText = {
    QStringLiteral("socket = app_adapter.get_socket_address(mk_app, mk_dev_id)"),
    QStringLiteral("state = int(app_adapter.get_device_state(mk_dev_id))"),
    QStringLiteral("fields = ()"),
    QStringLiteral("if not socket[\"error_code\"] or int(socket[\"error_code\"]) in (10, 20):"),
    QStringLiteral("    if socket[\"active\"]:"),
    QStringLiteral("        fields = (socket[\"ip\"], socket[\"port\"], socket[\"family\"], "
                   "socket[\"type\"], socket[\"name\"], socket[\"serial_number\"], "
                   "socket[\"host\"])"),
    QStringLiteral(
        "answer.value = (state, int(socket[\"error_code\"]), socket[\"error\"], fields)"),
};

const QStringList kReleaseText = {
    QStringLiteral("error_dict = app_adapter.release_device(mk_dev_id)"),
    QStringLiteral("state = int(app_adapter.get_device_state(mk_dev_id))"),
    QStringLiteral(
        "answer.value = (state, int(error_dict[\"error_code\"]), error_dict[\"error\"])"),
};

// ItemOf returns a reference to this value for a missing item, so it has to outlive every call.
const TPyValue kNone;

const TPyValue& ItemOf(const TPyValue& value, std::size_t index)
{
    // An index past the end is no error: item 0 of an empty tuple gives kNone, which lets nested
    // lookups go on without checks. The reference points into `value`, which must live as long as
    // it is used.
    return index < value.items.size() ? value.items[index] : kNone;
}

bool IsSequence(const TPyValue& value)
{
    return value.kind == TPyValue::Kind::List || value.kind == TPyValue::Kind::Tuple;
}

int IntegerOf(const TPyValue& value)
{
    // Text is not converted: an item "5" gives 0, not 5.
    return value.kind == TPyValue::Kind::Integer ? static_cast<int>(value.integer) : 0;
}

QString TextOf(const TPyValue& value)
{
    return value.kind == TPyValue::Kind::Text ? value.text : QString();
}

QStringList TextsOf(const TPyValue& value)
{
    // Each item adds an entry, whatever its kind, so names and ids keep matching positions.
    QStringList texts;
    for (const TPyValue& item : value.items)
        texts << item.text;
    return texts;
}

TBlocker BlockerOf(const TPyValue& value)
{
    TBlocker blocker;
    // An empty item still gives a default blocker, which deviceList appends so that the following
    // blockers stay with their devices.
    if (value.items.empty())
        return blocker;
    // Exact comparison with the text "True"; "true" or "1" leaves the device unblocked.
    blocker.Active = value.items[0].text == QStringLiteral("True");
    blocker.App = ItemOf(value, 1).text;
    blocker.Host = ItemOf(value, 2).text;
    blocker.User = ItemOf(value, 3).text;
    return blocker;
}

void ReadServiceAnswer(const TPyValue& value, TServiceAnswer& answer)
{
    // Reservation and release texts both put these three values first; what only a reservation has
    // follows at index 3.
    answer.reservationState = IntegerOf(ItemOf(value, 0));
    answer.errorCode = IntegerOf(ItemOf(value, 1));
    answer.error = TextOf(ItemOf(value, 2));
}

} // namespace

TRegistrationClient::TRegistrationClient(TPythonSession& engine) : engine_(engine)
{
    // The callback keeps `this`, so the client must stay alive and in place for as long as the
    // session may deliver an answer.
    engine_.bindVariable(QStringLiteral("answer"),
                         [this](const TPyValue& value) { answer_ = value; });
}

TPyValue TRegistrationClient::answerOf(const QStringList& lines)
{
    // Cleared before the run, so that a text which assigns nothing cannot pass off an earlier
    // call's value as its own.
    answer_.reset();
    engine_.run(lines);
    // A failure of the client like any other: the callers handle Python errors.
    if (!answer_)
        throw EPythonError("RuntimeError: The registration service client gave no answer");
    // Moving out of an optional leaves it engaged, so it is reset separately.
    TPyValue value = std::move(*answer_);
    answer_.reset();
    return value;
}

void TRegistrationClient::setUp(const TClientSettings& settings)
{
    engine_.setText(QStringLiteral("mk_zfd_ip"), settings.zfdIp);
    engine_.setInteger(QStringLiteral("mk_zfd_port"), settings.zfdPort);
    // eval of an empty text would raise a syntax error. "None" is a Python keyword and evaluates
    // even with the builtins emptied.
    engine_.setText(QStringLiteral("mk_device_filter"), settings.deviceFilter.trimmed().isEmpty()
                                                            ? QStringLiteral("None")
                                                            : settings.deviceFilter);
    engine_.setText(QStringLiteral("mk_app"), settings.app);
    engine_.run(kSetUpText);
}

TServiceDeviceList TRegistrationClient::deviceList(bool hideRemoteDevices)
{
    QStringList lines = {hideRemoteDevices
                             ? QStringLiteral("app_adapter.hide_remote_devices = True")
                             : QStringLiteral("app_adapter.hide_remote_devices = False")};
    lines << kDeviceListText;
    const TPyValue value = answerOf(lines);
    TServiceDeviceList list;
    // A plain text in place of a list leaves the names empty.
    if (IsSequence(ItemOf(value, 0)))
        list.names = TextsOf(ItemOf(value, 0));
    if (IsSequence(ItemOf(value, 1)))
        list.ids = TextsOf(ItemOf(value, 1));
    for (const TPyValue& item : ItemOf(value, 2).items)
        list.blockers.push_back(BlockerOf(item));
    for (const TPyValue& item : ItemOf(value, 3).items)
        list.states.push_back(IntegerOf(item));
    return list;
}

TReservationAnswer TRegistrationClient::reserve(const QString& app, const QString& devId)
{
    engine_.setText(QStringLiteral("mk_dev_id"), devId);
    // Overwrites the identity set by setUp for this and later texts, but the App object made there
    // is not rebuilt.
    engine_.setText(QStringLiteral("mk_app"), app);
    const TPyValue value = answerOf(kReservationText);
    TReservationAnswer answer;
    ReadServiceAnswer(value, answer);
    const TPyValue& fields = ItemOf(value, 3);
    // The first field, the address, shows whether the tuple was filled. With error code 10 and an
    // inactive device, succeeded() is true while socket stays empty, so callers must test both.
    if (ItemOf(fields, 0).kind == TPyValue::Kind::Text) {
        answer.socket = TComSocket{IntegerOf(ItemOf(fields, 1)), ItemOf(fields, 0).text};
        answer.devFamily = IntegerOf(ItemOf(fields, 2));
        answer.devType = IntegerOf(ItemOf(fields, 3));
        answer.devName = TextOf(ItemOf(fields, 4));
        answer.serialNumber = IntegerOf(ItemOf(fields, 5));
        answer.host = TextOf(ItemOf(fields, 6));
    }
    return answer;
}

TServiceAnswer TRegistrationClient::release(const QString& devId)
{
    engine_.setText(QStringLiteral("mk_dev_id"), devId);
    TServiceAnswer answer;
    ReadServiceAnswer(answerOf(kReleaseText), answer);
    return answer;
}

void TRegistrationClient::scan()
{
    // Run directly, because this text assigns no answer and answerOf would throw.
    engine_.run({QStringLiteral("app_adapter.scan()")});
}
