// Feeds arbitrary bytes to the energy calibration tool's readers of spectrum texts and nuclide
// libraries. Whatever the bytes, a spectrum read holds at most the 4097 channels of the record,
// a file that does not read leaves the previous spectrum, and the library keeps at most 200 lines.

#include "spectrometry/calibration_spectrum_text.h"
#include "spectrometry/nuclide_library.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    static const auto spectrum = std::make_unique<TCalSpectrum>();
    spectrum->Size = 3;
    spectrum->Offset = -7;
    spectrum->LifeTime = 11;
    const TSpectrumTextRead read = ReadSpectrumText(bytes, DefaultFormatSettings(), *spectrum);
    if (read.loaded()) {
        if (spectrum->Size < 0 || spectrum->Size > kCalSpectrumChannels)
            __builtin_trap();
    } else if (spectrum->Size != 3 || spectrum->Offset != -7 || spectrum->LifeTime != 11) {
        __builtin_trap();
    }

    if (ReadCalibrationLibrary(bytes).size() > std::size_t(kNuclideListCapacity))
        __builtin_trap();
    return 0;
}
