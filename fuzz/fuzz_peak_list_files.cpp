// Feeds arbitrary bytes to the readers of "*.dpl" peak-list files and nuclide library texts.
// Whatever the bytes, they must stay inside them, keep their lists within bounds, and a peak
// list read from a file must write and read back to the same bytes.

#include "spectrometry/nuclide_library.h"
#include "spectrometry/peak_list_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const std::optional<TTOVRPeakList> list = DecodePeakListFile(bytes)) {
        if (list->usedCount() > kPeakListCapacity)
            __builtin_trap();
        for (const TPeakListEntry& entry : list->Peak) {
            if (entry.Name.size() > kPeakNameLength)
                __builtin_trap();
        }
        const QByteArray written = EncodePeakListFile(*list);
        const std::optional<TTOVRPeakList> again = DecodePeakListFile(written);
        if (written.size() != kPeakListFileSize || !again || EncodePeakListFile(*again) != written)
            __builtin_trap();
    } else if (size >= std::size_t(kPeakListFileSize)) {
        __builtin_trap();
    }

    static const auto library = std::make_unique<TNuclideList>();
    ReadNuclideLibrary(bytes, *library);
    if (library->Size < 0 || library->Size > kNuclideListCapacity)
        __builtin_trap();
    for (int i = 0; i < library->Size; ++i) {
        const TPeakListEntry& entry = library->Entry[std::size_t(i)];
        if (entry.Name.isEmpty() || entry.Name.size() > kPeakNameLength)
            __builtin_trap();
    }
    return 0;
}
