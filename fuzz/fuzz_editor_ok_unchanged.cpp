// Opens a module configuration editor's logic on a component slot of arbitrary bytes and confirms
// it with OK without touching a field. Whatever the bytes, opening either refuses or succeeds, and
// an OK on nothing changed leaves every slot of the configuration byte for byte as it was read:
// an editor must never rewrite a block the user did not edit.
//
// Input: the editor's component type (index into kTypes), the device type, language, byte order,
// revision, block size (16 bits, little-endian) and the type of a second slot that a source or
// output list may name; the rest is the block of both slots.

#include "modules/analogue_input_editor.h"
#include "modules/calculator_editor.h"
#include "modules/pulser_editor.h"
#include "modules/regulator_editor.h"
#include "modules/status_input_editor.h"
#include "modules/transmitter_editor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint8_t kTypes[] = {kStatusInputComponentType,
                                   kRegulatorComponentType,
                                   kTransmitterComponentType,
                                   ctAnalogue8Bit,
                                   ctAnalogue12Bit,
                                   ctCounter,
                                   ctInternalSensor,
                                   ctPulser,
                                   ctCalculator};
constexpr std::size_t kHeader = 8;
constexpr int kDeviceTypes = 6; // 0..5: the known device types and one beyond

std::unique_ptr<TComponentEditor> createEditor(std::uint8_t type)
{
    switch (type) {
    case kStatusInputComponentType:
        return std::make_unique<TDinEditor>();
    case kRegulatorComponentType:
        return std::make_unique<TVregEditor>();
    case kTransmitterComponentType:
        return std::make_unique<TTransmitterEditor>();
    case ctPulser:
        return std::make_unique<TPulserEditor>();
    case ctCalculator:
        return std::make_unique<TCalculatorEditor>();
    default:
        return std::make_unique<TAnalogueInputEditor>();
    }
}

bool sameBlocks(const TTOVR_Configuration& a, const TTOVR_Configuration& b)
{
    for (std::size_t slot = 0; slot < a.TOVR_Components.size(); ++slot) {
        const TComponentInformation& x = a.TOVR_Components[slot];
        const TComponentInformation& y = b.TOVR_Components[slot];
        if (x.ComponentConfiguration != y.ComponentConfiguration ||
            x.ExtComponentConfiguration != y.ExtComponentConfiguration ||
            x.ComponentConfigurationBlockSize != y.ComponentConfigurationBlockSize ||
            x.ComponentType != y.ComponentType || x.ComponentRevision != y.ComponentRevision ||
            x.ComponentName != y.ComponentName)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    static const auto read = std::make_unique<TTOVR_Configuration>();
    static const auto edited = std::make_unique<TTOVR_Configuration>();
    *read = TTOVR_Configuration();
    TTOVR_ModuleID& module = read->TOVR_ModuleID;
    const std::uint8_t type = kTypes[data[0] % std::size(kTypes)];
    module.DeviceType = data[1] % kDeviceTypes;
    module.Language = data[2];
    module.ByteOrder = data[3] & 1;
    module.ComponentCount = 2;
    const std::size_t blockSize = std::size_t(data[5]) | std::size_t(data[6]) << 8;
    const std::uint8_t types[] = {type, data[7]};
    for (std::size_t slot = 0; slot < 2; ++slot) {
        TComponentInformation& component = read->TOVR_Components[slot];
        component.ComponentType = types[slot];
        component.ComponentRevision = data[4];
        component.ComponentName = slot == 0 ? QStringLiteral("FUZZ") : QStringLiteral("OTHER");
        component.ComponentConfigurationBlockSize = std::uint32_t(blockSize);
        const std::size_t count =
            std::min({size - kHeader, component.ComponentConfiguration.size(), blockSize});
        std::copy_n(data + kHeader, count, component.ComponentConfiguration.begin());
    }

    *edited = *read;
    const std::unique_ptr<TComponentEditor> editor = createEditor(type);
    if (editor->Open(*edited, 0))
        editor->Ok();
    if (!sameBlocks(*read, *edited))
        __builtin_trap();
    return 0;
}
