// Feeds arbitrary bytes as a program file to the payload trailer check and the INI reader of the
// payload. Whatever the bytes, the file is either a bare program (no payload) or program bytes,
// a payload and a trailer that point at each other exactly; the payload's INI text reads without
// touching memory outside it.

#include "core/settings/access_managers.h"
#include "core/settings/exe_data_stream.h"
#include "core/text/ini_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView file(data, qsizetype(size));
    const qint64 fileSize = file.size();
    const TExePayloadRange range = FindExePayload(file, fileSize, kExeDataSignature);
    const qint64 trailer = ExeTrailerLength(kExeDataSignature);
    if (range.ExeSize < 0 || range.PayloadSize < 0)
        __builtin_trap();
    const bool bare = range.ExeSize == fileSize && range.PayloadSize == 0;
    if (!bare) {
        if (range.ExeSize + range.PayloadSize + trailer != fileSize)
            __builtin_trap();
        // Program, payload and a fresh trailer give the file back byte for byte.
        const QByteArray rebuilt = file.first(range.ExeSize + range.PayloadSize).toByteArray() +
                                   ExeTrailer(range.ExeSize, kExeDataSignature);
        if (rebuilt != file)
            __builtin_trap();
    }
    const QByteArray payload = file.sliced(range.ExeSize, range.PayloadSize).toByteArray();
    const MemIniFile ini(ExePayloadIniText(payload));
    for (const QString& section : ini.ReadSections()) {
        if (!ini.SectionExists(section))
            __builtin_trap();
        for (const QString& key : ini.ReadSection(section)) {
            if (!ini.ValueExists(section, key))
                __builtin_trap();
            ini.ReadInteger(section, key, 0);
        }
    }
    return 0;
}
