/*
 * Expands a printf-like pattern in one left-to-right pass: plain characters are copied, and each
 * '%' hands over to specifier(), which parses index, '-', width, precision and conversion letter
 * in that fixed order, fetches the argument and pads the result. The position in the pattern and
 * the number of the next argument are the shared state, and the latter carries over from one
 * specifier to the following one. Arguments, those for '*' included, come through takeArgument,
 * which checks the count. A mismatch throws EFormatError, so the caller gets no partial text.
 */
#include "core/text/format.h"

#include "core/text/float_text.h"

#include <cstdint>
#include <limits>
#include <span>

namespace {

// Wider fields than this only come from a broken pattern; refuse them instead of allocating.
constexpr std::int64_t kMaxFieldWidth = 1 << 16;

// The case numbers follow the order of the alternatives in FormatArg::Value: two integer types,
// double, QString. Reordering the variant without changing this makes the error texts name the
// wrong kind.
const char* kindName(const FormatArg::Value& value)
{
    switch (value.index()) {
    case 0:
    case 1:
        return "an integer";
    case 2:
        return "a floating-point number";
    default:
        return "a text";
    }
}

// Keeps references to the pattern and settings and a view of the arguments, so it must not outlive
// the Format call that builds it. One object serves one run, since nothing rewinds pos_ to the
// start.
class Formatter
{
public:
    Formatter(const QString& pattern, std::span<const FormatArg> args,
              const TFormatSettings& settings)
        : pattern_(pattern), args_(args), settings_(settings)
    {
    }

    QString run()
    {
        QString result;
        while (pos_ < pattern_.size()) {
            const QChar c = pattern_.at(pos_);
            if (c != QLatin1Char('%')) {
                result += c;
                ++pos_;
                continue;
            }
            result += specifier();
        }
        return result;
    }

private:
    [[noreturn]] void fail(const QString& reason) const
    {
        // Both texts go into one arg() call, so a "%1" inside the pattern itself is not taken for
        // a placeholder.
        throw EFormatError(
            QStringLiteral("Format error in \"%1\": %2").arg(pattern_, reason).toStdString());
    }

    // Past the end this gives a null QChar, which equals no digit or sign, so callers can test the
    // next character without a bounds check.
    QChar peek() const { return pos_ < pattern_.size() ? pattern_.at(pos_) : QChar(); }

    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    // Digits at the current position; -1 when there are none.
    std::int64_t readNumber()
    {
        if (!isDigit(peek()))
            return -1;
        // The limit is tested after each digit, so value stays far below overflow however many
        // digits follow. It applies to argument indexes as well as to widths and precisions.
        std::int64_t value = 0;
        while (isDigit(peek())) {
            value = value * 10 + (peek().unicode() - '0');
            if (value > kMaxFieldWidth)
                fail(QStringLiteral("number too large at position %1").arg(pos_ + 1));
            ++pos_;
        }
        return value;
    }

    // The argument for the next use: the indexed one while an index is running, else the next.
    const FormatArg::Value& takeArgument(const QString& conversion)
    {
        const std::int64_t at = index_ >= 0 ? index_++ : nextArg_;
        if (at >= std::int64_t(args_.size()))
            fail(QStringLiteral("no argument %1 for %2 (%3 given)")
                     .arg(at)
                     .arg(conversion)
                     .arg(args_.size()));
        // An indexed use also moves the running number: in "%1:s %s" the second specifier takes
        // argument 2.
        nextArg_ = at + 1;
        current_ = at;
        return args_[static_cast<std::size_t>(at)].value();
    }

    [[noreturn]] void mismatch(const FormatArg::Value& value, const QString& conversion,
                               const char* wanted) const
    {
        fail(QStringLiteral("argument %1 is %2, but %3 needs %4")
                 .arg(current_)
                 .arg(QLatin1String(kindName(value)), conversion, QLatin1String(wanted)));
    }

    // Returns -1 when nothing is written. A '*' argument may be negative too, so callers must
    // handle both. It uses up an argument ahead of the converted value: "%*d" with 5 and 42 gives
    // 42 in a field of five.
    std::int64_t readWidthOrStar()
    {
        if (peek() != QLatin1Char('*'))
            return readNumber();
        ++pos_;
        const FormatArg::Value& value = takeArgument(QStringLiteral("'*'"));
        // An unsigned value above the limit is replaced by limit + 1 before the signed type is
        // used, so it cannot turn negative and the range check below still rejects it.
        std::int64_t n = 0;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            n = *i;
        else if (const auto* u = std::get_if<std::uint64_t>(&value))
            n = *u > std::uint64_t(kMaxFieldWidth) ? kMaxFieldWidth + 1 : std::int64_t(*u);
        else
            mismatch(value, QStringLiteral("'*'"), "an integer");
        if (n > kMaxFieldWidth || n < -kMaxFieldWidth)
            fail(QStringLiteral("width %1 from argument %2 is too large").arg(n).arg(current_));
        return n;
    }

    QString specifier()
    {
        const qsizetype start = pos_;
        ++pos_;
        if (pos_ >= pattern_.size())
            fail(QStringLiteral("a lone '%' at the end"));
        if (peek() == QLatin1Char('%')) {
            ++pos_;
            return QStringLiteral("%");
        }

        index_ = -1;
        // "n:" selects an argument; digits without a colon are the width.
        const qsizetype afterPercent = pos_;
        // Digits are read before their meaning is known. In "%5d" no colon follows, so the
        // position goes back and the 5 is read again as the width; in "%:d" the missing number
        // counts as index 0.
        const std::int64_t number = readNumber();
        if (peek() == QLatin1Char(':')) {
            index_ = number < 0 ? 0 : number;
            ++pos_;
        } else {
            pos_ = afterPercent;
        }
        bool left = false;
        if (peek() == QLatin1Char('-')) {
            left = true;
            ++pos_;
        }
        std::int64_t width = readWidthOrStar();
        std::int64_t precision = -1;
        if (peek() == QLatin1Char('.')) {
            ++pos_;
            precision = readWidthOrStar();
            // After a dot, a missing or negative number means 0, so "%.f" shows no decimals.
            // Without a dot precision stays -1, which selects the default of the conversion, such
            // as two decimals for %f.
            if (precision < 0)
                precision = 0;
        }
        if (pos_ >= pattern_.size())
            fail(QStringLiteral("incomplete specifier \"%1\"").arg(pattern_.mid(start)));
        // Upper-casing makes "%d" and "%D" the same. The position moves past the letter first, so
        // that conversion holds the whole specifier for error texts.
        const QChar type = pattern_.at(pos_++).toUpper();
        const QString conversion = pattern_.mid(start, pos_ - start);

        QString text;
        switch (type.unicode()) {
        case 'D':
            text = integerText(conversion, int(precision), false);
            // A negative '*' width counts by its size here. The -1 for "no width" becomes 1, which
            // never pads because a number has at least one character.
            width = width < 0 ? -width : width;
            break;
        case 'U':
            text = integerText(conversion, int(precision), true);
            width = width < 0 ? -width : width;
            break;
        case 'X':
            text = hexText(conversion, int(precision));
            break;
        case 'E':
            // Precision counts significant digits, not decimals, and the exponent has at least
            // three digits: "%.3e" of 1234.5 gives "1.23E+003".
            text = FloatToStrFExtended(floatArgument(conversion), ffExponent, int(precision), 3,
                                       settings_);
            break;
        case 'F':
            // The fixed and number formats ignore the 9999; only the decimals count.
            text = FloatToStrFExtended(floatArgument(conversion), ffFixed, 9999, int(precision),
                                       settings_);
            break;
        case 'G':
            text = FloatToStrFExtended(floatArgument(conversion), ffGeneral, int(precision), 3,
                                       settings_);
            break;
        case 'N':
            text = FloatToStrFExtended(floatArgument(conversion), ffNumber, 9999, int(precision),
                                       settings_);
            break;
        case 'S': {
            const FormatArg::Value& value = takeArgument(conversion);
            const auto* s = std::get_if<QString>(&value);
            if (!s)
                mismatch(value, conversion, "a text");
            // Precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            text = precision >= 0 ? s->left(precision) : *s;
            break;
        }
        default:
            fail(QStringLiteral("unknown conversion \"%1\"").arg(conversion));
        }
        // Width is a minimum and never cuts the text. A width that is still negative here adds no
        // padding.
        if (width > text.size()) {
            const QString padding(width - text.size(), QLatin1Char(' '));
            text = left ? text + padding : padding + text;
        }
        return text;
    }

    // Signed for %d. For %u a negative argument shows its two's complement, 32 bits wide when it
    // fits an Integer (the usual argument), else 64 bits.
    QString integerText(const QString& conversion, int precision, bool asUnsigned)
    {
        const FormatArg::Value& value = takeArgument(conversion);
        QString digits;
        bool negative = false;
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            if (asUnsigned)
                digits = QString::number(unsignedBits(*i));
            else {
                digits = QString::number(*i);
                negative = *i < 0;
            }
        } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
            digits = QString::number(*u);
        } else {
            mismatch(value, conversion, "an integer");
        }
        // The sign comes off before zero padding, so precision counts digits only: -5 with "%.3d"
        // gives "-005".
        if (negative)
            digits.remove(0, 1);
        if (precision > digits.size())
            digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
        return negative ? QLatin1Char('-') + digits : digits;
    }

    QString hexText(const QString& conversion, int precision)
    {
        const FormatArg::Value& value = takeArgument(conversion);
        std::uint64_t bits = 0;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            bits = unsignedBits(*i);
        else if (const auto* u = std::get_if<std::uint64_t>(&value))
            bits = *u;
        else
            mismatch(value, conversion, "an integer");
        QString digits = QString::number(bits, 16).toUpper();
        if (precision > digits.size())
            digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
        return digits;
    }

    static std::uint64_t unsignedBits(std::int64_t v)
    {
        // -1 becomes 4294967295, or FFFFFFFF in hex, while -2147483649 is below the 32-bit range
        // and keeps all 64 bits.
        if (v < 0 && v >= std::numeric_limits<std::int32_t>::min())
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
        return static_cast<std::uint64_t>(v);
    }

    // Integers are accepted for number conversions; beyond 2^53 the conversion to double may round
    // them.
    double floatArgument(const QString& conversion)
    {
        const FormatArg::Value& value = takeArgument(conversion);
        if (const auto* d = std::get_if<double>(&value))
            return *d;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return static_cast<double>(*i);
        if (const auto* u = std::get_if<std::uint64_t>(&value))
            return static_cast<double>(*u);
        mismatch(value, conversion, "a number");
    }

    const QString& pattern_;
    std::span<const FormatArg> args_;
    const TFormatSettings& settings_;
    qsizetype pos_ = 0;
    std::int64_t nextArg_ = 0;
    // -1 while no index is running; specifier() resets it, so an index does not reach into the
    // next specifier except through nextArg_.
    std::int64_t index_ = -1;
    std::int64_t current_ = 0;
};

} // namespace

QString Format(const QString& pattern, std::initializer_list<FormatArg> args)
{
    return Formatter(pattern, std::span<const FormatArg>(args.begin(), args.size()),
                     DefaultFormatSettings())
        .run();
}

QString Format(const QString& pattern, std::initializer_list<FormatArg> args,
               const TFormatSettings& settings)
{
    return Formatter(pattern, std::span<const FormatArg>(args.begin(), args.size()), settings)
        .run();
}

QString Format(const QString& pattern, const std::vector<FormatArg>& args,
               const TFormatSettings& settings)
{
    return Formatter(pattern, args, settings).run();
}
