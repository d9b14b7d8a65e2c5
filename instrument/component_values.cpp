/*
 * Builds display texts for a sensor from its indexes and from an answer that was already received;
 * no command is sent here.
 */
#include "instrument/component_values.h"

#include "core/i18n/translate.h"
#include "core/model/decoders.h"
#include "core/text/format.h"

namespace {

constexpr std::uint32_t kValueTypes = 4;

} // namespace

QStringList ComponentValueAddressTexts(std::uint8_t component, std::uint8_t valueIndex)
{
    QStringList texts;
    if (component == kNoTOVRIndex || valueIndex == kNoTOVRIndex)
        return texts;
    for (std::uint32_t type = 0; type < kValueTypes; ++type) {
        // Bytes 0 and 1 are the address, high byte first; byte 2 is zero when the address is
        // invalid.
        const std::array<std::uint8_t, 3> address = EncodeValueAddress(component, valueIndex, type);
        if (!address[2])
            break;
        // Address bytes 1 and 16 give "0x 01 10 = 272", as 1 * 256 + 16 = 272.
        texts << Format(QStringLiteral("0x %.2x %.2x = %d"),
                        {int(address[0]), int(address[1]), address[0] * 256 + address[1]});
    }
    return texts;
}

QString ComponentValueLabel(std::uint8_t valueIndex, const TMsgResponse& answer)
{
    const TTOVR_ComponentResult result = DecodeComponentResultFrame(answer);
    // An invalid result is recognised by its translated text, so the context and source string
    // here must match what the decoder puts into ValueString.
    if (result.ValueString.isEmpty() ||
        result.ValueString == translate(QStringLiteral("TTOVRComponentList"), "Invalid result"))
        return QString();
    return Format(QStringLiteral("#%d: %s - %s"),
                  {int(valueIndex), result.NameString, result.ValueString});
}
