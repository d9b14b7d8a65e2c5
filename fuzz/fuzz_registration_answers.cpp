// Feeds arbitrary registration-service answers to the instrument list: refreshes, reservations,
// releases, choices in the drop-down, scans and steals in an order the bytes choose, each answer
// a value of any shape (or an error, or no answer at all) as the client package could hand over.
// Whatever arrives, the list must neither crash nor read outside an answer, its drop-down choice
// must stay within its entries, a device state must be one the program knows, and no device may
// be held twice.
//
// Input: a stream of bytes read front to back; past its end every byte reads as 0. Each step
// takes one byte for the operation (and one for its argument); each answer takes one byte for
// its outcome and, when it is a value, the value's encoding (see Decoder::value).

#include "instrument/instrument_list.h"

#include <QSet>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class Decoder
{
public:
    explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t next()
    {
        if (at_ >= bytes_.size())
            return 0;
        return bytes_[at_++];
    }
    bool exhausted() const { return at_ >= bytes_.size(); }

    // A tag byte: 0 int of 0-8 bytes, 1 str, 2 list, 3 tuple, 4 bool, else an object of another
    // kind (None).
    TPyValue value(int depth = 0)
    {
        TPyValue value;
        const int tag = next() % 6;
        switch (tag) {
        case 0: {
            const int width = next() % 9;
            std::uint64_t bits = 0;
            for (int i = 0; i < width; ++i)
                bits |= std::uint64_t(next()) << (8 * i);
            if (width > 0 && width < 8 && (bits >> (8 * width - 1)) & 1)
                bits |= ~std::uint64_t(0) << (8 * width); // sign-extended
            value.kind = TPyValue::Kind::Integer;
            value.integer = static_cast<std::int64_t>(bits);
            value.text = QString::number(value.integer);
            break;
        }
        case 1: {
            QByteArray text;
            for (int length = next(); length > 0 && !exhausted(); --length)
                text.append(char(next()));
            value.kind = TPyValue::Kind::Text;
            value.text = QString::fromUtf8(text);
            break;
        }
        case 2:
        case 3: {
            value.kind = tag == 2 ? TPyValue::Kind::List : TPyValue::Kind::Tuple;
            const int count = next() % 12;
            for (int i = 0; i < count && depth < kMaxDepth && !exhausted(); ++i)
                value.items.push_back(this->value(depth + 1));
            value.text = QStringLiteral("[...]");
            break;
        }
        case 4:
            value.kind = TPyValue::Kind::Integer;
            value.integer = next() & 1;
            value.text = value.integer ? QStringLiteral("True") : QStringLiteral("False");
            break;
        default:
            value.text = QStringLiteral("None");
            break;
        }
        return value;
    }

private:
    static constexpr int kMaxDepth = 6;
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Runs no Python: a text that assigns the answer gets the next answer from the bytes.
class FuzzSession : public TPythonSession
{
public:
    explicit FuzzSession(Decoder& decoder) : decoder_(decoder) {}

    void run(const QStringList& lines) override
    {
        if (!lines.join(QLatin1Char('\n')).contains(QStringLiteral("answer.value")))
            return;
        switch (decoder_.next() % 8) {
        case 0:
            throw EPythonError("ValueError: no such device");
        case 1:
            throw EPythonError("ConnectionRefusedError: [Errno 111] Connection refused");
        case 2:
            return; // the text assigned nothing
        default:
            if (answer_)
                answer_(decoder_.value());
        }
    }
    void setText(const QString&, const QString&) override {}
    void setInteger(const QString&, std::int64_t) override {}
    void bindVariable(const QString& name,
                      std::function<void(const TPyValue& value)> onChange) override
    {
        if (name == QStringLiteral("answer"))
            answer_ = std::move(onChange);
    }

private:
    Decoder& decoder_;
    std::function<void(const TPyValue&)> answer_;
};

void Check(const TInstrumentList& list)
{
    const TInstrumentCombo& combo = list.combo();
    if (combo.selected < -1 || combo.selected >= static_cast<int>(combo.entries.size()))
        __builtin_trap();
    for (const QString& id : list.AvailableInstruments().DevIds) {
        const int state = list.getDeviceState(id);
        if (state != kStateMissing && state != kStateAvailable && state != kStateReservedByOther &&
            state != kStateReservedByMe && state != kStateUnresponsive)
            __builtin_trap();
    }
    QSet<QString> held;
    for (const TInstrument& instrument : list.ConnectedInstruments()) {
        if (held.contains(instrument.DevId) ||
            list.connectedInstrument(instrument.DevId) == nullptr)
            __builtin_trap();
        held.insert(instrument.DevId);
    }
    if (list.markedIds().size() > 1 || list.markedStates().size() > 1)
        __builtin_trap();
}

QString DeviceIdFor(const TInstrumentList& list, std::uint8_t choice)
{
    const QStringList& ids = list.AvailableInstruments().DevIds;
    if (ids.isEmpty() || choice == 0xff)
        return QStringLiteral("unknown.1");
    return ids[choice % ids.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Decoder decoder({data, size});
    FuzzSession session(decoder);
    {
        TInstrumentList list;
        list.App = QStringLiteral("viewer - anna - pc-7.lab");
        list.settleMs = 0;
        list.OnError = [&decoder](QObject*, const QString&, unsigned, MessageButton& answer) {
            answer = decoder.next() & 1 ? MessageButton::Ignore : MessageButton::Abort;
        };
        list.Initialize(session);
        Check(list);
        for (int step = 0; step < 32 && !decoder.exhausted(); ++step) {
            const std::uint8_t operation = decoder.next();
            const std::uint8_t argument = decoder.next();
            try {
                switch (operation % 7) {
                case 0:
                    list.GetDeviceList();
                    break;
                case 1:
                    list.GetConnection(DeviceIdFor(list, argument), false);
                    break;
                case 2:
                    list.ReleaseDevId(DeviceIdFor(list, argument));
                    break;
                case 3:
                    list.selectEntry(int(argument % 16) - 1);
                    break;
                case 4:
                    list.ScanClick();
                    break;
                case 5:
                    list.StealChosenDeviceClick();
                    break;
                default:
                    list.setDroppedDown(argument & 1);
                    list.timerTimer();
                    break;
                }
            } catch (const std::exception&) {
                // A service error or a failed call reaches the caller as an exception.
            }
            Check(list);
        }
    } // the list releases what it still holds
    return 0;
}
