/*
 * Turns an I2C sensor configuration into the texts and list positions of a dialog, and reads them
 * back into a configuration. FillI2cConfigurationFields formats, and ReadI2cConfigurationFields
 * parses straight into the object it is given, handing one error text from helper to helper. Each
 * helper overwrites that text when it finds a fault and returns separately whether its numbers can
 * be relied on. Only after the channels and both steps are read does a closing pass compare each
 * usable channel with the step it points to. When a message comes back, the configuration may
 * already hold some of the new entries, so a caller that needs the old one must pass a copy.
 */
#include "modules/i2c_dialog_rules.h"

#include "core/text/integer_text.h"
#include "core/text/number_parse.h"
#include "modules/number_texts.h"

#include <algorithm>

namespace {

// Applies to the sensor name and to the value name of a channel. Longer texts are cut to this
// length without a message.
constexpr int kNameLength = 16;
constexpr int kUnitLength = 8;

// The float behind a grid row, or null when the row holds none; callers loop over all rows and use
// the null to skip. The pointer leads into `channel` and lives no longer than it.
float* floatField(TI2cChannel& channel, int row)
{
    switch (row) {
    case i2cCalA0:
    case i2cCalA1:
    case i2cCalA2:
    case i2cCalA3:
        // Relies on the four coefficient rows being consecutive in TI2cChannelRow: i2cCalA2 is 5
        // and i2cCalA0 is 3, which gives A[2].
        return &channel.Calibration.A[std::size_t(row - i2cCalA0)];
    case i2cLowerAlert:
        return &channel.LowerAlertLimit;
    case i2cUpperAlert:
        return &channel.UpperAlertLimit;
    default:
        return nullptr;
    }
}

// The counterpart of floatField for the byte rows. From i2cTransferFunction on, a row must be
// known to exactly one of the two functions: FillI2cConfigurationFields dereferences this result
// untested whenever floatField gives null, so a new row missing from both would crash there.
std::uint8_t* byteField(TI2cChannel& channel, int row)
{
    switch (row) {
    case i2cTransferFunction:
        return &channel.Calibration.TransferFunction;
    case i2cResultPosition:
        return &channel.ResultPosition;
    case i2cResultSize:
        return &channel.ResultSize;
    case i2cResultFormat:
        return &channel.ResultFormat;
    case i2cReadStep:
        return &channel.ReadResultAtStep;
    default:
        return nullptr;
    }
}

QString wrongInteger(const QString& what)
{
    return QStringLiteral("Wrong integer format (0...255): ") + what;
}

// Reads one channel column; returns false when an entry the result-position check needs
// (position, size, read step) did not parse.
bool readChannel(const TI2cChannelTexts& texts, TI2cChannel& channel, QString& error)
{
    const QStringList& captions = I2cChannelRowCaptions();
    channel.ValueName = texts[i2cValue].left(kNameLength);
    channel.Unit = texts[i2cUnit].left(kUnitLength);
    bool placed = true;
    // The integer rows first, then the float rows: with faults in both the float row is named.
    for (int row = i2cTransferFunction; row < i2cChannelRowCount; ++row) {
        std::uint8_t* value = byteField(channel, row);
        if (value && !CheckByteText(texts[std::size_t(row)], *value)) {
            error = wrongInteger(captions[row]);
            // Only the three rows used by the later position check clear the flag, and once
            // cleared it stays so. A bad result format is reported but does not stop that check.
            placed =
                placed && row != i2cResultPosition && row != i2cResultSize && row != i2cReadStep;
        }
    }
    for (int row = i2cTransferFunction; row < i2cChannelRowCount; ++row) {
        float* value = floatField(channel, row);
        if (value && !CheckSingleText(texts[std::size_t(row)], *value))
            error = QStringLiteral("Wrong float format: ") + captions[row];
    }
    // Runs after both loops, so its message replaces a format message from the same channel.
    // Clearing `placed` also keeps a step number outside 0 and 1 out of the position check.
    if (channel.ReadResultAtStep > 1) {
        error = QStringLiteral("Read result at step must be between 0 and 1");
        placed = false;
    }
    return placed;
}

// Reads one step column; returns false when its read count did not parse.
bool readStep(const TI2cStepTexts& texts, int number, TI2cStep& step, QString& error)
{
    // The number counts from 0, so the first column is reported as "step 0", the same numbering
    // that "Read result at step" uses.
    const QString inStep = QStringLiteral(" in step ") + IntToStr(number);
    if (!CheckByteText(texts[i2cWriteCount], step.NumberOfWriteBytes))
        error = wrongInteger(QStringLiteral("Number of write bytes") + inStep);
    // The result says only whether the count parsed. A count of 9 brings the message about the
    // maximum but still returns true, and the position check then runs against 9.
    const bool counted = CheckByteText(texts[i2cReadCount], step.NumberOfReadBytes);
    if (!counted)
        error = wrongInteger(QStringLiteral("Number of read bytes") + inStep);
    else if (step.NumberOfReadBytes > kI2cMaxReadBytes)
        error = QStringLiteral("Maximum number of read bytes is ") + IntToStr(kI2cMaxReadBytes) +
                inStep;
    // The sequence is measured against the count now in `step`; if the write count did not parse,
    // that is the count the step held before.
    const QString sequence =
        ParseByteSequence(step.NumberOfWriteBytes, texts[i2cWriteSequence], step.WriteSequence);
    if (!sequence.isEmpty())
        error = QStringLiteral("Erroneous write sequence in step ") + IntToStr(number) +
                QStringLiteral(": ") + sequence;
    return counted;
}

} // namespace

const QStringList& I2cChannelRowCaptions()
{
    // Built on the first call and shared afterwards. readChannel indexes this list by row number,
    // so its order must follow TI2cChannelRow; a caption added or moved here alone would make
    // messages name the wrong entry.
    static const QStringList captions = {QStringLiteral("Value"),
                                         QStringLiteral("Unit"),
                                         QStringLiteral("Transfer function"),
                                         QStringLiteral("Cal. A0"),
                                         QStringLiteral("Cal. A1"),
                                         QStringLiteral("Cal. A2"),
                                         QStringLiteral("Cal. A3"),
                                         QStringLiteral("Lower alert limit"),
                                         QStringLiteral("Upper alert limit"),
                                         QStringLiteral("Result position"),
                                         QStringLiteral("Result size"),
                                         QStringLiteral("Result format"),
                                         QStringLiteral("Read result at step")};
    return captions;
}

const QStringList& I2cStepRowCaptions()
{
    static const QStringList captions = {QStringLiteral("Number of write bytes"),
                                         QStringLiteral("Number of read bytes"),
                                         QStringLiteral("Write sequence")};
    return captions;
}

// The separator after the last byte is part of the format: ParseByteSequence refuses a text that
// lacks it. A count of 0 gives an empty text.
QString FormatByteSequence(int count, const TI2cWriteSequence& bytes)
{
    QString text;
    // The count can come from a file byte and be as high as 255; the limit keeps the index inside
    // the array.
    for (int i = 0; i < std::min(count, kI2cMaxSequence); ++i)
        text += IntToStr(bytes[std::size_t(i)]) + QLatin1Char(';');
    return text;
}

// Uses its own copy of the text as a queue: each pass cuts one number and its separator off the
// front, so whatever remains at the end is surplus. With count 2, "10;20;" becomes "20;" and then
// "". With count 0 only an empty text passes. Bytes read before a fault stay written, and those
// from the fault on keep their earlier values.
QString ParseByteSequence(int count, QString text, TI2cWriteSequence& bytes)
{
    QString error;
    for (int i = 0; i < count && i < kI2cMaxSequence && error.isEmpty(); ++i) {
        const qsizetype separator = text.indexOf(QLatin1Char(';'));
        if (separator < 0) {
            error =
                QStringLiteral("Too few write bytes entered or no separator (;) after each byte");
            break;
        }
        const QString part = text.left(separator);
        text.remove(0, separator + 1);
        if (!CheckByteText(part, bytes[std::size_t(i)]))
            error = QStringLiteral("Entered number has no byte format (0..255) or spaces in input "
                                   "line");
    }
    // Left-over text is a fault of its own only when nothing was wrong before: "10;20" for two
    // bytes lacks a separator, it is not too long.
    if (error.isEmpty() && !text.isEmpty())
        error = QStringLiteral("Sequence longer than specified or no separator (;) after last "
                               "number");
    return error;
}

// `value` is written only on success, which is what lets a failed entry keep its old value. The
// range is tested on the int, before narrowing, because 256 would otherwise be stored as 0.
bool CheckByteText(const QString& text, std::uint8_t& value)
{
    int number = 0;
    if (!TryStrToInt(text, number) || number < 0 || number > 255)
        return false;
    value = static_cast<std::uint8_t>(number);
    return true;
}

bool CheckSingleText(const QString& text, float& value)
{
    return ReadSingleText(text, value);
}

TI2cDialogFields FillI2cConfigurationFields(const TI2cSensorConfiguration& configuration)
{
    TI2cDialogFields fields;
    fields.SensorName = configuration.SensorName;
    fields.Address = IntToStr(configuration.BusConfiguration.SensorAddress);
    // A stored byte that has no item in the list shows as the first item, and reading the fields
    // back then stores 0. The clock mode below is treated the same way.
    fields.AddressMode = configuration.BusConfiguration.AddressType <= 1
                             ? configuration.BusConfiguration.AddressType
                             : 0;
    fields.ClockMode = configuration.BusConfiguration.ClockMode <= 2
                           ? configuration.BusConfiguration.ClockMode
                           : 0;
    fields.InitCount =
        configuration.NumberOfInitBytes <= kI2cMaxSequence ? configuration.NumberOfInitBytes : 0;
    fields.InitSequence =
        FormatByteSequence(configuration.NumberOfInitBytes, configuration.InitSequence);
    for (int k = 0; k < kI2cChannels; ++k) {
        // A copy, because floatField and byteField hand out pointers to a channel that can be
        // changed, while `configuration` is const.
        TI2cChannel channel = configuration.I2cChannelarray[std::size_t(k)];
        TI2cChannelTexts& texts = fields.Channels[std::size_t(k)];
        texts[i2cValue] = channel.ValueName;
        texts[i2cUnit] = channel.Unit;
        for (int row = i2cTransferFunction; row < i2cChannelRowCount; ++row) {
            const float* value = floatField(channel, row);
            texts[std::size_t(row)] =
                value ? ShortestSingleText(*value) : IntToStr(*byteField(channel, row));
        }
    }
    for (std::size_t s = 0; s < fields.Steps.size(); ++s) {
        const TI2cStep& step = configuration.I2cStep[s];
        // The order of the three texts must match TI2cStepRow, since readStep picks them by those
        // row numbers.
        fields.Steps[s] = {IntToStr(step.NumberOfWriteBytes), IntToStr(step.NumberOfReadBytes),
                           FormatByteSequence(step.NumberOfWriteBytes, step.WriteSequence)};
    }
    return fields;
}

QString ReadI2cConfigurationFields(const TI2cDialogFields& fields,
                                   TI2cSensorConfiguration& configuration)
{
    QString error;
    configuration.SensorName = fields.SensorName.left(kNameLength);
    int address = 0;
    if (TryStrToInt(fields.Address, address)) {
        configuration.BusConfiguration.SensorAddress = address;
    } else {
        // The address is the exception to failed fields keeping their value: an unreadable one is
        // replaced by -1.
        configuration.BusConfiguration.SensorAddress = -1;
        error = QStringLiteral("Invalid I2C address");
    }
    configuration.BusConfiguration.AddressType = std::uint8_t(fields.AddressMode);
    configuration.BusConfiguration.ClockMode = std::uint8_t(fields.ClockMode);
    configuration.NumberOfInitBytes = std::uint8_t(fields.InitCount);
    const QString init =
        ParseByteSequence(fields.InitCount, fields.InitSequence, configuration.InitSequence);
    if (!init.isEmpty())
        error = QStringLiteral("Erroneous init sequence: ") + init;

    // One flag per channel here and one per step below, kept until everything is read: a channel
    // may name either step, and the steps are parsed after the channels.
    std::array<bool, kI2cChannels> placed{};
    for (std::size_t k = 0; k < placed.size(); ++k)
        placed[k] = readChannel(fields.Channels[k], configuration.I2cChannelarray[k], error);
    std::array<bool, 2> counted{};
    for (std::size_t s = 0; s < counted.size(); ++s)
        counted[s] = readStep(fields.Steps[s], int(s), configuration.I2cStep[s], error);

    for (std::size_t k = 0; k < placed.size(); ++k) {
        const TI2cChannel& channel = configuration.I2cChannelarray[k];
        const std::size_t step = channel.ReadResultAtStep;
        // The bound on `step` must be tested before counted[step] is read. Skipping a channel
        // loses no message, as its cause was already reported.
        if (!placed[k] || step >= counted.size() || !counted[step])
            continue;
        // The bytes are added as int, so 200 + 100 is 300 and does not wrap to 44. Equality is
        // allowed: with a read count of 8, position 4 and size 4 fit, while position 5 and size 4
        // do not.
        if (channel.ResultPosition + channel.ResultSize >
            configuration.I2cStep[step].NumberOfReadBytes)
            error = QStringLiteral("Result position + result size <= number of read bytes: "
                                   "Channel ") +
                    IntToStr(int(k)) + QStringLiteral(", Step ") + IntToStr(int(step));
    }
    return error;
}
