/*
 * Converts a status input's settings between their fixed byte layout in the component's
 * configuration block and a structure, and names its results from the decoded texts. Decoding and
 * encoding share one set of offsets and must handle the same fields, or a round trip would lose
 * settings. The caller has to pass the same language and byte order both ways. Result names need a
 * decoded configuration, since they are built from its texts.
 */
#include "evaluation/status_input_configuration.h"

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "evaluation/component_block.h"

namespace {

// The fields lie back to back: four texts of 17 bytes fill 0 to 67, three 4-byte alarm values 68
// to 79, then four single bytes end at 83. Resizing one field would move all that follow.
constexpr int kInputNameAt = 0;
constexpr int kActiveTextAt = 17;
constexpr int kInactiveTextAt = 34;
constexpr int kTransitionTextAt = 51;
constexpr int kActiveAlarmAt = 68;
constexpr int kInactiveAlarmAt = 72;
constexpr int kTransitionAlarmAt = 76;
constexpr int kActiveAlarmIndexAt = 80;
constexpr int kInactiveAlarmIndexAt = 81;
constexpr int kTransitionAlarmIndexAt = 82;
constexpr int kAlertFlagsAt = 83;
constexpr int kTextSize = 17;

} // namespace

void DecodeStatusInputConfiguration(const TComponentInformation& component,
                                    TStatusInputConfiguration& configuration,
                                    std::uint32_t language, std::uint32_t byteOrder)
{
    const ConstBytes block = component.ComponentConfiguration;
    // Only the three alarm values depend on the byte order; the other numbers are single bytes.
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    configuration.InputName = ReadBlockText(language, block, kInputNameAt, kTextSize);
    configuration.ActiveText = ReadBlockText(language, block, kActiveTextAt, kTextSize);
    configuration.InactiveText = ReadBlockText(language, block, kInactiveTextAt, kTextSize);
    configuration.TransitionText = ReadBlockText(language, block, kTransitionTextAt, kTextSize);
    configuration.ActiveAlarm =
        static_cast<std::int32_t>(ReadFrameInt32(block, kActiveAlarmAt, flag));
    configuration.InactiveAlarm =
        static_cast<std::int32_t>(ReadFrameInt32(block, kInactiveAlarmAt, flag));
    configuration.TransitionAlarm =
        static_cast<std::int32_t>(ReadFrameInt32(block, kTransitionAlarmAt, flag));
    configuration.ActiveAlarmIndex = ReadBlockInt8(block, kActiveAlarmIndexAt);
    configuration.InactiveAlarmIndex = ReadBlockInt8(block, kInactiveAlarmIndexAt);
    configuration.TransitionAlarmIndex = ReadBlockInt8(block, kTransitionAlarmIndexAt);
    configuration.AlertFlags = ReadBlockByte(block, kAlertFlagsAt);
}

// Writes only the fields of this layout, so bytes of the block from 84 on keep their content.
void EncodeStatusInputConfiguration(const TStatusInputConfiguration& configuration,
                                    TComponentInformation& component, std::uint32_t language,
                                    std::uint32_t byteOrder)
{
    const MutableBytes block = component.ComponentConfiguration;
    const std::uint8_t flag = ByteOrderFlag(byteOrder);
    WriteBlockText(configuration.InputName, language, block, kInputNameAt, kTextSize);
    WriteBlockText(configuration.ActiveText, language, block, kActiveTextAt, kTextSize);
    WriteBlockText(configuration.InactiveText, language, block, kInactiveTextAt, kTextSize);
    WriteBlockText(configuration.TransitionText, language, block, kTransitionTextAt, kTextSize);
    // The cast keeps the bit pattern, so an alarm value of -1 is written as 0xFFFFFFFF and decodes
    // to -1 again.
    WriteFrameInt32(static_cast<std::uint32_t>(configuration.ActiveAlarm), block, kActiveAlarmAt,
                    flag);
    WriteFrameInt32(static_cast<std::uint32_t>(configuration.InactiveAlarm), block,
                    kInactiveAlarmAt, flag);
    WriteFrameInt32(static_cast<std::uint32_t>(configuration.TransitionAlarm), block,
                    kTransitionAlarmAt, flag);
    // The indices are stored as one byte, with -1 becoming 0xFF; larger numbers would lose their
    // upper bits.
    WriteBlockByte(static_cast<std::uint8_t>(configuration.ActiveAlarmIndex), block,
                   kActiveAlarmIndexAt);
    WriteBlockByte(static_cast<std::uint8_t>(configuration.InactiveAlarmIndex), block,
                   kInactiveAlarmIndexAt);
    WriteBlockByte(static_cast<std::uint8_t>(configuration.TransitionAlarmIndex), block,
                   kTransitionAlarmIndexAt);
    WriteBlockByte(configuration.AlertFlags, block, kAlertFlagsAt);
}

// Index 0, 1 or 2 selects the active, inactive or transition result. The name joins the input's
// name and the state's text with a hyphen, as in "Door-Open".
int GetStatusInputResultText(std::uint8_t index, const TStatusInputConfiguration& configuration,
                             QString& name, QString& unit)
{
    switch (index) {
    case 0:
        name = configuration.InputName + "-" + configuration.ActiveText;
        unit = QStringLiteral("s");
        break;
    case 1:
        name = configuration.InputName + "-" + configuration.InactiveText;
        unit = QStringLiteral("s");
        break;
    case 2:
        name = configuration.InputName + "-" + configuration.TransitionText;
        unit = QStringLiteral("0->1");
        break;
    // Both outputs are set here as well, so the caller never keeps texts from an earlier call.
    default:
        name = translate(QStringLiteral("*"), QStringLiteral("unknown"));
        unit = name;
        break;
    }
    // The same for each index, even an unknown one, so it cannot tell the caller whether the index
    // was valid.
    return 3;
}
